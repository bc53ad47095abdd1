// Where the title and subtitle stand in the wall's height, in headless Chromium: at the bottom
// alignment the subtitle ends inside the wall, its padding above the wall's lower edge (the wall
// cuts off whatever lies below it), and at the middle alignment the texts' block, with its
// margins, is centred in the wall.
//
//   node tests/browser/text_place.test.mjs --bottom SITE_DIR --middle SITE_DIR [--shots OUTDIR]
//
// Each site holds a wall with a title and a subtitle at that vertical alignment. A screenshot of
// each, text-FOLDER.png, goes to --shots (default build/browser-shots).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../../tools/chromium.mjs';
import { waitForRest } from '../../tools/scroll_rest.mjs';
import { readCommandLine } from '../../tools/tool_start.mjs';
import { serve } from './serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const PX_TOLERANCE = 1;
const folder = { type: 'string', parse: (text) => path.resolve(text) };
const { values } = readCommandLine(process.argv.slice(2), { bottom: folder, middle: folder, shots: folder });
if (!values.bottom || !values.middle) throw new Error('give --bottom SITE_DIR and --middle SITE_DIR');
const shots = values.shots ?? path.join(ROOT, 'build', 'browser-shots');

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

// Inside the page: the wall's box, the overlay's padding, and the title's and subtitle's boxes with
// their margins (the vertical ones: the texts drift only sideways).
function readTexts() {
  const wall = document.querySelector('.tiles').getBoundingClientRect();
  const overlay = getComputedStyle(document.querySelector('.tiles-content'));
  const box = (selector) => {
    const el = document.querySelector(selector);
    const r = el.getBoundingClientRect();
    const s = getComputedStyle(el);
    return { top: r.top - parseFloat(s.marginTop), bottom: r.bottom + parseFloat(s.marginBottom), textBottom: r.bottom };
  };
  return {
    wall: { top: wall.top, bottom: wall.bottom },
    padding: { top: parseFloat(overlay.paddingTop), bottom: parseFloat(overlay.paddingBottom) },
    title: box('.tiles-title'),
    subtitle: box('.tiles-description'),
  };
}

async function texts(dir) {
  const server = await serve(dir, 0);
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.goto(server.url + 'index.html', { waitUntil: 'load' });
    await page.waitForFunction(() => document.documentElement.classList.contains('has-scroll-init'), null, { timeout: 10000 });
    await page.evaluate(waitForRest, 10000);
    await fs.mkdir(shots, { recursive: true });
    await page.locator('.tiles').screenshot({ path: path.join(shots, `text-${path.basename(dir)}.png`) });
    return await page.evaluate(readTexts);
  } finally {
    await context.close();
    await server.close();
  }
}

const px = (n) => `${n.toFixed(1)} px`;

test('at the bottom alignment the subtitle ends inside the wall, its padding above the wall\'s edge', async () => {
  const t = await texts(values.bottom);
  assert.ok(t.padding.bottom > 0, 'the wall has no padding below its texts: the case shows nothing');
  assert.ok(t.subtitle.textBottom <= t.wall.bottom,
    `the subtitle ends at ${px(t.subtitle.textBottom)}, below the wall's edge at ${px(t.wall.bottom)}: it is cut off`);
  assert.ok(Math.abs(t.wall.bottom - t.padding.bottom - t.subtitle.bottom) <= PX_TOLERANCE,
    `the subtitle's margin ends at ${px(t.subtitle.bottom)}, not at the wall's edge less the padding, ` +
    `${px(t.wall.bottom - t.padding.bottom)}`);
});

test('at the middle alignment the texts stand in the middle of the wall', async () => {
  const t = await texts(values.middle);
  const block = (t.title.top + t.subtitle.bottom) / 2;
  const wall = (t.wall.top + t.wall.bottom) / 2;
  assert.ok(Math.abs(block - wall) <= PX_TOLERANCE,
    `the texts' middle lies at ${px(block)}, the wall's at ${px(wall)}`);
});
