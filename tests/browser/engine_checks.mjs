// What the engines' tests read of a published page and check, the same in every browser engine:
// a visit of the page (opened in an engine's window, scrolled by the arrow keys from the top to
// the step nearest half-way down, read at both) and the table of checks over what it read.
//
// An engine's adapter (tests/browser/engines/NAME.mjs) exports launch(), which starts its browser
// and resolves to { version, open(url, window), close() }. open() shows the page in a window
// { width, height, scale, mobile } of that many CSS pixels and resolves once it has loaded, to
// { evaluate(fn, arg), press(key), screenshot(file), problems(), close() }: evaluate runs fn(arg)
// inside the page (fn may return a promise) and gives its value; press sends one key (by its
// DOM name, "ArrowDown") as real input; problems lists what the driver saw go wrong (uncaught errors,
// console errors, failed requests), where it can see that.
//
// Imported: const browser = await launchEngine('firefox');
//           const v = await visit(browser, page, { shots, folder });
//       or: describeInEngine('firefox', shots, (browser) => { ... visit(browser(), ...) ... });
//           for (const c of CHECKS) c.check(v, page, t);       (t: node:test's context; c.id names it)
// where page is { engine, name, site, window, angle, lines: 'column' | 'row' }.

import assert from 'node:assert/strict';
import { after, before, describe } from 'node:test';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { waitForRest } from '../../tools/scroll_rest.mjs';
import { serve } from './serve.mjs';
import { angleDiff, readTilePictures, readWall } from './browser_support.mjs';
import { within } from './deadline.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const DESKTOP = { width: 1280, height: 800, scale: 1, mobile: false };
export const PHONE = { width: 390, height: 844, scale: 3, mobile: true };
// The scroll library moves the page by this much for each arrow key (its keyboard handling), and
// an element of speed 1 by a tenth of what the page scrolled (it divides data-scroll-speed by 10).
const ARROW_STEP = 240;
const SPEED_UNIT = 0.1;
const START_MS = 15000;
const REST_MS = 30000;
// The longest any one step of a visit (opening the page, a wait inside it, a key) may take.
const STEP_MS = 90000;
const PX_TOLERANCE = 1.5;
const ANGLE_TOLERANCE = 0.5;

export async function launchEngine(name) {
  if (!ENGINES.includes(name)) throw new Error(`unknown engine ${name} (known: ${ENGINES.join(', ')})`);
  const adapter = await import(`./engines/${name}.mjs`);
  return within(STEP_MS, `starting ${name}`, adapter.launch());
}

// A suite of tests in one engine: its browser started before them (and the shots' folder made),
// closed after them. body declares the tests; browser() gives the started browser inside them.
export function describeInEngine(name, shots, body) {
  describe(name, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(name);
      await fs.mkdir(shots, { recursive: true });
    });
    after(() => browser?.close());
    body(() => browser);
  });
}

// Put first into the page's head, ahead of its own scripts: keeps what goes wrong in the page
// (uncaught errors, rejected promises, resources that fail to load, console errors) where the
// test reads it, in every engine alike. WebKitGTK's driver reports none of these itself and
// cannot run a script before the page's own, so the recorder comes with the page.
const RECORDER = `<script>(function () {
  var problems = window.__lumivaneProblems = [];
  window.addEventListener('error', function (e) {
    var el = e.target;
    problems.push(el && el !== window ? 'failed to load: ' + (el.src || el.href || el.tagName) : 'page error: ' + e.message);
  }, true);
  window.addEventListener('unhandledrejection', function (e) { problems.push('unhandled rejection: ' + e.reason); });
  var consoleError = console.error;
  console.error = function () {
    problems.push('console error: ' + Array.prototype.join.call(arguments, ' '));
    return consoleError.apply(console, arguments);
  };
})();</script>`;

// A copy of the published site in FOLDER whose index.html holds the recorder; the site itself is
// left as published.
async function withRecorder(site, folder) {
  await fs.cp(site, folder, { recursive: true });
  const page = path.join(folder, 'index.html');
  const html = await fs.readFile(page, 'utf8');
  const head = /<head[^>]*>/i.exec(html);
  if (!head) throw new Error(`${site}/index.html has no <head>`);
  const at = head.index + head[0].length;
  await fs.writeFile(page, html.slice(0, at) + RECORDER + html.slice(at));
  return folder;
}

// Inside the page: resolves once the scroll library has started in smooth mode.
function waitForStart(timeoutMs) {
  return new Promise((resolve, reject) => {
    const end = performance.now() + timeoutMs;
    const tick = () => {
      const classes = document.documentElement.classList;
      if (classes.contains('has-scroll-init') && classes.contains('has-scroll-smooth')) return resolve();
      if (performance.now() > end) {
        return reject(new Error(`the scroll library did not start in smooth mode (html class "${classes.value}")`));
      }
      requestAnimationFrame(tick);
    };
    tick();
  });
}

// Inside the page: the window's size, the scroll library's scroll length (its container's height
// less the window's), and the width of the title's and subtitle's letters as laid out.
function readLayout() {
  const width = (selector) => {
    const el = document.querySelector(selector);
    if (!el) return null;
    const range = document.createRange();
    range.selectNodeContents(el);
    return range.getBoundingClientRect().width;
  };
  const container = document.querySelector('[data-scroll-container]');
  return {
    width: window.innerWidth,
    height: window.innerHeight,
    limit: container ? container.getBoundingClientRect().height - window.innerHeight : 0,
    title: width('.tiles-title'),
    subtitle: width('.tiles-description'),
  };
}

const readProblems = () => window.__lumivaneProblems ?? ['the recorder did not run'];

// Everything a check looks at, read once per engine and page: the page's layout, the wall at the
// top and half-way down, its pictures and its problems. A step that fails is kept as `failed`
// and the steps after it are not taken, so that each check can say what it lacks.
export async function visit(browser, page, { shots, folder }) {
  const v = { failed: null, layout: null, top: null, half: null, pictures: null, problems: [], steps: 0 };
  const server = await serve(await withRecorder(page.site, folder), 0);
  let open;
  const step = (what, call) => within(STEP_MS, what, call());
  try {
    open = await step('opening the page', () => browser.open(server.url + 'index.html', page.window));
    const shot = (at) => step(`the screenshot ${at}`, () => open.screenshot(path.join(shots, `${page.engine}-${page.name}-${at}.png`)));
    const read = (fn, arg) => step(fn.name, () => open.evaluate(fn, arg));
    await read(waitForStart, START_MS);
    await read(waitForRest, REST_MS);
    v.layout = await read(readLayout);
    v.top = await read(readWall);
    await shot('top');
    v.pictures = await read(readTilePictures);
    v.steps = Math.max(1, Math.round(v.layout.limit / 2 / ARROW_STEP));
    for (let i = 0; i < v.steps; i++) await step('the arrow key', () => open.press('ArrowDown'));
    await read(waitForRest, REST_MS);
    v.half = await read(readWall);
    await shot('half');
  } catch (e) {
    v.failed = e;
  } finally {
    if (open) {
      // The page's recorder and the driver may both see the same error.
      const recorded = await step('reading what went wrong', () => open.evaluate(readProblems))
        .catch((e) => [`the page could not be read: ${e.message}`]);
      v.problems = [...new Set([...recorded, ...open.problems()])];
      await step('closing the page', () => open.close()).catch(() => {});
    }
    await server.close();
  }
  return v;
}

// Each scrolling element of the wall as it moved between two readings: its speed, how far it
// moved along its own direction and across it.
function moves(top, half) {
  const elements = [
    ...top.lines.map((l, i) => [`line ${i}`, l, half.lines[i]]),
    ['title', top.title, half.title],
    ['subtitle', top.subtitle, half.subtitle],
  ].filter(([, before]) => before && Number.isFinite(before.speed) && before.speed !== 0);
  return elements.map(([name, before, after]) => {
    const [along, across] = before.direction === 'horizontal' ? ['x', 'y'] : ['y', 'x'];
    return { name, speed: before.speed, along: after[along] - before[along], across: after[across] - before[across] };
  });
}

// What a visit measured from the top to half-way: the distance scrolled, how each moving element
// moved (and how far per unit of its speed), and the wrapper's angle half-way; null when the page
// was not read at both.
export function measure(v) {
  if (!v.top || !v.half) return null;
  const moved = moves(v.top, v.half);
  return { scrolled: v.half.scrolled - v.top.scrolled, moved, perSpeed: moved.map((m) => -m.along / m.speed), angle: v.half.rotation };
}

const needs = (v, ...what) => {
  for (const w of what) if (!v[w]) assert.fail(`the page was not read (${v.failed?.message ?? 'no reason given'})`);
};

export const range = (values) => `${Math.min(...values).toFixed(2)} to ${Math.max(...values).toFixed(2)}`;

// What every engine must show of every page.
export const CHECKS = [
  {
    id: 'starts',
    name: () => 'the scroll library starts in smooth mode',
    check: (v) => needs(v, 'top'),
  },
  {
    id: 'window',
    name: (page) => `the window is ${page.window.width} x ${page.window.height} CSS pixels`,
    check: (v, page) => {
      needs(v, 'layout');
      assert.deepEqual([v.layout.width, v.layout.height], [page.window.width, page.window.height]);
    },
  },
  {
    id: 'pictures',
    name: () => 'every tile shows its picture',
    check: (v) => {
      needs(v, 'pictures');
      assert.ok(v.pictures.tiles > 0, 'no tiles');
      assert.deepEqual(v.pictures.blank, [], `tiles without a background picture (of ${v.pictures.tiles})`);
      assert.deepEqual(v.pictures.broken, [], 'pictures that did not load');
    },
  },
  {
    id: 'angle',
    name: (page) => `the wall's lines are ${page.lines}s, turned by ${page.angle} degrees at the top and half-way`,
    check: (v, page, t) => {
      needs(v, 'top', 'half');
      assert.ok(v.top.lines.length > 0, 'no tile-column or tile-row inside .tiles-wrapper');
      assert.deepEqual([...new Set(v.top.lines.map((l) => l.kind))], [page.lines]);
      for (const [at, wall] of [['top', v.top], ['half-way', v.half]]) {
        assert.ok(wall.rotation !== null, `no .tiles-wrapper at the ${at}`);
        assert.ok(angleDiff(wall.rotation, page.angle) <= ANGLE_TOLERANCE,
          `at the ${at} the wrapper is turned by ${wall.rotation.toFixed(2)} degrees`);
      }
      t.diagnostic(`${page.engine} ${page.name}: turned by ${v.top.rotation.toFixed(2)} degrees`);
    },
  },
  {
    id: 'motion',
    name: () => 'each line and text moves by its speed times the same distance, from the top to half-way',
    check: (v, page, t) => {
      needs(v, 'top', 'half');
      assert.ok(Math.abs(v.top.scrolled) <= 0.5, `the page starts scrolled by ${v.top.scrolled.toFixed(1)} px`);
      const { scrolled, moved, perSpeed } = measure(v);
      assert.ok(Math.abs(scrolled - Math.min(v.steps * ARROW_STEP, v.layout.limit)) <= 0.5,
        `${v.steps} arrow keys scrolled the page by ${scrolled.toFixed(1)} px`);
      assert.ok(moved.some((m) => m.speed > 0) && moved.some((m) => m.speed < 0), 'lines of both signs are needed');
      // The distance per unit of speed: the library's tenth of the scroll, against the speed's sign.
      const unit = SPEED_UNIT * scrolled;
      for (const m of moved) {
        assert.ok(Math.abs(m.along + m.speed * unit) <= PX_TOLERANCE,
          `${m.name} (speed ${m.speed}) moved ${m.along.toFixed(2)} px along its direction, not ${(-m.speed * unit).toFixed(2)} px ` +
          `(its speed times ${unit.toFixed(2)} px, a tenth of the ${scrolled.toFixed(1)} px scrolled, against the speed's sign)`);
        assert.ok(Math.abs(m.across) <= PX_TOLERANCE, `${m.name} moved ${m.across.toFixed(2)} px across its direction`);
      }
      t.diagnostic(`${page.engine} ${page.name}: scrolled ${scrolled.toFixed(1)} px; per unit of speed the lines and ` +
        `texts moved ${range(perSpeed)} px`);
    },
  },
  {
    id: 'fit',
    name: (page) => `the title and subtitle fit the window's ${page.window.width} px`,
    check: (v, page) => {
      needs(v, 'layout');
      assert.ok(v.layout.title !== null && v.layout.subtitle !== null, 'the wall has no title or no subtitle');
      for (const text of ['title', 'subtitle']) {
        assert.ok(v.layout[text] <= page.window.width,
          `the ${text} is ${v.layout[text].toFixed(1)} px wide in a window of ${page.window.width} px`);
      }
    },
  },
  {
    id: 'problems',
    name: () => 'no page error, console error or failed load from the start to half-way',
    check: (v) => assert.deepEqual(v.problems, [], `what went wrong: ${v.problems.join('; ')}`),
  },
];
