// What the web page's tests share: the page in build-web/ served on 127.0.0.1, headless
// Chromium driven through playwright-core, and a few waits on the game's state.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../tools/web/serve.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = process.env.LB_SITE_DIR || path.join(repo, 'build-web');

// The browser: LB_CHROMIUM, else the chromium found on PATH.
export function chromiumPath() {
  if (process.env.LB_CHROMIUM) return process.env.LB_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$1"', 'sh', name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/setup --web installs it; LB_CHROMIUM names another)');
}

// Stage units of the 800 x 600 picture to the page's CSS pixels, through the canvas's box.
export async function stageToPage(page, x, y) {
  const box = await page.locator('#stage').boundingBox();
  return { x: box.x + (x * box.width) / 800, y: box.y + (y * box.height) / 600 };
}

// A served page and a browser for one test file; `close` ends both.
export async function startBrowser() {
  const server = await serve(site, 0);
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--force-color-profile=srgb',
      '--autoplay-policy=user-gesture-required'],
  });
  return {
    server,
    browser,
    url: (query = '') => server.url + (query ? `?${query}` : ''),
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// A new page in a context of its own (its own storage), with every page error and console
// error collected in `errors`.
export async function openPage(browser, url, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  await page.goto(url);
  await page.waitForFunction(() => globalThis.ladybugBay && globalThis.ladybugBay.ready, null, { timeout: 60000 });
  return { context, page, errors };
}

export const state = (page) => page.evaluate(() => globalThis.ladybugBay.state());

// Waits until `test(state)` holds, reading the game's state every 100 ms.
export async function waitForState(page, test, timeoutMs = 60000, what = 'the game') {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await state(page);
    if (test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

// A fresh folder for a native run's saves, removed by the caller's `done`.
export function scratchDir() {
  const dir = mkdtempSync(path.join(tmpdir(), 'ladybug-web-'));
  return { dir, done: () => rmSync(dir, { recursive: true, force: true }) };
}
