// Pictures of a wall as a browser shows it: publishes a project into a private folder, opens the
// page in headless Chromium, scrolls it to each position asked for and writes one PNG with the
// shots side by side, each labelled with its position.
//
//   node tools/snapshot.mjs PUBLISH... -- FILE OUT.png [--size WxH] [--phone] [--at 0,0.5,1]
//
// PUBLISH... is the command that publishes (the front script: `./lumivane publish`), run as
// PUBLISH... FILE FOLDER. --size is the window in CSS pixels (default 1280x800); --phone is a
// phone's, 390x844 at three device pixels per CSS pixel. --at lists the positions as fractions
// of the page's scroll length (default 0,0.5,1). The shots are put together by ImageMagick.

import { spawn } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { waitForRest } from './scroll_rest.mjs';
import { UsageError, exitWithError, onStopSignals, readCommandLine } from './tool_start.mjs';

const USAGE = 'lumivane snapshot FILE OUT.png [--size WxH] [--phone] [--at 0,0.5,1]';
const DESKTOP = { width: 1280, height: 800, scale: 1, mobile: false };
const PHONE = { width: 390, height: 844, scale: 3, mobile: true };
const MAX_SIDE = 10000;
const SETTLE_MS = 15000;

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
  return { file, out, at: values.at ?? [0, 0.5, 1], window: values.phone ? PHONE : values.size ?? DESKTOP };
}

// Runs a program to its end, its output passed on as standard error; fails saying what failed.
function run(what, command, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'inherit'] });
    child.on('error', (e) => reject(new Error(`${command}: ${e.message}`)));
    child.on('exit', (code, signal) => {
      if (code === 0) resolve();
      else reject(new Error(`${what} failed (${signal ?? `exit code ${code}`})`));
    });
  });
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

// Inside the page: every tile's picture loaded and decoded; the pictures that did not load.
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
  return (await Promise.all([...urls].map(load))).filter(Boolean);
}

// Inside the page: scrolls the way the library does, to a fraction of its scroll length along
// its direction, at once (no easing, no inertia).
function scrollToFraction(fraction) {
  const scroll = window.__lumivaneScroll;
  if (!scroll) throw new Error('the page did not start its scroll library');
  const axis = scroll.scroll.directionAxis ?? 'y';
  const limit = scroll.scroll.instance.limit[axis];
  scroll.scrollTo(Math.round(fraction * limit), { duration: 1, disableLerp: true });
  return limit;
}

async function shoot(page, at, folder) {
  await page.waitForFunction(() => window.__lumivaneScroll && document.documentElement.classList.contains('has-scroll-init'),
    null, { timeout: SETTLE_MS });
  const broken = await page.evaluate(loadPictures);
  if (broken.length) throw new Error(`pictures that did not load: ${broken.join(', ')}`);
  const shots = [];
  for (const [i, fraction] of at.entries()) {
    await page.evaluate(scrollToFraction, fraction);
    await page.evaluate(waitForRest, SETTLE_MS);
    const file = path.join(folder, `shot-${i}.png`);
    await page.screenshot({ path: file });
    shots.push(file);
  }
  return shots;
}

// One row of shots, each with its position below it, on the page's own background colour.
async function compose(shots, at, scale, out) {
  const labelled = shots.flatMap((file, i) => ['-label', `at ${at[i]}`, file]);
  const gap = 12 * scale;
  await run('putting the shots together (ImageMagick)', 'montage', [...labelled, '-tile', `${shots.length}x1`, '-geometry', `+${gap}+${gap}`,
    '-font', 'Liberation-Sans', '-pointsize', String(18 * scale), '-fill', '#2b2b2b', '-background', '#f3efe8', '-depth', '8',
    out]);
}

async function main() {
  const split = process.argv.indexOf('--', 2);
  if (split < 3) throw new Error('usage: node tools/snapshot.mjs PUBLISH... -- FILE OUT.png [options]');
  const publish = process.argv.slice(2, split);
  const o = parseArgs(process.argv.slice(split + 1));
  const tmp = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-snapshot-'));
  const removeTmp = () => fs.rm(tmp, { recursive: true, force: true });
  onStopSignals((code) => removeTmp().finally(() => process.exit(code)));
  let browser;
  try {
    const site = path.join(tmp, 'site');
    await run(`publishing ${o.file}`, publish[0], [...publish.slice(1), o.file, site]);
    browser = await launchChromium();
    const w = o.window;
    const context = await browser.newContext({
      viewport: { width: w.width, height: w.height }, deviceScaleFactor: w.scale, isMobile: w.mobile, hasTouch: w.mobile,
    });
    await context.addInitScript(keepScrollInstance);
    const page = await context.newPage();
    await page.goto(pathToFileURL(path.join(site, 'index.html')).href, { waitUntil: 'load' });
    const shots = await shoot(page, o.at, tmp);
    await browser.close();
    browser = null;
    // Written beside OUT and renamed over it: OUT is never left half written.
    const partial = path.join(path.dirname(path.resolve(o.out)), `.${path.basename(o.out)}.${process.pid}.png`);
    try {
      await compose(shots, o.at, w.scale, partial);
      await fs.rename(partial, o.out);
    } finally {
      await fs.rm(partial, { force: true });
    }
    process.stdout.write(`The snapshot is written: ${path.resolve(o.out)} (${o.at.length} position${o.at.length > 1 ? 's' : ''}, ` +
      `${w.width}x${w.height}${w.scale > 1 ? ` at scale ${w.scale}` : ''})\n`);
  } finally {
    await browser?.close();
    await removeTmp();
  }
}

main().catch((e) => exitWithError('lumivane snapshot', e, USAGE));
