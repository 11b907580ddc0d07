// Level 30's frames in the web page (headless Chromium, wasm with SIMD) against the native
// program drawing the same frames on one core, in the same run: update and drawing apart,
// median and p95, at an 800 x 600 and a 1600 x 1200 backing store. Not a test.
//
//   node bench/web_frames_bench.mjs [FRAMES]        (default 400: ten game seconds)
//
// Needs build/ (the native levelframes-bench) and build-web/ (scripts/setup --web).
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { openPage, repo, startBrowser, waitForState } from '../tests/Web/support.mjs';

const frames = Number(process.argv[2] || 400);
const startMs = 8000;  // as levelframes-bench: the opening pan is over, then 200 frames of warm-up
const sizes = [
  { name: '800x600', viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 },
  { name: '1600x1200', viewport: { width: 800, height: 600 }, deviceScaleFactor: 2 },
];

const rank = (values, fraction) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.round(fraction * (sorted.length - 1))];
};
const figures = (t) => {
  const total = t.updateMs.map((u, i) => u + t.drawMs[i]);
  return { update: rank(t.updateMs, 0.5), draw: rank(t.drawMs, 0.5), median: rank(total, 0.5), p95: rank(total, 0.95) };
};

function native(size) {
  const out = execFileSync(path.join(repo, 'build', 'bench', 'levelframes-bench'), [size, String(frames)],
    { env: { ...process.env, LB_RENDER_THREADS: '1' }, maxBuffer: 64 << 20, encoding: 'utf8' });
  return JSON.parse(out);
}

async function web(browser, size) {
  const { page, context } = await openPage(browser.browser, browser.url('seed=1&start-level=30&unlock-all&held-clock'),
    { viewport: size.viewport, deviceScaleFactor: size.deviceScaleFactor });
  await page.evaluate((t) => globalThis.ladybugBay.runUntil(t), startMs);
  await waitForState(page, (s) => s.time_ms >= startMs, 120000, `game time ${startMs}`);
  await page.evaluate(() => globalThis.ladybugBay.timeFrames(200));  // warm-up, as levelframes-bench
  const times = await page.evaluate((n) => globalThis.ladybugBay.timeFrames(n), frames);
  await context.close();
  return times;
}

const browser = await startBrowser();
const rows = [];
try {
  for (const size of sizes) {
    const n = figures(native(size.name));
    const w = figures(await web(browser, size));
    rows.push({ size: size.name, n, w });
  }
} finally {
  await browser.close();
}

const ms = (v) => v.toFixed(2).padStart(7);
console.log(`level 30, ${frames} frames from ${startMs} ms, update + draw per frame (ms); native on one core`);
console.log('backing    | native median   p95 (upd/draw)      | web median   p95 (upd/draw)       | web/native median  p95');
for (const { size, n, w } of rows) {
  console.log(`${size.padEnd(10)} | ${ms(n.median)} ${ms(n.p95)} (${n.update.toFixed(2)}/${n.draw.toFixed(2)}) | ` +
    `${ms(w.median)} ${ms(w.p95)} (${w.update.toFixed(2)}/${w.draw.toFixed(2)}) | ` +
    `${(w.median / n.median).toFixed(2).padStart(8)}x ${(w.p95 / n.p95).toFixed(2).padStart(5)}x`);
}
