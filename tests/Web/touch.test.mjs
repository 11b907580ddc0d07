// On a phone-sized touch screen: the picture keeps 4:3 at the device's pixel ratio (capped),
// taps reach the buttons, a tap in play throws the ladybug, and the page itself never scrolls.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openPage, stageToPage, startBrowser, state, waitForState } from './support.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function tap(page, x, y) {
  const p = await stageToPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

test('the canvas fills a phone screen at 4:3 with bars, its backing store capped', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=5'), phone);
  const box = await page.locator('#stage').boundingBox();
  assert.equal(Math.round(box.height), 390, 'as tall as the screen');
  assert.equal(Math.round(box.width), 520, 'never stretched: 4:3');
  assert.equal(Math.round(box.x), (844 - 520) / 2, 'centred between bars');
  const backing = await page.evaluate(() => [document.getElementById('stage').width, document.getElementById('stage').height]);
  assert.deepEqual(backing, [1560, 1170], '520 x 390 at pixel ratio 3');

  const desk = await openPage(web.browser, web.url('seed=5'),
    { viewport: { width: 1280, height: 1000 }, deviceScaleFactor: 2 });
  const deskBacking = await desk.page.evaluate(() => [document.getElementById('stage').width, document.getElementById('stage').height]);
  assert.deepEqual(deskBacking, [1600, 1200], 'at most 1600 x 1200');
  await desk.context.close();
  assert.deepEqual(errors, []);
  await context.close();
});

test('taps open the level selection and level 1; in play a tap throws and a double tap jumps', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=5'), phone);
  await waitForState(page, (s) => s.screen === 'MainMenu', 30000, 'the main menu');
  await page.waitForTimeout(1500);  // the menu's buttons have come in
  await tap(page, 400, 245);  // Play
  await waitForState(page, (s) => s.screen === 'LevelsScreen', 15000, 'the level selection');
  await page.waitForTimeout(1500);
  await tap(page, 90, 182);  // level 1
  const s = await waitForState(page, (st) => st.level === 1, 15000, 'level 1');
  assert.equal(s.level, 1);

  // Play begins after the opening pan; level 1's interstitial comes up soon after, and its
  // "Continue" keeps the tap to itself. Then the ladybug is home and a tap in the sky throws.
  await waitForState(page, (st) => st.gameState === 0, 30000, 'play');
  await page.waitForTimeout(2500);
  await tap(page, 400, 381);
  await waitForState(page, (st) => st.ladybug === null, 40000, 'the ladybug at home');
  await page.waitForTimeout(1000);
  await tap(page, 600, 150);
  await waitForState(page, (st) => st.ladybug !== null, 10000, 'a thrown ladybug');
  // A double tap is the double click the boat jumps on.
  const restY = (await state(page)).boat.y;
  await tap(page, 400, 560);
  await tap(page, 400, 560);
  await waitForState(page, (st) => st.boat.y < restY - 10, 5000, 'the boat in a jump');

  const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, document.scrollingElement.scrollTop]);
  assert.deepEqual(scrolled, [0, 0, 0], 'the page never scrolls');
  assert.deepEqual(errors, []);
  await context.close();
});

test('"More games" without an address in the build shows a friendly card, never a tab', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=5'), phone);
  await waitForState(page, (s) => s.screen === 'MainMenu' && s.time_ms > 1500, 30000, 'the main menu');
  const centre = () => page.evaluate(() => {
    const c = document.getElementById('stage');
    return Array.from(c.getContext('2d').getImageData(c.width / 2, c.height / 2, 1, 1).data);
  });
  const before = await centre();
  let tabs = 0;
  context.on('page', () => tabs++);
  await tap(page, 500, 337);
  await page.waitForTimeout(1000);
  assert.equal(tabs, 0, 'no tab for a placeholder address');
  assert.notDeepEqual(await centre(), before, 'a card over the menu');
  assert.equal((await state(page)).screen, 'MainMenu', 'the game stays where it was');
  assert.deepEqual(errors, []);
  await context.close();
});

test('keys reach the game as on the desktop and never scroll the page; F11 and the button toggle full screen', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=5'),
    { viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
  await waitForState(page, (s) => s.screen === 'MainMenu', 30000, 'the main menu');
  assert.equal((await state(page)).muted, false);
  await page.keyboard.press('m', { delay: 100 });  // held as a player holds a key, over a few frames
  await waitForState(page, (s) => s.muted === true, 5000, '"m" muting');
  await page.waitForTimeout(100);  // the release is seen by a frame before the next press
  await page.keyboard.press('m', { delay: 100 });
  await waitForState(page, (s) => s.muted === false, 5000, 'a second "m" unmuting');
  for (const k of ['Space', 'ArrowDown', 'PageDown']) await page.keyboard.press(k);
  assert.equal(await page.evaluate(() => window.scrollY), 0);

  // Full screen from the page's button, and back with F11.
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
  assert.deepEqual(errors, []);
  await context.close();
});

// The throws of tests/Game/scripts/level1-throws.txt, as taps at the same game times on the
// held clock: the page's game goes where the headless program's goes.
const LEVEL1_TAPS = [
  [7000, 400, 381],  // "Continue" on the interstitial
  [8000, 400, 200],  // straight up
  [30000, 250, 120],  // up to the left
  [50000, 560, 60],  // up to the right: the last flower
];

async function runUntil(page, ms) {
  await page.evaluate((t) => globalThis.ladybugBay.runUntil(t), ms);
  return waitForState(page, (s) => s.time_ms >= ms, 60000, `game time ${ms}`);
}

test('level 1 played by touch reaches its results, and the progress survives a reload', async () => {
  const { page, errors, context } = await openPage(web.browser, web.url('seed=3&start-level=1&held-clock'), phone);
  for (const [ms, x, y] of LEVEL1_TAPS) {
    await runUntil(page, ms);
    await tap(page, x, y);
  }
  const s = await runUntil(page, 70000);
  assert.equal(s.flowersLeft, 0, 'every flower gathered');
  assert.equal(s.screen, 'ResultsScreen');
  assert.deepEqual(s.progress, [0, 1], 'level 1 completed');
  assert.ok(s.maxScores[0] > 0 && s.maxScores[0] === s.score, 'its score is the best');

  await page.goto(web.url('seed=3'));  // the same browser profile, a new run
  await page.waitForFunction(() => globalThis.ladybugBay && globalThis.ladybugBay.ready);
  const again = await state(page);
  assert.deepEqual(again.progress, [0, 1], 'kept in the browser\'s storage');
  assert.equal(again.maxScores[0], s.score);
  assert.deepEqual(errors, []);
  await context.close();
});
