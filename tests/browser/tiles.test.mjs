// Browser check of the tiles of published walls, in headless Chromium.
//
//   node tests/browser/tiles.test.mjs [--rows-fill SITE_DIR...] [--pictures SITE_DIR...]
//        [--rules-like PLAIN_DIR SITE_DIR...] [--shots OUTDIR]
//
// --rows-fill: sites each holding a horizontal wall (orientation 1 at 0 degrees) with border
// width 0: its rows of tiles, each tile with its margins, fill the wall's height exactly, and no
// tile is empty. --pictures: sites whose tiles must each show their picture (pictures with
// names that need escaping). --rules-like: sites of the wall of PLAIN_DIR with hostile typed
// lengths: the page's style sheet holds the same rules as PLAIN_DIR's, and each rule the same
// declarations except the ones of the typed lengths (height, width, margin, padding), so that a
// typed value spoils no more than its own declaration. Screenshots go to --shots (default build/browser-shots), one per
// site, named after its folder. Chromium is taken from $CHROMIUM or from PATH.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';
import { launchChromium, readTilePictures } from './browser_support.mjs';
import { readCommandLine } from '../../tools/tool_start.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const VIEWPORT = { width: 1280, height: 800 };
const PX_TOLERANCE = 1;

function parseArgs(argv) {
  const o = { rowsFill: [], pictures: [], rulesLike: [], shots: path.join(ROOT, 'build', 'browser-shots') };
  const lists = { 'rows-fill': o.rowsFill, pictures: o.pictures, 'rules-like': o.rulesLike };
  const { values, order } = readCommandLine(argv, {
    'rows-fill': { type: 'boolean' }, pictures: { type: 'boolean' }, 'rules-like': { type: 'boolean' },
    shots: { type: 'string', parse: (text) => path.resolve(text) },
  });
  // Each site belongs to the list named before it.
  let list = null;
  for (const { name, positional } of order) {
    if (name) list = lists[name] ?? list;
    else if (!list) throw new Error(`${positional}: give --rows-fill or --pictures before the sites`);
    else list.push(path.resolve(positional));
  }
  o.shots = values.shots ?? o.shots;
  if (o.rulesLike.length === 1) throw new Error('--rules-like needs the plain site and at least one other');
  if (!o.rowsFill.length && !o.pictures.length && !o.rulesLike.length) throw new Error('no site given');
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

// Run inside the page: every rule of its style sheets as its selector (media rules as their
// condition, followed by their own rules) and the properties it sets, and the body's background.
function readRules() {
  const rules = [];
  const walk = (list, prefix) => {
    for (const rule of list) {
      if (rule.media) walk(rule.cssRules, `${prefix}@media ${rule.conditionText} `);
      else if (rule.style) rules.push({ selector: prefix + rule.selectorText, properties: [...rule.style] });
    }
  };
  for (const sheet of document.styleSheets) if (!sheet.href) walk(sheet.cssRules, '');
  return { rules, background: getComputedStyle(document.body).backgroundColor };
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

// The properties a typed length sets, the only ones a hostile length may take with it.
const TYPED_LENGTH_PROPERTY = /^(height|width|margin|padding)(-|$)/;

function checkRulesLike(plainDir) {
  return async (page) => {
    const plain = await plainRules(plainDir, page);
    const hostile = await page.evaluate(readRules);
    assert.deepEqual(hostile.rules.map((r) => r.selector), plain.rules.map((r) => r.selector));
    assert.equal(hostile.background, plain.background, "the page's body background changed");
    for (const [i, rule] of hostile.rules.entries()) {
      const lost = plain.rules[i].properties.filter((p) => !rule.properties.includes(p) && !TYPED_LENGTH_PROPERTY.test(p));
      const added = rule.properties.filter((p) => !plain.rules[i].properties.includes(p));
      assert.deepEqual({ lost, added }, { lost: [], added: [] }, rule.selector);
    }
  };
}

// The rules of the plain site, read in a page of the same browser context.
async function plainRules(dir, page) {
  const server = await serve(dir, 0);
  const other = await page.context().newPage();
  try {
    await other.goto(server.url + 'index.html', { waitUntil: 'load' });
    return await other.evaluate(readRules);
  } finally {
    await other.close();
    await server.close();
  }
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
const [plainSite, ...hostileSites] = opts.rulesLike;
for (const dir of hostileSites) withPage('typed lengths spoil only their declarations', dir, opts.shots, () => browser, checkRulesLike(plainSite));
