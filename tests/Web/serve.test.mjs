// The page's file server serves files under its folder and nothing else.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { resolveUnder } from '../../tools/web/serve.mjs';

test('only files under the folder are served: no escapes, no dot files', () => {
  const root = path.resolve('/srv/site');
  const cases = [
    ['/', root],
    ['/index.html?seed=3#x', path.join(root, 'index.html')],
    ['/music/Intro%20Levels.ogg', path.join(root, 'music', 'Intro Levels.ogg')],
    ['/./music//list.json', path.join(root, 'music', 'list.json')],
    ['/../etc/passwd', null],
    ['/%2e%2e/%2e%2e/etc/passwd', null],
    ['/music/..%2f..%2fsecret', null],
    ['/.git/config', null],
    ['/music/.hidden', null],
    ['/a%5c..%5c..%5cwin.ini', null],
    ['/%00index.html', null],
    ['/%E0%A4%A', null],  // malformed escape
  ];
  for (const [url, want] of cases) assert.equal(resolveUnder(root, url), want, url);
});
