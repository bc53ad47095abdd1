// Benchmark of the live preview (not a test): from the moment the project file is replaced (as
// the host saves it: written beside, renamed over) until the reloaded page's first paint in
// headless Chromium, over SAVES saves; beside it, in the same run, `publish` of the same wall
// into a folder, run as many times. Medians and the middle half (quartiles) of each.
//
//   node tools/bench_preview.mjs [--native] [--saves N]      (./lumivane bench preview [...])
//
// The goal: the preview's median at most 1.5 times publish's median plus 200 ms.

import { spawnSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { FRONT, exitOf, startVerb } from './front_run.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const HOST = args.includes('--native') ? ['--native'] : [];
const SAVES = Number(args[args.indexOf('--saves') + 1]) || 20;

function settings(title) {
  const slides = [1, 2, 3, 4, 5, 6].map((n) => `pics\\sample-${n}.png`);
  return JSON.stringify({ m_strTitle: title, m_strSubtitle: 'the live preview', m_arrSlides: slides });
}

function front(cwd, ...verb) {
  const started = performance.now();
  const r = spawnSync(FRONT, [...HOST, ...verb], { cwd, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${verb.join(' ')}: ${r.stdout}${r.stderr}`);
  return performance.now() - started;
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), q1: at(0.25), q3: at(0.75) };
}

const show = (name, s) =>
  console.log(`${name.padEnd(34)} median ${s.median.toFixed(1)} ms  (quartiles ${s.q1.toFixed(1)} to ${s.q3.toFixed(1)})`);

// The page's first paint, as a time on the wall clock (ms since 1970), like Date.now().
const firstPaint = () => new Promise((resolve) => {
  const at = (entry) => resolve(performance.timeOrigin + entry.startTime);
  const found = performance.getEntriesByName('first-paint')[0];
  if (found) return at(found);
  new PerformanceObserver((list) => at(list.getEntries()[0])).observe({ type: 'paint', buffered: true });
});

async function main() {
  const work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-bench-preview-'));
  await fs.mkdir(path.join(work, 'pics'));
  await fs.mkdir(path.join(work, 'saves'));
  for (let n = 1; n <= 6; n++) await fs.copyFile(path.join(ROOT, 'samples', `sample-${n}.png`), path.join(work, 'pics', `sample-${n}.png`));
  front(work, 'new', 'wall.lvp', '--from', settings('Saved 0'));
  for (let i = 1; i <= SAVES; i++) front(work, 'new', path.join('saves', `${i}.lvp`), '--from', settings(`Saved ${i}`));

  const publish = [];
  front(work, 'publish', 'wall.lvp', 'out');  // warm: the build checked, Wine's server up
  for (let i = 0; i < SAVES; i++) publish.push(front(work, 'publish', 'wall.lvp', 'out'));

  const run = await startVerb([...HOST, 'preview', 'wall.lvp', '--port', '0'], { cwd: work, env: process.env });
  const browser = await launchChromium();
  const preview = [];
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${run.port}/`);
    for (let i = 1; i <= SAVES; i++) {
      const staged = path.join(work, `wall.lvp.~bench-${i}`);
      await fs.copyFile(path.join(work, 'saves', `${i}.lvp`), staged);
      const loaded = page.waitForEvent('load', { timeout: 30_000 });
      const replaced = performance.timeOrigin + performance.now();
      await fs.rename(staged, path.join(work, 'wall.lvp'));
      await loaded;
      preview.push((await page.evaluate(firstPaint)) - replaced);
      if (!(await page.innerText('body')).includes(`Saved ${i}`)) throw new Error(`save ${i} is not what the page shows`);
    }
  } finally {
    await browser.close();
    run.child.kill('SIGINT');
    await exitOf(run.child);
    await fs.rm(work, { recursive: true, force: true });
  }

  const p = summary(publish);
  const v = summary(preview);
  console.log(`${HOST.length ? 'native' : 'Windows (Wine)'} host, ${SAVES} saves`);
  show('publish of the wall', p);
  show('save to the reloaded first paint', v);
  console.log(`ratio of medians ${(v.median / p.median).toFixed(2)}; goal ${(1.5 * p.median + 200).toFixed(1)} ms ` +
    `(1.5 x publish + 200 ms): ${v.median <= 1.5 * p.median + 200 ? 'met' : 'not met'}`);
}

await main();
