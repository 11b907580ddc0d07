// The page draws what the game draws: the main menu at a fixed seed and game time, on the
// page's virtual clock, is the native headless program's screenshot. The renderer draws a shape
// redrawn frame after frame (the water's surface) with its own filler once it has seen it change
// over a few drawings, and the page draws more often than the headless program, which draws only
// its screenshot: those edges may differ by their antialiasing, nothing else.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { openPage, repo, scratchDir, startBrowser, waitForState } from './support.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

// Both pictures inside the page: the canvas's pixels against the decoded PNG.
async function compareWithPng(page, pngFile) {
  return page.evaluate(async (base64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${base64}`;
    await img.decode();
    const scratch = document.createElement('canvas');
    scratch.width = img.width;
    scratch.height = img.height;
    const sctx = scratch.getContext('2d');
    sctx.drawImage(img, 0, 0);
    const want = sctx.getImageData(0, 0, img.width, img.height).data;
    const stage = document.getElementById('stage');
    const got = stage.getContext('2d').getImageData(0, 0, stage.width, stage.height).data;
    let differing = 0;
    let worst = 0;
    if (stage.width === img.width && stage.height === img.height) {
      for (let i = 0; i < want.length; i += 4) {
        const d = Math.max(Math.abs(want[i] - got[i]), Math.abs(want[i + 1] - got[i + 1]), Math.abs(want[i + 2] - got[i + 2]));
        if (d > 0) differing++;
        worst = Math.max(worst, d);
      }
    }
    return { size: [stage.width, stage.height], want: [img.width, img.height], differing, worst };
  }, readFileSync(pngFile).toString('base64'));
}

test('the menu frame is the native headless screenshot', async () => {
  const atMs = 3000;
  const scratch = scratchDir();
  try {
    const shot = path.join(scratch.dir, 'menu.png');
    execFileSync(path.join(repo, 'build', 'ladybug-bay'), ['--headless', '--seed', '3', '--until', String(atMs),
      '--screenshot', `${atMs}:${shot}`, '--data-dir', path.join(scratch.dir, 'data')], { stdio: 'pipe' });

    const { page, errors, context } = await openPage(web.browser, web.url(`seed=3&until=${atMs}&virtual-clock`),
      { viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
    const s = await waitForState(page, (st) => st.time_ms >= atMs, 60000, `game time ${atMs}`);
    assert.equal(s.time_ms, atMs, 'the run stops at its --until');
    assert.equal(s.screen, 'MainMenu');
    await page.waitForTimeout(200);  // the last frame is on the canvas
    const cmp = await compareWithPng(page, shot);
    assert.deepEqual(cmp.size, cmp.want, 'the canvas is the screenshot\'s size');
    // At most 1 % of the frame: the water's edges, not a misplaced or missing object.
    const allowed = Math.floor(cmp.want[0] * cmp.want[1] / 100);
    assert.ok(cmp.differing <= allowed, `${cmp.differing} pixels differ (at most ${allowed}), by up to ${cmp.worst}`);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    scratch.done();
  }
});
