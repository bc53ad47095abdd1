// Browser check of the tiles of published walls, in headless Chromium.
//
//   node tests/browser/tiles.test.mjs [--rows-fill SITE_DIR...] [--pictures SITE_DIR...]
//        [--shots OUTDIR]
//
// --rows-fill: sites each holding a horizontal wall (orientation 1 at 0 degrees) with border
// width 0: its rows of tiles, each tile with its margins, fill the wall's height exactly, and no
// tile is empty. --pictures: sites whose tiles must each show their picture (pictures with
// names that need escaping). Screenshots go to --shots (default build/browser-shots), one per
// site, named after its folder. Chromium is taken from $CHROMIUM or from PATH.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';
import { launchChromium, readTilePictures } from './browser_support.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const VIEWPORT = { width: 1280, height: 800 };
const PX_TOLERANCE = 1;

function parseArgs(argv) {
  const o = { rowsFill: [], pictures: [], shots: path.join(ROOT, 'build', 'browser-shots') };
  let list = null;
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--rows-fill') list = o.rowsFill;
    else if (a === '--pictures') list = o.pictures;
    else if (a === '--shots') {
      if (i + 1 >= argv.length) throw new Error('--shots needs a value');
      o.shots = path.resolve(argv[++i]);
    } else if (a.startsWith('--')) throw new Error(`unknown option ${a}`);
    else if (!list) throw new Error(`${a}: give --rows-fill or --pictures before the sites`);
    else list.push(path.resolve(a));
  }
  if (!o.rowsFill.length && !o.pictures.length) throw new Error('no site given');
  return o;
}

// Run inside the page: the heights of the wall, its wrapper, each row with its tiles' margins
// (the rows are flex boxes, so their tiles' margins are inside them) and the lowest tile.
function readRows() {
  const height = (el) => el.getBoundingClientRect().height;
  const wall = document.querySelector('.tiles');
  const wrapper = wall.querySelector('.tiles-wrapper');
  const rows = [...wrapper.querySelectorAll(':scope > .tile-row')];
  const tiles = [...wrapper.querySelectorAll('.tile-image')].map(height);
  return {
    wall: height(wall),
    wrapper: height(wrapper),
    top: rows.length ? rows[0].getBoundingClientRect().top - wrapper.getBoundingClientRect().top : null,
    rows: rows.map(height),
    lowestTile: tiles.length ? Math.min(...tiles) : null,
    tiles: tiles.length,
  };
}

function withPage(label, dir, shots, browser, check) {
  describe(`${label} (${path.relative(process.cwd(), dir) || dir})`, () => {
    let server;
    let context;
    let page;
    before(async () => {
      await fs.access(path.join(dir, 'index.html'));
      server = await serve(dir, 0);
      context = await browser().newContext({ viewport: VIEWPORT });
      page = await context.newPage();
      await page.goto(server.url + 'index.html', { waitUntil: 'load' });
    });
    after(async () => {
      await context?.close();
      await server?.close();
    });
    test(label, async () => {
      await fs.mkdir(shots, { recursive: true });
      await page.screenshot({ path: path.join(shots, `tiles-${path.basename(dir)}.png`) });
      await check(page);
    });
  });
}

async function checkRowsFill(page) {
  const r = await page.evaluate(readRows);
  assert.ok(r.rows.length > 0, 'no rows');
  assert.ok(r.tiles > 0, 'no tiles');
  assert.ok(r.lowestTile > 0, `a tile is ${r.lowestTile}px high`);
  assert.ok(Math.abs(r.wrapper - r.wall) <= PX_TOLERANCE, `the wrapper is ${r.wrapper}px high, the wall ${r.wall}px`);
  assert.ok(Math.abs(r.top) <= PX_TOLERANCE, `the first row starts ${r.top}px below the wrapper's top`);
  const filled = r.rows.reduce((a, b) => a + b, 0);
  assert.ok(Math.abs(filled - r.wrapper) <= PX_TOLERANCE,
    `${r.rows.length} rows fill ${filled.toFixed(1)} of ${r.wrapper.toFixed(1)}px`);
}

async function checkPictures(page) {
  const result = await page.evaluate(readTilePictures);
  assert.ok(result.tiles > 0, 'no tiles');
  assert.deepEqual(result.blank, [], `tiles without a background picture (of ${result.tiles})`);
  assert.deepEqual(result.broken, [], 'pictures that did not load');
}

const opts = parseArgs(process.argv.slice(2));
let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});
for (const dir of opts.rowsFill) withPage('the rows fill the wall', dir, opts.shots, () => browser, checkRowsFill);
for (const dir of opts.pictures) withPage('every tile shows its picture', dir, opts.shots, () => browser, checkPictures);
