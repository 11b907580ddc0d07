// Time on the page: 40 ticks a second of wall time whatever the display's rate, each in the
// frame log, nothing runs while the page is hidden (and nothing is made up for it after), and
// sound starts on the first tap with little latency.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPage, startBrowser, waitForState } from './support.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const desktop = { viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 };
const sample = (page) => page.evaluate(() => ({ frames: globalThis.ladybugBay.state().frames, wall: performance.now() }));

test('the game ticks 40 times a second of wall time, without drift', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=2'), desktop);
  await page.waitForTimeout(1000);
  const a = await sample(page);
  await page.waitForTimeout(10000);
  const b = await sample(page);
  const expected = (b.wall - a.wall) / 25;
  const ticks = b.frames - a.frames;
  assert.ok(Math.abs(ticks - expected) <= 2, `${ticks} ticks in ${Math.round(b.wall - a.wall)} ms (expected ${expected.toFixed(1)})`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the frame log has a row for every tick, in the page\'s time, with the drawn ticks presented', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=2'), desktop);
  await waitForState(page, (s) => s.screen === 'MainMenu' && s.time_ms > 1000, 20000, 'the menu');
  const { log, frames } = await page.evaluate(() => ({ log: globalThis.ladybugBay.frameLog(), frames: globalThis.ladybugBay.state().frames }));
  const [header, ...rows] = log.trim().split('\n');
  assert.equal(header, 'frame,start_ms,update_ms,draw_ms,present_ms');
  // The tick under way has no row yet.
  assert.ok(rows.length >= frames - 1 && rows.length <= frames, `${rows.length} rows for ${frames} ticks`);
  let last = -1;
  let presented = 0;
  for (const row of rows) {
    const [, start, update, draw, present] = row.split(',');
    assert.ok(Number(start) >= last && Number(update) >= Number(start), row);
    last = Number(start);
    if (present !== '') {
      assert.ok(Number(present) >= Number(draw) && Number(draw) >= Number(update), row);
      presented += 1;
    }
  }
  assert.ok(presented > rows.length / 2, `${presented} of ${rows.length} ticks presented`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a hidden page is paused, and goes on where it was when shown', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=2'), desktop);
  await waitForState(page, (s) => s.screen === 'MainMenu' && s.time_ms > 500, 20000, 'the menu');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hiddenAt = await sample(page);
  await page.waitForTimeout(1500);
  const stillHidden = await sample(page);
  assert.equal(stillHidden.frames, hiddenAt.frames, 'no tick while hidden');
  await setHidden(false);
  await page.waitForTimeout(500);
  const shown = await sample(page);
  const ran = shown.frames - stillHidden.frames;
  assert.ok(ran > 10 && ran <= 24, `${ran} ticks in the half second after: the hidden spell is not made up`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('sound starts on the first tap, through a worklet, with at most 50 ms of latency, and the music plays', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=2'), desktop);
  assert.equal((await page.evaluate(() => globalThis.ladybugBay.audio())).output, 'none', 'silent before a tap');
  await page.mouse.click(20, 20);
  await page.waitForFunction(() => globalThis.ladybugBay.audio().state === 'running', null, { timeout: 10000 });
  await page.waitForTimeout(500);
  const audio = await page.evaluate(() => globalThis.ladybugBay.audio());
  assert.equal(audio.output, 'audio-worklet');
  assert.ok(audio.latencyMs <= 50, `latency ${audio.latencyMs.toFixed(1)} ms`);
  // The menu's music, fetched after the menu came up, is playing.
  await page.waitForFunction(() => globalThis.ladybugBay.audio().peak > 0.02, null, { timeout: 10000 });
  assert.deepEqual(errors, []);
  await context.close();
});
