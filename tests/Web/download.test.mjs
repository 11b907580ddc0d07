// What a player downloads: the files fetched before the menu shows stay within 3 MB gzipped
// (the music comes after), the whole site within 4.5 MB, and the loading bar shows real bytes.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { site, startBrowser } from './support.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const gzipped = (file) => gzipSync(readFileSync(file), { level: 9 }).length;
const MB = 1000 * 1000;

function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const p = path.join(dir, name);
    return statSync(p).isDirectory() ? filesUnder(p) : [p];
  });
}

test('the page fetches at most 3 MB gzipped before the menu, and the music after it', async () => {
  const context = await web.browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  const bar = [];
  await page.exposeFunction('reportBar', (v) => bar.push(Number(v)));
  await page.addInitScript(() => {
    new MutationObserver(() => {
      const el = document.getElementById('loading');
      if (el) globalThis.reportBar(el.getAttribute('aria-valuenow'));
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['aria-valuenow'] });
  });
  await page.goto(web.url('seed=1'));
  await page.waitForFunction(() => globalThis.ladybugBay && globalThis.ladybugBay.ready, null, { timeout: 60000 });
  await page.waitForTimeout(1500);
  // What the page asked for before its first frame (the menu), and after.
  const { before, later } = await page.evaluate(() => {
    const up = performance.getEntriesByName('ladybug-menu-up')[0].startTime;
    const all = performance.getEntriesByType('resource');
    const name = (e) => new URL(e.name).pathname;
    return { before: all.filter((e) => e.startTime < up).map(name), later: all.filter((e) => e.startTime >= up).map(name) };
  });

  const fetched = [...new Set(before)];
  assert.ok(fetched.includes('/index.wasm') && fetched.includes('/index.data'), fetched.join(' '));
  assert.ok(!fetched.some((p) => p.startsWith('/music/')), `music before the menu: ${fetched.join(' ')}`);
  assert.ok(later.some((p) => p.startsWith('/music/') && p.endsWith('.ogg')), `music after: ${later.join(' ')}`);
  const total = ['index.html', ...fetched.map((p) => p.slice(1))].reduce((sum, f) => sum + gzipped(path.join(site, f)), 0);
  assert.ok(total <= 3 * MB, `${(total / MB).toFixed(2)} MB gzipped before the menu`);
  assert.ok(bar.length >= 2 && bar.at(-1) === 100 && bar.some((v) => v > 0 && v < 100),
    `the loading bar moved through real progress: ${bar.join(' ')}`);
  await context.close();
});

test('everything in build-web/ is at most 4.5 MB gzipped', () => {
  const total = filesUnder(site).reduce((sum, f) => sum + gzipped(f), 0);
  assert.ok(total <= 4.5 * MB, `${(total / MB).toFixed(2)} MB gzipped`);
});
