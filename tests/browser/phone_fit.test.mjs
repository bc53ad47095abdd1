// The wall's title and subtitle fit a phone's screen (390 x 844 CSS pixels at scale 3): each
// text's own width is no more than the window's, so that no letter is cut off at the wall's edge.
//
//   node tests/browser/phone_fit.test.mjs SITE_DIR

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { launchChromium } from '../../tools/chromium.mjs';
import { serve } from './serve.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const site = path.resolve(process.argv[2] ?? '');
let browser;
let server;

before(async () => {
  server = await serve(site, 0);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Inside the page: the width of each text's letters, as laid out, and the window's.
function textWidths() {
  const width = (selector) => {
    const el = document.querySelector(selector);
    if (!el) return null;
    const range = document.createRange();
    range.selectNodeContents(el);
    return range.getBoundingClientRect().width;
  };
  return { title: width('.tiles-title'), subtitle: width('.tiles-description'), window: window.innerWidth };
}

test(`the title and subtitle fit a phone's width (${site})`, async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(server.url + 'index.html', { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.classList.contains('has-scroll-init'), null, { timeout: 10000 });
  const w = await page.evaluate(textWidths);
  await context.close();
  assert.ok(w.title !== null && w.subtitle !== null, 'the wall has no title or no subtitle');
  assert.ok(w.title <= w.window, `the title is ${w.title.toFixed(1)} px wide in a window of ${w.window} px`);
  assert.ok(w.subtitle <= w.window, `the subtitle is ${w.subtitle.toFixed(1)} px wide in a window of ${w.window} px`);
});
