// The host's page for a visitor whose system asks for less motion, in headless Chromium with
// prefers-reduced-motion emulated: the wall stays still (the page scrolls, and no line nor text
// moves against the wall; the scroll library does not take the scrolling over), while without
// the request the same page moves its lines as before.
//
//   node tests/browser/reduced_motion.test.mjs SITE_DIR
//
// SITE_DIR holds a page the host published with a wall whose lines have speeds other than 0.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { launchChromium } from '../../tools/chromium.mjs';
import { waitForRest } from '../../tools/scroll_rest.mjs';
import { serve } from './serve.mjs';

const VIEWPORT = { width: 1280, height: 800 };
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

// Inside the page: where each line and text lies against the wall, and where the wall lies in
// the window.
function readPlaces() {
  const wall = document.querySelector('.tiles').getBoundingClientRect();
  const against = (el) => {
    const r = el.getBoundingClientRect();
    return { x: r.left - wall.left, y: r.top - wall.top };
  };
  return {
    wallTop: wall.top,
    lines: [...document.querySelectorAll('.tile-column, .tile-row')].map(against),
    texts: [...document.querySelectorAll('.tiles-title, .tiles-description')].map(against),
    smooth: document.documentElement.classList.contains('has-scroll-smooth'),
  };
}

// Resolves once nothing in the page has moved for 20 frames: neither the page's own scrolling
// nor any element's place.
function waitForStill(timeoutMs) {
  return new Promise((resolve, reject) => {
    const snap = () => JSON.stringify([window.scrollX, window.scrollY,
      ...[...document.querySelectorAll('.tiles, [data-scroll]')].map((el) => el.getBoundingClientRect().top)]);
    let last = snap();
    let still = 0;
    const end = performance.now() + timeoutMs;
    const tick = () => {
      const now = snap();
      still = now === last ? still + 1 : 0;
      last = now;
      if (still >= 20) return resolve();
      if (performance.now() > end) return reject(new Error('the page did not come to rest'));
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

// The places before and after six wheel steps over the wall, with reducedMotion emulated as given.
async function scrollWith(reducedMotion) {
  const context = await browser.newContext({ viewport: VIEWPORT, reducedMotion });
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url + 'index.html', { waitUntil: 'load' });
    // jQuery's ready handler has run once the load event has; the library, when started, marks
    // the page.
    if (reducedMotion === 'no-preference') {
      await page.waitForFunction(() => document.documentElement.classList.contains('has-scroll-init'), null, { timeout: 10000 });
      await page.evaluate(waitForRest, 10000);
    }
    await page.evaluate(waitForStill, 10000);
    const before = await page.evaluate(readPlaces);
    await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height / 2);
    for (let i = 0; i < 6; i++) {
      await page.mouse.wheel(0, 120);
      await page.waitForTimeout(60);
    }
    if (reducedMotion === 'no-preference') await page.evaluate(waitForRest, 15000);
    await page.evaluate(waitForStill, 15000);
    const after = await page.evaluate(readPlaces);
    assert.deepEqual(errors, [], 'page errors');
    return { before, after };
  } finally {
    await context.close();
  }
}

// The largest distance any line or text moved against the wall.
function largestMove({ before, after }) {
  const moves = ['lines', 'texts'].flatMap((kind) => before[kind].map((p, i) =>
    Math.hypot(after[kind][i].x - p.x, after[kind][i].y - p.y)));
  return Math.max(...moves);
}

test('with reduced motion asked for, the page scrolls and the wall stays still', async () => {
  const run = await scrollWith('reduce');
  assert.ok(run.before.lines.length > 0, 'no lines in the wall');
  assert.equal(run.before.smooth, false, 'the scroll library took the scrolling over');
  const scrolled = run.before.wallTop - run.after.wallTop;
  assert.ok(scrolled > 50, `the page scrolled by only ${scrolled.toFixed(1)} px`);
  assert.ok(largestMove(run) <= 0.5, `a line or text moved ${largestMove(run).toFixed(2)} px against the wall`);
});

test('without it, the lines move against the wall as the page scrolls', async () => {
  const run = await scrollWith('no-preference');
  assert.equal(run.before.smooth, true, 'the scroll library did not start in smooth mode');
  assert.ok(largestMove(run) > 5, `no line moved more than ${largestMove(run).toFixed(2)} px against the wall`);
});
