// Browser check of a published tile wall page, in headless Chromium.
//
//   node tests/browser/wall.test.mjs [SITE_DIR] [--angle N]
//        [--horizontal SITE_DIR2] [--horizontal-angle N] [--linked SITE_DIR3] [--shots OUTDIR]
//
// SITE_DIR holds a published index.html with a vertical wall (columns),
// SITE_DIR2 one with a horizontal wall (rows). --angle / --horizontal-angle
// give the walls' angles in degrees (default 25 each). Without SITE_DIR the
// test builds its own fixture pages (vertical at 25 degrees, horizontal at
// -15 degrees) and checks those. SITE_DIR3 holds a vertical wall at 25
// degrees whose tiles are links. The sites given are pages the host
// published: each is also checked for its own icon and with axe-core.
// Screenshots go to --shots (default build/browser-shots). Chromium is taken
// from $CHROMIUM or from PATH.

import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../../tools/chromium.mjs';
import { waitForRest } from '../../tools/scroll_rest.mjs';
import { serve } from './serve.mjs';
import { angleDiff, readTilePictures, readWall } from './browser_support.mjs';
import { describe as describeFindings, runAxe } from './accessibility.mjs';
import { makeFixture } from './fixture/make_fixture.mjs';
import { readCommandLine } from '../../tools/tool_start.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const VIEWPORT = { width: 1280, height: 800 };
const WHEEL_STEPS = 6;
const WHEEL_DELTA = 120;
const PX_TOLERANCE = 1.5;
const ANGLE_TOLERANCE = 0.5;

function parseArgs(argv) {
  const folder = { type: 'string', parse: (text) => path.resolve(text) };
  const angle = { type: 'string', parse: Number };
  const { values, positionals } = readCommandLine(argv,
    { angle, horizontal: folder, 'horizontal-angle': angle, linked: folder, shots: folder });
  const o = {
    site: positionals.length ? path.resolve(positionals.at(-1)) : null,
    angle: values.angle ?? 25,
    horizontal: values.horizontal ?? null,
    horizontalAngle: values['horizontal-angle'] ?? 25,
    linked: values.linked ?? null,
    shots: values.shots ?? path.join(ROOT, 'build', 'browser-shots'),
  };
  if (Number.isNaN(o.angle) || Number.isNaN(o.horizontalAngle)) throw new Error('angle is not a number');
  return o;
}

function checkSite(label, { dir, angle, kind, direction, hostPage }, shared) {
  describe(`${label} wall (${path.relative(process.cwd(), dir) || dir})`, () => {
    let server;
    let context;
    let page;
    const problems = [];
    const iconRequests = [];
    let beforeScroll;
    let afterScroll;
    const axis = direction === 'horizontal' ? 'x' : 'y';

    before(async () => {
      await fs.access(path.join(dir, 'index.html'));
      server = await serve(dir, 0);
      context = await shared.browser().newContext({ viewport: VIEWPORT });
      page = await context.newPage();
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      // The browser asks for /favicon.ico on its own, whether the page links
      // an icon or not; a missing one is not the page's fault.
      const browserIcon = (url) => {
        try {
          return new URL(url).pathname === '/favicon.ico';
        } catch {
          return false;
        }
      };
      page.on('console', (m) => {
        if (m.type() === 'error' && !browserIcon(m.location().url)) {
          problems.push(`console error: ${m.text()} (${m.location().url})`);
        }
      });
      page.on('requestfailed', (r) => {
        problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
      });
      page.on('request', (r) => {
        if (browserIcon(r.url())) iconRequests.push(r.url());
      });
      page.on('response', (r) => {
        if (r.status() >= 400 && !browserIcon(r.url())) problems.push(`HTTP ${r.status()}: ${r.url()}`);
      });
      await page.goto(server.url + 'index.html', { waitUntil: 'load' });
    });

    after(async () => {
      await context?.close();
      await server?.close();
    });

    test('scroll library starts in smooth mode', async () => {
      await page.waitForFunction(
        () => document.documentElement.classList.contains('has-scroll-smooth'),
        null, { timeout: 10000 });
      await page.evaluate(waitForRest, 10000);
      beforeScroll = await page.evaluate(readWall);
      await fs.mkdir(shared.shots, { recursive: true });
      await page.screenshot({ path: path.join(shared.shots, `${label}-before.png`) });
    });

    test(`lines are ${kind}s scrolling ${direction}ly, with positive and negative speeds`, () => {
      assert.ok(beforeScroll, 'page did not start');
      const { lines } = beforeScroll;
      assert.ok(lines.length > 0, 'no tile-column or tile-row inside .tiles-wrapper');
      for (const [i, l] of lines.entries()) {
        assert.equal(l.kind, kind, `line ${i} is a ${l.kind}`);
        assert.equal(l.direction, direction, `line ${i} scrolls ${l.direction}`);
        assert.ok(l.tiles > 0, `line ${i} holds no tiles`);
      }
      assert.ok(lines.some((l) => l.speed > 0), 'no line with a positive speed');
      assert.ok(lines.some((l) => l.speed < 0), 'no line with a negative speed');
    });

    test(`wrapper is rotated by ${angle} degrees`, () => {
      assert.ok(beforeScroll, 'page did not start');
      assert.ok(beforeScroll.rotation !== null, 'no .tiles-wrapper');
      assert.ok(angleDiff(beforeScroll.rotation, angle) <= ANGLE_TOLERANCE,
        `wrapper rotation is ${beforeScroll.rotation.toFixed(2)} degrees, expected ${angle}`);
    });

    test('wheel scrolling moves the lines against each other and the texts sideways', async () => {
      assert.ok(beforeScroll, 'page did not start');
      await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height / 2);
      for (let i = 0; i < WHEEL_STEPS; i++) {
        await page.mouse.wheel(0, WHEEL_DELTA);
        await page.waitForTimeout(60);
      }
      await page.evaluate(waitForRest, 15000);
      afterScroll = await page.evaluate(readWall);
      await page.screenshot({ path: path.join(shared.shots, `${label}-after.png`) });

      const scrolled = afterScroll.scrolled - beforeScroll.scrolled;
      assert.ok(scrolled > 50, `the page scrolled by only ${scrolled.toFixed(1)}px`);

      // Each moving line shifts along its own direction by an amount that is
      // proportional to its speed, against the speed's sign, and not at all
      // across its direction.
      const other = axis === 'x' ? 'y' : 'x';
      const moves = beforeScroll.lines.map((l, i) => ({
        speed: l.speed,
        along: afterScroll.lines[i][axis] - l[axis],
        across: afterScroll.lines[i][other] - l[other],
      }));
      const moving = moves.filter((m) => Number.isFinite(m.speed) && m.speed !== 0);
      for (const [i, m] of moving.entries()) {
        assert.ok(Math.abs(m.along) > 5, `line ${i} (speed ${m.speed}) moved only ${m.along.toFixed(2)}px`);
        assert.ok(Math.sign(m.along) === -Math.sign(m.speed),
          `line ${i} (speed ${m.speed}) moved ${m.along.toFixed(2)}px: wrong way`);
        assert.ok(Math.abs(m.across) <= PX_TOLERANCE,
          `line ${i} moved ${m.across.toFixed(2)}px across its direction`);
      }
      const perSpeed = moving.map((m) => m.along / m.speed);
      for (const [i, r] of perSpeed.entries()) {
        assert.ok(Math.abs(r - perSpeed[0]) * Math.abs(moving[i].speed) <= PX_TOLERANCE,
          `line ${i} moved ${moving[i].along.toFixed(2)}px, line 0 ${moving[0].along.toFixed(2)}px; ` +
          `their speeds are ${moving[i].speed} and ${moving[0].speed}`);
      }
      const positive = moving.filter((m) => m.speed > 0).map((m) => m.along);
      const negative = moving.filter((m) => m.speed < 0).map((m) => m.along);
      assert.ok(positive.length && negative.length, 'lines of both signs are needed');
      assert.ok(Math.sign(positive[0]) === -Math.sign(negative[0]),
        'lines of positive and negative speed moved the same way');

      assert.ok(beforeScroll.title, 'no .tiles-title');
      const title = {
        x: afterScroll.title.x - beforeScroll.title.x,
        y: afterScroll.title.y - beforeScroll.title.y,
      };
      assert.ok(Math.abs(title.x) > 5, `title moved only ${title.x.toFixed(2)}px sideways`);
      assert.ok(Math.abs(title.y) <= PX_TOLERANCE, `title moved ${title.y.toFixed(2)}px vertically`);
      assert.ok(Math.sign(title.x) === -Math.sign(beforeScroll.title.speed), 'title moved the wrong way');
      if (beforeScroll.subtitle && beforeScroll.subtitle.speed) {
        const dx = afterScroll.subtitle.x - beforeScroll.subtitle.x;
        const expected = (title.x / beforeScroll.title.speed) * beforeScroll.subtitle.speed;
        assert.ok(Math.abs(dx - expected) <= PX_TOLERANCE,
          `subtitle moved ${dx.toFixed(2)}px sideways, expected ${expected.toFixed(2)}px from its speed`);
      }
    });

    test('every tile shows its picture', async () => {
      // Each tile's computed background is checked and every picture loaded in the page.
      const result = await page.evaluate(readTilePictures);
      assert.ok(result.tiles > 0, 'no tiles');
      assert.deepEqual(result.blank, [], `tiles without a background picture (of ${result.tiles})`);
      assert.deepEqual(result.broken, [], 'pictures that did not load');
    });

    test('no failed request, page error or console error', () => {
      assert.deepEqual(problems, []);
    });

    // The host's own page around the wall: checked on pages the host published, not on the
    // test's fixture pages.
    if (hostPage) {
      test('the page links its own icon: the browser asks for no /favicon.ico', async () => {
        const icon = await page.evaluate(() => document.querySelector('link[rel~="icon"]')?.getAttribute('href'));
        assert.ok(icon, 'no <link rel="icon">');
        assert.deepEqual(iconRequests, []);
        // An address holds no blank (the checkers of HTML refuse one); the icon is a picture.
        assert.doesNotMatch(icon, /\s/, 'the icon\'s address holds a blank');
        const width = await page.evaluate((src) => new Promise((resolve) => {
          const img = new Image();
          img.onload = () => resolve(img.naturalWidth);
          img.onerror = () => resolve(0);
          img.src = src;
        }), icon);
        assert.ok(width > 0, 'the icon is no picture');
      });

      test('axe-core finds no violation of WCAG 2.0-2.2 A and AA, nor of the landmark rules', async (t) => {
        const { violations, incomplete } = await runAxe(page);
        assert.deepEqual(describeFindings(violations), []);
        // Text over the tiles' pictures, or near the turned wall whose box overlaps it: axe can
        // only ask for a review, and the contrast over pictures is the designer's choice.
        // Anything else axe cannot decide is a finding of its own.
        const overPictures = (r) => r.id === 'color-contrast' &&
          r.nodes.every((n) => n.reasons.some((k) => ['bgImage', 'bgOverlap', 'bgGradient', 'pseudoContent'].includes(k)));
        for (const line of describeFindings(incomplete.filter(overPictures))) t.diagnostic(`needs review: ${line}`);
        assert.deepEqual(describeFindings(incomplete.filter((r) => !overPictures(r))), []);
      });
    }
  });
}

const opts = parseArgs(process.argv.slice(2));
let browser;
const shared = { shots: opts.shots, browser: () => browser };
const sites = [];

if (opts.site) {
  sites.push(['vertical', { dir: opts.site, angle: opts.angle, kind: 'column', direction: 'vertical', hostPage: true }]);
  if (opts.horizontal) {
    sites.push(['horizontal',
      { dir: opts.horizontal, angle: opts.horizontalAngle, kind: 'row', direction: 'horizontal', hostPage: true }]);
  }
  if (opts.linked) {
    sites.push(['linked', { dir: opts.linked, angle: 25, kind: 'column', direction: 'vertical', hostPage: true }]);
  }
} else {
  const tmp = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-fixture-'));
  const v = await makeFixture(path.join(tmp, 'vertical'), { orientation: 0, angle: 25 });
  const h = await makeFixture(path.join(tmp, 'horizontal'), { orientation: 1, angle: -15 });
  sites.push(['vertical', { dir: v.dir, angle: 25, kind: 'column', direction: 'vertical' }]);
  sites.push(['horizontal', { dir: h.dir, angle: -15, kind: 'row', direction: 'horizontal' }]);
  after(() => fs.rm(tmp, { recursive: true, force: true }));
}

before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

for (const [label, site] of sites) checkSite(label, site, shared);
