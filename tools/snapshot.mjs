// Pictures of a wall as a browser shows it: publishes a project into a private folder, opens the
// page in headless Chromium, places the scroll library at each position asked for and writes one
// PNG with the shots side by side, each labelled with its position (tools/snapshot_picture.mjs).
//
//   node tools/snapshot.mjs PUBLISH... -- FILE OUT.png [--size WxH] [--phone] [--at 0,0.5,1]
//
// PUBLISH... is the command that publishes (the front script: `./lumivane publish`), run as
// PUBLISH... FILE FOLDER. --size is the window in CSS pixels (default 1280x800); --phone is a
// phone's, 390x844 at three device pixels per CSS pixel. --at lists the positions as fractions
// of the page's scroll length; without it, three shots are taken over the range in which the wall
// is in view (see wallRange), labelled with their fractions of the page's scroll length. The
// browser starts while the project is published.

import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pipeline } from 'node:stream/promises';
import { pathToFileURL } from 'node:url';
import { waitForRest } from './scroll_rest.mjs';
import { pictureLayout, pictureStream } from './snapshot_picture.mjs';
import { UsageError, exitWithError, onStopSignals, readCommandLine } from './tool_start.mjs';

const USAGE = 'lumivane snapshot FILE OUT.png [--size WxH] [--phone] [--at 0,0.5,1]';
const DESKTOP = { width: 1280, height: 800, scale: 1, mobile: false };
const PHONE = { width: 390, height: 844, scale: 3, mobile: true };
const MAX_SIDE = 10000;
const SETTLE_MS = 15000;
// The default shots: the wall coming into view, in its middle, leaving.
const WALL_FRACTIONS = [0, 0.5, 1];

function parseSize(text) {
  const m = /^([0-9]{1,5})x([0-9]{1,5})$/.exec(text ?? '');
  const [width, height] = m ? [Number(m[1]), Number(m[2])] : [0, 0];
  if (!m || width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE) {
    throw new UsageError(`--size: "${text ?? ''}" is not WIDTHxHEIGHT in pixels (1 to ${MAX_SIDE}), e.g. 1280x800`);
  }
  return { width, height, scale: 1, mobile: false };
}

function parsePositions(text) {
  const parts = (text ?? '').split(',');
  const positions = parts.map((p) => (/^\s*([0-9]*\.)?[0-9]+\s*$/.test(p) ? Number(p) : NaN));
  if (!text || positions.some((p) => !(p >= 0 && p <= 1))) {
    throw new UsageError(`--at: "${text ?? ''}" is not a list of fractions from 0 to 1, e.g. 0,0.5,1`);
  }
  return positions;
}

function parseArgs(argv) {
  const { values, positionals } = readCommandLine(argv, {
    size: { type: 'string', parse: parseSize }, phone: { type: 'boolean' }, at: { type: 'string', parse: parsePositions },
  });
  if (positionals.length !== 2) throw new UsageError(`give a project FILE and an OUT.png`);
  if (values.phone && values.size) throw new UsageError('--phone is a size of its own: give --phone or --size, not both');
  const [file, out] = positionals;
  if (!/\.png$/i.test(out)) throw new UsageError(`${out}: the picture is written as PNG: name it NAME.png`);
  return { file, out, at: values.at ?? null, window: values.phone ? PHONE : values.size ?? DESKTOP };
}

// The programs this run has started and that have not ended yet.
const running = new Set();
// The browser's start, once asked for, and its one close, which every way the run ends waits
// for: a second close() of a browser already closing returns before the first has removed the
// browser's profile, which a stop at that moment then left behind.
let launching = null;
let closing = null;
function closeBrowser() {
  closing ??= Promise.resolve(launching).then((b) => b?.close(), () => {}).catch(() => {});
  return closing;
}
// Set once the run has been asked to stop: the stop's ending.
let stopping = null;

// Runs a program to its end, its output passed on as standard error; fails saying what failed.
function run(what, command, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'inherit'] });
    running.add(child);
    child.on('error', (e) => reject(new Error(`${command}: ${e.message}`)));
    child.on('exit', (code, signal) => {
      running.delete(child);
      if (code === 0) resolve();
      else reject(new Error(`${what} failed (${signal ?? `exit code ${code}`})`));
    });
  });
}

// Interrupts the programs still running and waits for them to end, so that none of them writes
// into a folder after it is removed. SIGINT whatever stopped this run: on it the front script
// waits for the host it runs, where SIGTERM or SIGHUP would end the script and leave the host
// publishing on its own.
function endRunning() {
  return Promise.all([...running].map((child) => new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill('SIGINT');
  })));
}

// Before the page's scripts: the scroll library's instance, kept where the snapshot finds it.
// The library's bundle assigns its class to the window; a subclass takes its place that notes
// each instance as it is made.
function keepScrollInstance() {
  let library;
  Object.defineProperty(window, 'LocomotiveScroll', {
    configurable: true,
    get: () => library,
    set: (Base) => {
      library = class extends Base {
        constructor(options) {
          super(options);
          window.__lumivaneScroll = this;
        }
      };
    },
  });
}

// Inside the page: every tile's picture loaded and decoded, and the page's fonts; the pictures
// that did not load.
async function loadPictures() {
  const urls = new Set();
  for (const el of document.querySelectorAll('.tile-image')) {
    const m = /^url\("(.*)"\)$/.exec(getComputedStyle(el).backgroundImage);
    if (m) urls.add(m[1]);
  }
  const load = async (url) => {
    const img = new Image();
    img.src = url;
    try {
      await img.decode();
      return null;
    } catch {
      return url;
    }
  };
  const broken = (await Promise.all([...urls].map(load))).filter(Boolean);
  await document.fonts.ready;
  return broken;
}

// Inside the page: the library's scroll length along its direction, and for the default shots
// the range in which the wall is in view: from where its middle comes in at the window's far
// edge to where it leaves at the near one, within the page's scroll length (so that half-way the
// wall stands in the middle of the window, unless the page's start or end cuts the range); the
// whole length when the page holds no wall.
function wallRange() {
  const smooth = window.__lumivaneScroll?.scroll;
  if (!smooth) throw new Error('the page did not start its scroll library');
  const axis = smooth.directionAxis;
  const limit = smooth.instance.limit[axis];
  const wall = document.querySelector('.tiles');
  if (!wall) return { limit, from: 0, to: limit };
  // The wall's place on the page: where it is in the window, plus how far the page is scrolled.
  const box = wall.getBoundingClientRect();
  const middle = (axis === 'y' ? box.top + box.height / 2 : box.left + box.width / 2) + smooth.instance.scroll[axis];
  const windowLength = axis === 'y' ? innerHeight : innerWidth;
  const clamp = (v) => Math.min(limit, Math.max(0, v));
  return { limit, from: clamp(middle - windowLength), to: clamp(middle) };
}

// Inside the page: the library placed at POSITION (pixels along its direction) as its own
// scrollTo leaves it once it has arrived: position and target the same, every element it moves
// moved for that position by its own update, but without the scroll before, whose scroll bar
// would take a while to fade out.
function placeAt(position) {
  const scroll = window.__lumivaneScroll;
  const axis = scroll.scroll.directionAxis;
  const { x, y } = scroll.scroll.instance.scroll;
  scroll.setScroll(axis === 'x' ? position : x, axis === 'y' ? position : y);
  scroll.update();
}

// The fraction of LIMIT that lands on POSITION, in the fewest decimals that do.
function fractionText(position, limit) {
  if (limit <= 0) return '0';
  for (let digits = 0; ; digits++) {
    const text = String(Number((position / limit).toFixed(digits)));
    if (Math.round(Number(text) * limit) === position || digits >= 15) return text;
  }
}

// The shots of a window of VIEW's size, one file each in FOLDER, and their labels. Each is the
// window as the browser last drew it, taken through the DevTools protocol with the fast PNG encoding (the same pixels; the
// picture is encoded again when the shots are put together).
async function shoot(page, cdp, view, at, folder) {
  await page.waitForFunction(() => window.__lumivaneScroll && document.documentElement.classList.contains('has-scroll-init'),
    null, { timeout: SETTLE_MS });
  const broken = await page.evaluate(loadPictures);
  if (broken.length) throw new Error(`pictures that did not load: ${broken.join(', ')}`);
  const { limit, from, to } = await page.evaluate(wallRange);
  const positions = at ? at.map((f) => Math.round(f * limit)) : WALL_FRACTIONS.map((f) => Math.round(from + f * (to - from)));
  const labels = at ? at.map((f) => `at ${f}`) : positions.map((p) => `at ${fractionText(p, limit)}`);
  const shots = [];
  for (const [i, position] of positions.entries()) {
    await page.evaluate(placeAt, position);
    await page.evaluate(waitForRest, SETTLE_MS);
    const { data } = await cdp.send('Page.captureScreenshot',
      { format: 'png', optimizeForSpeed: true, clip: { x: 0, y: 0, width: view.width, height: view.height, scale: view.scale } });
    const file = path.join(folder, `shot-${i}.png`);
    await fs.writeFile(file, Buffer.from(data, 'base64'));
    shots.push(file);
  }
  return { shots, labels };
}

// OUT written whole or not at all: WRITE fills a stream into a temporary beside it, created anew
// under a name no one can foresee (a link planted there is never followed), which is then renamed
// over OUT.
async function writeBeside(out, write) {
  const folder = path.dirname(path.resolve(out));
  for (;;) {
    const partial = path.join(folder, `.${path.basename(out)}.${randomBytes(6).toString('hex')}.png`);
    let file;
    try {
      file = await fs.open(partial, 'wx', 0o644);
    } catch (e) {
      if (e.code === 'EEXIST') continue;
      throw e;
    }
    const stream = file.createWriteStream();  // closes the file when it ends or fails
    try {
      await write(stream, partial);
      await fs.rename(partial, out);
    } finally {
      stream.destroy();
      await fs.rm(partial, { force: true });
    }
    return;
  }
}

async function main() {
  const split = process.argv.indexOf('--', 2);
  if (split < 3) throw new Error('usage: node tools/snapshot.mjs PUBLISH... -- FILE OUT.png [options]');
  const publish = process.argv.slice(2, split);
  const o = parseArgs(process.argv.slice(split + 1));
  const w = o.window;
  const tmp = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-snapshot-'));
  const partials = new Set();
  const removeTemporaries = () => Promise.all([tmp, ...partials].map((p) => fs.rm(p, { recursive: true, force: true })));
  // A run asked to stop ends the publishing and the browser (once it is up: its profile is
  // removed as it closes), removes what it made and ends with the signal's code, whatever the
  // steps under way then fail with.
  onStopSignals((code) => {
    stopping ??= Promise.all([endRunning(), closeBrowser()])
      .then(removeTemporaries).finally(() => process.exit(code));
  });
  let browser = null;
  try {
    const layout = await pictureLayout(w, o.at?.length ?? WALL_FRACTIONS.length);
    // The project is published while the browser's library loads and the browser starts (under
    // Wine the host takes about as long as both).
    const site = path.join(tmp, 'site');
    const publishing = run(`publishing ${o.file}`, publish[0], [...publish.slice(1), o.file, site]);
    publishing.catch(() => {});  // its failure is reported where it is awaited
    const { launchChromium } = await import('./chromium.mjs');
    launching = launchChromium({ handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false });
    launching.catch(() => {});
    const [published, launched] = await Promise.allSettled([publishing, launching]);
    if (launched.status === 'fulfilled') browser = launched.value;
    if (published.status === 'rejected') throw published.reason;
    if (launched.status === 'rejected') throw launched.reason;
    const context = await browser.newContext({
      viewport: { width: w.width, height: w.height }, deviceScaleFactor: w.scale, isMobile: w.mobile, hasTouch: w.mobile,
    });
    await context.addInitScript(keepScrollInstance);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(pathToFileURL(path.join(site, 'index.html')).href, { waitUntil: 'load' });
    const { shots, labels } = await shoot(page, cdp, w, o.at, tmp);
    // The browser ends while the picture is put together.
    const closed = closeBrowser();
    try {
      await writeBeside(o.out, async (stream, partial) => {
        partials.add(partial);
        try {
          await pipeline(await pictureStream(layout, shots, labels), stream);
        } catch (e) {
          throw new Error(`putting the shots together failed: ${e.message}`);
        }
      });
    } finally {
      await closed;
    }
    process.stdout.write(`The snapshot is written: ${path.resolve(o.out)} (${shots.length} position${shots.length > 1 ? 's' : ''}, ` +
      `${w.width}x${w.height}${w.scale > 1 ? ` at scale ${w.scale}` : ''})\n`);
  } finally {
    // A browser still starting when the run failed is closed once it is up.
    await closeBrowser();
    await removeTemporaries();
  }
}

main().catch((e) => stopping ?? exitWithError('lumivane snapshot', e, USAGE));
