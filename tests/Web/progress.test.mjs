// Saved progress in the browser: the bot completes level 1 from a fresh profile, a reload
// keeps it, and a browser that refuses storage plays on and says so once.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPage, startBrowser, state, waitForState } from './support.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

test('the bot completes level 1 from a fresh profile and a reload keeps it', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=4&autoplay&virtual-clock'), phone);
  const fresh = await state(page);
  assert.deepEqual(fresh.progress, [0], 'a fresh profile');
  const done = await waitForState(page, (s) => (s.progress || []).includes(1), 240000, 'level 1 completed by the bot');
  const best = done.maxScores[0];
  assert.ok(best > 0);

  await page.goto(web.url('seed=4'));
  await page.waitForFunction(() => globalThis.ladybugBay && globalThis.ladybugBay.ready);
  const again = await state(page);
  assert.ok(again.progress.includes(1), `kept: ${JSON.stringify(again.progress)}`);
  assert.equal(again.maxScores[0], best);
  assert.equal(await page.evaluate(() => globalThis.ladybugBay.storageKept()), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a browser that refuses storage plays on and says once that progress is not kept', async () => {
  const context = await web.browser.newContext(phone);
  // As a private window that gives the page no IndexedDB.
  await context.addInitScript(() => {
    Object.defineProperty(globalThis, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(web.url('seed=4&start-level=1&virtual-clock'));
  await page.waitForFunction(() => globalThis.ladybugBay && globalThis.ladybugBay.ready, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => globalThis.ladybugBay.storageKept()), false);
  const said = await page.locator('#notice').textContent();
  assert.match(said, /progress will not be kept/);
  await waitForState(page, (s) => s.level === 1 && s.time_ms > 5000, 60000, 'play going on');
  assert.deepEqual(errors, []);
  await context.close();
});
