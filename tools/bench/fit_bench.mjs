// Benchmark of publish --fit-pictures: a wall of twelve 3000 x 2000 photographs published with
// and without fitting, side by side in one run:
//   - the published page's bytes (every file of the folder);
//   - Chromium's largest contentful paint (PerformanceObserver 'largest-contentful-paint'), in
//     headless Chromium at 1920 x 1080 and device scale 2, a fresh context with the cache off for
//     every load, the two pages taking turns; over a throttled network (50 Mbit/s, 20 ms) and
//     over the loopback as it is;
//   - each fitted photograph at its displayed size (the tile's box, centred, as background-size:
//     cover shows it) against the original scaled the same way by ImageMagick (in linear light,
//     to the fitted picture's size): SSIM of the luma (build/native/bin/lv_ssim).
// Also the tile's size as Chromium lays it out, beside the box the host fitted to.
//
//   node tools/bench/fit_bench.mjs [--rounds N]      (run by ./lumivane bench fit)

import { execFileSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../chromium.mjs';
import { serve } from '../serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const WORK = path.join(ROOT, 'build', 'bench-fit');
const PHOTOS = 12;
const WINDOW = { width: 1920, height: 1080 };
const NETWORKS = [
  { name: '50 Mbit/s, 20 ms', conditions: { offline: false, latency: 20, downloadThroughput: 50e6 / 8, uploadThroughput: 10e6 / 8 } },
  { name: 'loopback', conditions: null },
];

const rounds = (() => {
  const i = process.argv.indexOf('--rounds');
  const n = i >= 0 ? Number(process.argv[i + 1]) : 5;
  if (!Number.isInteger(n) || n < 1) throw new Error('--rounds takes a whole number above 0');
  return n;
})();

const run = (file, args, options = {}) => execFileSync(file, args, { encoding: 'utf8', ...options });
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs) => `${Math.min(...xs).toFixed(3)}-${Math.max(...xs).toFixed(3)}`;

async function folderBytes(dir) {
  let total = 0;
  for (const entry of await fs.readdir(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    total += entry.isDirectory() ? await folderBytes(p) : (await fs.stat(p)).size;
  }
  return total;
}

// Publishes the wall into WORK/NAME with the Windows host, as a user does; the host's report and
// the seconds it took.
function publish(name, extra) {
  const out = path.join(WORK, name);
  run('rm', ['-rf', out]);
  const start = process.hrtime.bigint();
  const report = run(path.join(ROOT, 'lumivane'), ['publish', 'wall.lvp', name, ...extra], { cwd: WORK });
  return { dir: out, report, seconds: Number(process.hrtime.bigint() - start) / 1e9 };
}

// One load of url in a fresh context: the LCP's time and element, and the first tile's layout size.
async function load(browser, url, network) {
  const context = await browser.newContext({ viewport: WINDOW, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (network.conditions) await cdp.send('Network.emulateNetworkConditions', network.conditions);
  await page.goto(url, { waitUntil: 'load', timeout: 120_000 });
  await page.waitForTimeout(500);  // a paint after the load event may still become the LCP
  // The buffered entries: the last one is the largest contentful paint so far.
  const result = await page.evaluate(() => new Promise((resolve) => {
    const tile = document.querySelector('.tile-image');
    const size = tile ? { width: tile.offsetWidth, height: tile.offsetHeight } : null;
    new PerformanceObserver((list) => {
      const last = list.getEntries().at(-1);
      resolve({ lcp: { time: last.startTime, url: last.url, size: last.size }, tile: size });
    }).observe({ type: 'largest-contentful-paint', buffered: true });
    setTimeout(() => resolve({ lcp: null, tile: size }), 5000);
  }));
  await context.close();
  return result;
}

// SSIM of every fitted photograph at its displayed size against the original scaled alike.
function likeness(fittedDir, box) {
  const crop = `${box.width}x${box.height}+0+0`;
  const tmp = path.join(WORK, 'ssim');
  run('mkdir', ['-p', tmp]);
  const scores = [];
  for (let i = 1; i <= PHOTOS; i++) {
    const name = `photo-${String(i).padStart(2, '0')}.jpg`;
    const fitted = path.join(fittedDir, 'images', name);
    const [w, h] = run('identify', ['-format', '%w %h', fitted]).trim().split(' ');
    const shown = path.join(tmp, `shown-${i}.png`), reference = path.join(tmp, `reference-${i}.png`);
    run('convert', [fitted, '-gravity', 'center', '-crop', crop, '+repage', shown]);
    run('convert', [path.join(WORK, 'photos', name), '-colorspace', 'RGB', '-resize', `${w}x${h}!`, '-colorspace', 'sRGB',
      '-gravity', 'center', '-crop', crop, '+repage', reference]);
    scores.push(Number(run(path.join(ROOT, 'build', 'native', 'bin', 'lv_ssim'), [reference, shown])));
  }
  return scores;
}

await fs.mkdir(WORK, { recursive: true });
run(path.join(ROOT, 'tools', 'samples', 'make_photos.sh'), [path.join(WORK, 'photos'), String(PHOTOS)]);
const slides = Array.from({ length: PHOTOS }, (_, i) => `photos\\photo-${String(i + 1).padStart(2, '0')}.jpg`);
run(path.join(ROOT, 'lumivane'), ['new', 'wall.lvp', '--from', JSON.stringify({ m_arrSlides: slides })], { cwd: WORK });

const plain = publish('plain', []);
const fitted = publish('fitted', ['--fit-pictures']);
const boxText = /cover (\d+) x (\d+) pixels/.exec(fitted.report);
if (!boxText) throw new Error(`the host did not fit: ${fitted.report}`);
const box = { width: Number(boxText[1]), height: Number(boxText[2]) };
const bytes = { plain: await folderBytes(plain.dir), fitted: await folderBytes(fitted.dir) };

const servers = { plain: await serve(plain.dir, 0), fitted: await serve(fitted.dir, 0) };
const browser = await launchChromium();
const lcp = {};
let tile = null;
try {
  for (const network of NETWORKS) {
    lcp[network.name] = { plain: [], fitted: [], ratios: [] };
    for (let r = 0; r < rounds; r++) {
      const order = r % 2 ? ['fitted', 'plain'] : ['plain', 'fitted'];
      const round = {};
      for (const kind of order) {
        const result = await load(browser, `${servers[kind].url}index.html`, network);
        if (!result.lcp) throw new Error(`${kind}: no largest contentful paint was reported`);
        round[kind] = result.lcp.time;
        tile ??= result.tile;
      }
      lcp[network.name].plain.push(round.plain);
      lcp[network.name].fitted.push(round.fitted);
      lcp[network.name].ratios.push(round.fitted / round.plain);
    }
  }
} finally {
  await browser.close();
  await servers.plain.close();
  await servers.fitted.close();
}
const ssim = likeness(fitted.dir, box);

console.log(`Wall of ${PHOTOS} photographs of 3000 x 2000 (${(await folderBytes(path.join(WORK, 'photos')) / 1e6).toFixed(2)} MB as JPEG), default settings`);
console.log(`Tile in Chromium at ${WINDOW.width} x ${WINDOW.height}: ${tile.width} x ${tile.height} CSS px; the host fitted to cover ${box.width} x ${box.height} px`);
console.log(`Publish: ${plain.seconds.toFixed(2)} s plain, ${fitted.seconds.toFixed(2)} s with --fit-pictures (Windows host under Wine)`);
console.log(`Page bytes: ${bytes.plain} plain, ${bytes.fitted} fitted, ratio ${(bytes.fitted / bytes.plain).toFixed(3)} (aim <= 0.200)`);
for (const network of NETWORKS) {
  const m = lcp[network.name];
  console.log(`LCP over ${network.name}, ${rounds} rounds: plain median ${median(m.plain).toFixed(0)} ms (${spread(m.plain.map((x) => x / 1000))} s), ` +
    `fitted median ${median(m.fitted).toFixed(0)} ms (${spread(m.fitted.map((x) => x / 1000))} s), ` +
    `ratio of medians ${(median(m.fitted) / median(m.plain)).toFixed(3)}, per round ${spread(m.ratios)} (aim <= 0.500)`);
}
console.log(`SSIM at the displayed size (${box.width} x ${box.height}), ${PHOTOS} photographs: min ${Math.min(...ssim).toFixed(4)}, ` +
  `median ${median(ssim).toFixed(4)}, max ${Math.max(...ssim).toFixed(4)} (aim >= 0.98)`);
