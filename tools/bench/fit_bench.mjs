// Benchmark of publish --fit-pictures beside what a user would pick instead, vipsthumbnail
// (Debian's libvips-tools) and sharp (npm, pinned), each at its defaults and asked for the same
// sizes, side by side in one run:
//   - wall time: the whole process, the host's publish --fit-pictures (the Windows host under
//     Wine, and the native one) against vipsthumbnail (one process for each size and format, one
//     after another) and sharp (one Node process for all, tools/bench/sharp_fit.mjs), in rounds
//     whose order is drawn at random, on every processor and on two of them (taskset);
//   - the pictures' bytes, and the page's (the pictures beside the page's own files);
//   - SSIM at the displayed size: each result scaled to the size that covers the tile (if it is
//     not that size), flattened over the wall's black and cropped to the part the tile shows,
//     against the original scaled alike by ImageMagick in linear light (build/native/bin/lv_ssim,
//     luma, 11-tap Gaussian window, which the host does not use itself);
//   - Lighthouse (npm, pinned), mobile, on a wall of six of the photographs, fitted and not.
// The wall: the default settings, twelve 3000 x 2000 photographs (tools/samples/make_photos.sh)
// and three PNGs (tools/samples/make_pngs.sh).
//
//   node tools/bench/fit_bench.mjs [--rounds N] [--two-core-rounds N] [--lighthouse-runs N]
//   (run by ./lumivane bench fit)

import { execFileSync, spawnSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import lighthouse from 'lighthouse';
import { launchChromiumWithPort } from '../chromium.mjs';
import { serve } from '../serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const WORK = path.join(ROOT, 'build', 'bench-fit');
const WINDOWS_HOST = path.join(ROOT, 'build', 'windows', 'bin', 'lumivane.exe');
const NATIVE_HOST = path.join(ROOT, 'build', 'native', 'bin', 'lumivane');
const PHOTOS = 12;
const PNGS = ['deep.png', 'cutout.png', 'flat.png'];

const { values: options } = parseArgs({
  options: {
    rounds: { type: 'string', default: '7' },
    'two-core-rounds': { type: 'string', default: '3' },
    'lighthouse-runs': { type: 'string', default: '3' },
  },
});
const count = (name) => {
  const n = Number(options[name]);
  if (!Number.isInteger(n) || n < 1) throw new Error(`--${name} takes a whole number above 0`);
  return n;
};
const rounds = count('rounds'), twoCoreRounds = count('two-core-rounds'), lighthouseRuns = count('lighthouse-runs');

const run = (file, args, opts = {}) => execFileSync(file, args, { encoding: 'utf8', ...opts });
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs, digits = 3) => `${Math.min(...xs).toFixed(digits)} to ${Math.max(...xs).toFixed(digits)}`;
const shuffled = (xs) => {
  const s = [...xs];
  for (let i = s.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    [s[i], s[j]] = [s[j], s[i]];
  }
  return s;
};

async function folderBytes(dir) {
  let total = 0;
  for (const entry of await fs.readdir(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    total += entry.isDirectory() ? await folderBytes(p) : (await fs.stat(p)).size;
  }
  return total;
}

// The host's own rule: the least size with the picture's proportions that covers the box, the
// other side rounded up; the picture's own when it is no larger than the box either way.
function coverSize(picture, box) {
  if (picture.width <= box.width || picture.height <= box.height) return picture;
  if (box.width * picture.height >= box.height * picture.width) {
    return { width: box.width, height: Math.ceil((picture.height * box.width) / picture.width) };
  }
  return { width: Math.ceil((picture.width * box.height) / picture.height), height: box.height };
}

// The part of a picture of size that a tile of box's proportions shows: its centre.
function shownSize(size, box) {
  if (size.width * box.height > size.height * box.width) {
    return { width: Math.floor((size.height * box.width) / box.height), height: size.height };
  }
  return { width: size.width, height: Math.floor((size.width * box.height) / box.width) };
}

const sizeOf = (file) => {
  const [width, height] = run('identify', ['-format', '%w %h', `${file}[0]`]).trim().split(' ').map(Number);
  return { width, height };
};

// The contenders: each a list of commands that together fit every picture into OUT.
function contenders(pictures) {
  const host = (command) => (out) => [[...command, 'publish', 'wall.lvp', out, '--fit-pictures']];
  // One vipsthumbnail for each size and format, as a user would call it.
  const groups = new Map();
  for (const p of pictures) {
    const key = `${p.target.width}x${p.target.height}.${path.extname(p.name).slice(1)}`;
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(p.source);
  }
  return {
    'Windows host': host(['wine', WINDOWS_HOST]),
    'native host': host([NATIVE_HOST]),
    vipsthumbnail: (out) => [...groups].map(([key, files]) => {
      const [size, ext] = key.split('.');
      return ['vipsthumbnail', ...files, '-s', `${size}!`, '-o', `${out}/%s.${ext}`];
    }),
    sharp: (out) => [['node', path.join(ROOT, 'tools', 'bench', 'sharp_fit.mjs'), out,
      ...pictures.map((p) => `${p.source}:${p.target.width}x${p.target.height}`)]],
  };
}

// Each contender once per round, the order drawn afresh every round; the seconds of each.
function race(all, roundCount, prefix) {
  const seconds = Object.fromEntries(Object.keys(all).map((name) => [name, []]));
  for (let r = 0; r < roundCount; r++) {
    for (const name of shuffled(Object.keys(all))) {
      const out = path.join(WORK, 'out', name.replace(/ /g, '-'));
      run('rm', ['-rf', out]);
      run('mkdir', ['-p', out]);
      const start = process.hrtime.bigint();
      for (const command of all[name](out)) {
        const [file, ...args] = [...prefix, ...command];
        const result = spawnSync(file, args, { cwd: WORK, stdio: ['ignore', 'ignore', 'pipe'] });
        if (result.status !== 0) throw new Error(`${name}: ${command[0]} failed: ${result.stderr}`);
      }
      seconds[name].push(Number(process.hrtime.bigint() - start) / 1e9);
    }
  }
  return seconds;
}

function printRace(title, seconds) {
  console.log(title);
  for (const [name, xs] of Object.entries(seconds)) {
    console.log(`  ${name.padEnd(13)} median ${median(xs).toFixed(3)} s (${spread(xs)} s)`);
  }
  for (const ours of ['Windows host', 'native host']) {
    for (const theirs of ['vipsthumbnail', 'sharp']) {
      const ratios = seconds[ours].map((s, i) => s / seconds[theirs][i]);
      console.log(`  ${ours} / ${theirs}: ${median(ratios).toFixed(3)} (${spread(ratios)} per round)`);
    }
  }
}

// SSIM of result at the displayed size, against the original scaled alike.
function likeness(picture, result) {
  const tmp = path.join(WORK, 'ssim');
  const crop = shownSize(picture.target, picture.box);
  const cropArgs = ['-background', 'black', '-flatten', '-gravity', 'center', '-crop', `${crop.width}x${crop.height}+0+0`, '+repage'];
  const reference = path.join(tmp, `reference-${picture.name}.png`), shown = path.join(tmp, 'shown.png');
  run('mkdir', ['-p', tmp]);
  const linear = (file) => [file, '-colorspace', 'RGB', '-resize', `${picture.target.width}x${picture.target.height}!`, '-colorspace', 'sRGB'];
  run('convert', [...linear(picture.source), ...cropArgs, reference]);
  const size = sizeOf(result);
  const scaled = size.width === picture.target.width && size.height === picture.target.height ? [result] : linear(result);
  run('convert', [...scaled, ...cropArgs, shown]);
  return Number(run(path.join(ROOT, 'build', 'native', 'bin', 'lv_ssim'), [reference, shown]));
}

async function lighthouseScores(dir) {
  const server = await serve(dir, 0);
  const chromium = await launchChromiumWithPort();
  const runs = [];
  try {
    for (let i = 0; i < lighthouseRuns; i++) {
      const { lhr } = await lighthouse(`${server.url}index.html`, { port: chromium.port, onlyCategories: ['performance'], logLevel: 'error' });
      runs.push({ score: Math.round(lhr.categories.performance.score * 100), lcp: lhr.audits['largest-contentful-paint'].numericValue });
    }
  } finally {
    await chromium.close();
    await server.close();
  }
  return runs;
}

await fs.mkdir(WORK, { recursive: true });
run(path.join(ROOT, 'tools', 'samples', 'make_photos.sh'), [path.join(WORK, 'photos'), String(PHOTOS)]);
run(path.join(ROOT, 'tools', 'samples', 'make_pngs.sh'), [path.join(WORK, 'photos', 'photo-01.jpg'), path.join(WORK, 'pngs')]);
const names = [...Array.from({ length: PHOTOS }, (_, i) => `photos\\photo-${String(i + 1).padStart(2, '0')}.jpg`), ...PNGS.map((n) => `pngs\\${n}`)];
run(NATIVE_HOST, ['new', 'wall.lvp', '--from', JSON.stringify({ m_arrSlides: names })], { cwd: WORK });
run(NATIVE_HOST, ['new', 'six.lvp', '--from', JSON.stringify({ m_arrSlides: names.slice(0, 6) })], { cwd: WORK });
// The Windows host runs under the verbs' Wine prefix, its server started (and kept warm between
// runs) by the front script, as for a user's verbs.
process.env.WINEPREFIX ??= path.join(ROOT, 'build', 'wine');
process.env.WINEDEBUG ??= '-all';
run(path.join(ROOT, 'lumivane'), ['info'], { cwd: WORK });

// The box the host fits to, from its report; the size each picture is fitted to.
run('rm', ['-rf', path.join(WORK, 'first')]);
const report = run(NATIVE_HOST, ['publish', 'wall.lvp', 'first', '--fit-pictures'], { cwd: WORK });
const boxText = /cover (\d+) x (\d+) pixels/.exec(report);
if (!boxText) throw new Error(`the host did not fit: ${report}`);
const box = { width: Number(boxText[1]), height: Number(boxText[2]) };
const pictures = names.map((n) => {
  const source = path.join(WORK, ...n.split('\\'));
  return { name: path.basename(source), source, box, target: coverSize(sizeOf(source), box) };
});

const all = contenders(pictures);
const seconds = race(all, rounds, []);
const processors = os.availableParallelism();
const twoCores = race(all, twoCoreRounds, ['taskset', '-c', '0,1']);
// The outputs of the last round (on two cores: the same bytes as on all).
const results = Object.fromEntries(Object.keys(all).map((name) => [name, path.join(WORK, 'out', name.replace(/ /g, '-'))]));
results['Windows host'] = path.join(results['Windows host'], 'images');
results['native host'] = path.join(results['native host'], 'images');
if (spawnSync('diff', ['-r', '-q', results['Windows host'], results['native host']]).status !== 0) throw new Error('the hosts wrote different pictures');

const pageRest = await folderBytes(path.join(WORK, 'first')) - await folderBytes(path.join(WORK, 'first', 'images'));
const tools = ['native host', 'vipsthumbnail', 'sharp'];
const bytes = {}, jpegBytes = {}, ssim = {};
for (const tool of tools) {
  bytes[tool] = 0;
  jpegBytes[tool] = 0;
  ssim[tool] = [];
  for (const p of pictures) {
    const file = path.join(results[tool], p.name);
    const size = (await fs.stat(file)).size;
    bytes[tool] += size;
    if (p.name.endsWith('.jpg')) jpegBytes[tool] += size;
    ssim[tool].push(likeness(p, file));
  }
}
for (const dir of ['six-fitted', 'six-plain']) run('rm', ['-rf', path.join(WORK, dir)]);
run(NATIVE_HOST, ['publish', 'six.lvp', 'six-fitted', '--fit-pictures'], { cwd: WORK });
run(NATIVE_HOST, ['publish', 'six.lvp', 'six-plain'], { cwd: WORK });
const lhFitted = await lighthouseScores(path.join(WORK, 'six-fitted'));
const lhPlain = await lighthouseScores(path.join(WORK, 'six-plain'));

const sourceBytes = (await folderBytes(path.join(WORK, 'photos'))) + (await folderBytes(path.join(WORK, 'pngs')));
console.log(`Wall of ${PHOTOS} photographs of 3000 x 2000 and ${PNGS.length} PNGs (${(sourceBytes / 1e6).toFixed(2)} MB), default settings: fitted to cover ${box.width} x ${box.height}`);
printRace(`Wall time on ${processors} processors, ${rounds} rounds (aim: the Windows host <= 0.5 x vipsthumbnail on 8 or more):`, seconds);
printRace(`Wall time on 2 processors (taskset -c 0,1), ${twoCoreRounds} rounds (aim: <= 1.0 x vipsthumbnail):`, twoCores);
console.log('Bytes of the pictures (the page: with its other files, the same for all):');
for (const tool of tools) {
  console.log(`  ${tool.padEnd(13)} ${bytes[tool]} (JPEGs ${jpegBytes[tool]}), page ${bytes[tool] + pageRest}`);
}
for (const theirs of ['vipsthumbnail', 'sharp']) {
  console.log(`  host / ${theirs}: pictures ${(bytes['native host'] / bytes[theirs]).toFixed(3)}, JPEGs ${(jpegBytes['native host'] / jpegBytes[theirs]).toFixed(3)}, ` +
    `page ${((bytes['native host'] + pageRest) / (bytes[theirs] + pageRest)).toFixed(3)} (aim <= 1)`);
}
console.log(`SSIM at the displayed size, against the originals scaled in linear light (photographs; PNGs):`);
const photoSsim = (tool) => ssim[tool].slice(0, PHOTOS), pngSsim = (tool) => ssim[tool].slice(PHOTOS);
for (const tool of tools) {
  console.log(`  ${tool.padEnd(13)} median ${median(photoSsim(tool)).toFixed(4)} (${spread(photoSsim(tool), 4)}); PNGs ${pngSsim(tool).map((x) => x.toFixed(4)).join(', ')}`);
}
for (const theirs of ['vipsthumbnail', 'sharp']) {
  const gaps = photoSsim('native host').map((x, i) => x - photoSsim(theirs)[i]);
  console.log(`  host - ${theirs}, photograph by photograph: median ${median(gaps).toFixed(4)} (${spread(gaps, 4)}) (aim >= -0.005)`);
}
const lh = (runs) => `performance median ${median(runs.map((r) => r.score))} (${runs.map((r) => r.score).join(', ')}), ` +
  `LCP median ${(median(runs.map((r) => r.lcp)) / 1000).toFixed(1)} s`;
console.log(`Lighthouse, mobile, six photographs, ${lighthouseRuns} runs: fitted ${lh(lhFitted)} (aim >= 90); not fitted ${lh(lhPlain)}`);
