// Benchmark of the live preview (not a test), in headless Chromium, every time read on the
// system clock (the page's performance.timeOrigin plus its first contentful paint; Node's
// timeOrigin plus now; the sheet hand's clock under Wine).
//
//   node tools/bench_preview.mjs [--native] [--saves N]
//     `preview FILE`: from the moment the project file is replaced (written beside, renamed over,
//     as the host saves it) to the reloaded page's first contentful paint; beside it, round by
//     round in the same run, a bare reload of the same page to its first contentful paint, and
//     one publish of the same wall by the built host (the program itself, as a whole process;
//     under Wine with its server warm). Goal: save to paint at most 1.3 times reload plus publish.
//   node tools/bench_preview.mjs --edit HAND [--saves N]          (on a display: with_display.sh)
//     `edit FILE --preview` under Wine: from the moment the sheet hand (lv_sheet_hand.exe) sends
//     OK's click, after typing a new title, to the sheet gone and to the reloaded page's first
//     contentful paint. Goals: the sheet gone within 200 ms, the paint within 500 ms (medians).
//
// `./lumivane bench preview [--native]` runs them: the save's with either host, the sheet's with
// the Windows one on a private display and a fresh Wine prefix of the UI tests' kind.

import { spawnSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { median, spread } from './bench/stats.mjs';
import { launchChromium } from './chromium.mjs';
import { FRONT, exitOf, startVerb } from './front_run.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const HOST = args.includes('--native') ? ['--native'] : [];
const HAND = args.includes('--edit') ? args[args.indexOf('--edit') + 1] : null;
const SAVES = Number(args[args.indexOf('--saves') + 1]) || (HAND ? 10 : 20);
const RELOAD_LIMIT_MS = 30_000;

// The system clock, in milliseconds since 1970, with Node's finer resolution.
const clock = () => performance.timeOrigin + performance.now();

function settings(title) {
  const slides = [1, 2, 3, 4, 5, 6].map((n) => `pics\\sample-${n}.png`);
  return JSON.stringify({ m_strTitle: title, m_strSubtitle: 'the live preview', m_arrSlides: slides });
}

function run(command, commandArgs, options) {
  const r = spawnSync(command, commandArgs, { encoding: 'utf8', ...options });
  if (r.status !== 0) throw new Error(`${commandArgs.join(' ')}: ${r.stdout}${r.stderr}`);
  return r.stdout;
}
const front = (cwd, env, ...verb) => run(FRONT, [...HOST, ...verb], { cwd, env });

// One publish by the built host, the program itself: how long the whole process takes, to its
// end. Its output goes nowhere: under Wine a process the host starts (the desktop's explorer.exe)
// can hold an output pipe open for a second after the host has ended.
function publishByBuiltHost(cwd) {
  const [command, hostArgs] = HOST.length
    ? [path.join(ROOT, 'build', 'native', 'bin', 'lumivane'), []]
    : ['wine', [path.join(ROOT, 'build', 'windows', 'bin', 'lumivane.exe')]];
  const started = clock();
  const r = spawnSync(command, [...hostArgs, 'publish', 'wall.lvp', 'out'], { cwd, stdio: 'ignore' });
  const ended = clock();
  if (r.status !== 0) throw new Error(`publish by the built host: exit ${r.status}`);
  return ended - started;
}

// The page's first contentful paint, on the system clock.
const firstContentfulPaint = () => new Promise((resolve) => {
  const at = (entry) => resolve(performance.timeOrigin + entry.startTime);
  const found = performance.getEntriesByName('first-contentful-paint')[0];
  if (found) return at(found);
  new PerformanceObserver((list) => {
    const entry = list.getEntriesByName('first-contentful-paint')[0];
    if (entry) at(entry);
  }).observe({ type: 'paint', buffered: true });
});

const summary = (values) => ({ median: median(values), ...spread(values) });
const figures = (s, digits = 1) => `${s.median.toFixed(digits)} (${s.min.toFixed(digits)} to ${s.max.toFixed(digits)})`;
const show = (name, values, unit = 'ms') => console.log(`  ${name.padEnd(58)} ${figures(summary(values))} ${unit}`);

async function makeWall(work, env) {
  await fs.mkdir(path.join(work, 'pics'));
  for (let n = 1; n <= 6; n++) await fs.copyFile(path.join(ROOT, 'samples', `sample-${n}.png`), path.join(work, 'pics', `sample-${n}.png`));
  front(work, env, 'new', 'wall.lvp', '--from', settings('Saved 0'));
}

async function benchSaves() {
  const work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-bench-preview-'));
  await makeWall(work, process.env);
  await fs.mkdir(path.join(work, 'saves'));
  for (let i = 1; i <= SAVES; i++) front(work, process.env, 'new', path.join('saves', `${i}.lvp`), '--from', settings(`Saved ${i}`));
  publishByBuiltHost(work);  // warm: the files read once, Wine's server up

  const preview = await startVerb([...HOST, 'preview', 'wall.lvp', '--port', '0'], { cwd: work, env: process.env });
  const browser = await launchChromium();
  const rounds = { publish: [], reload: [], save: [], ratio: [] };
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${preview.port}/`);
    for (let i = 1; i <= SAVES; i++) {
      const publish = publishByBuiltHost(work);

      let loaded = page.waitForEvent('load', { timeout: RELOAD_LIMIT_MS });
      const reloadAsked = clock();
      await page.reload();
      await loaded;
      const reload = (await page.evaluate(firstContentfulPaint)) - reloadAsked;

      const staged = path.join(work, `.wall.lvp.~bench-${i}`);
      await fs.copyFile(path.join(work, 'saves', `${i}.lvp`), staged);
      loaded = page.waitForEvent('load', { timeout: RELOAD_LIMIT_MS });
      const replaced = clock();
      await fs.rename(staged, path.join(work, 'wall.lvp'));
      await loaded;
      const save = (await page.evaluate(firstContentfulPaint)) - replaced;
      if (!(await page.innerText('body')).includes(`Saved ${i}`)) throw new Error(`save ${i} is not what the page shows`);

      rounds.publish.push(publish);
      rounds.reload.push(reload);
      rounds.save.push(save);
      rounds.ratio.push(save / (reload + publish));
    }
  } finally {
    await browser.close();
    preview.child.kill('SIGINT');
    await exitOf(preview.child);
    await fs.rm(work, { recursive: true, force: true });
  }

  console.log(`preview with the ${HOST.length ? 'native' : 'Windows (Wine)'} host, ${SAVES} rounds: median (lowest to highest)`);
  show('one publish by the built host (the whole process)', rounds.publish);
  show('a bare reload of the page, to its first contentful paint', rounds.reload);
  show('a replaced file, to the reloaded first contentful paint', rounds.save);
  const ratio = summary(rounds.ratio);
  console.log(`  ${'save / (reload + publish), round by round'.padEnd(58)} ${figures(ratio, 2)}; goal at most 1.3: ${ratio.median <= 1.3 ? 'met' : 'not met'}`);
}

// The hand on the sheet: its lines "OK sent at MS" and "Sheet gone at MS".
function workSheet(env, ...handArgs) {
  const out = run('wine', [HAND, ...handArgs], { env, timeout: 120_000 });
  const at = (what) => Number(out.match(new RegExp(`${what} at (\\d+)`))?.[1]);
  return { ok: at('OK sent'), gone: at('Sheet gone') };
}

async function benchSheet() {
  const work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-bench-edit-'));
  // The verbs use the display's prefix and server (with_display.sh's), as the hand does.
  const env = { ...process.env, LUMIVANE_WINEPREFIX: process.env.WINEPREFIX };
  await makeWall(work, env);
  const edit = await startVerb(['edit', 'wall.lvp', '--preview', '--port', '0'], { cwd: work, env });
  const browser = await launchChromium();
  const rounds = { gone: [], paint: [] };
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${edit.port}/`);
    for (let i = 1; i <= SAVES; i++) {
      const loaded = page.waitForEvent('load', { timeout: RELOAD_LIMIT_MS });
      const { ok, gone } = workSheet(env, 'title', `Edited ${i}`);
      await loaded;
      const paint = await page.evaluate(firstContentfulPaint);
      if (!(await page.innerText('body')).includes(`Edited ${i}`)) throw new Error(`OK ${i} is not what the page shows`);
      rounds.gone.push(gone - ok);
      rounds.paint.push(paint - ok);
    }
    workSheet(env, 'escape');
  } finally {
    await browser.close();
    if (edit.child.exitCode === null) edit.child.kill('SIGINT');
    await exitOf(edit.child);
    await fs.rm(work, { recursive: true, force: true });
  }

  console.log(`edit --preview under Wine, ${SAVES} OKs after a new title: median (lowest to highest)`);
  show('OK to the sheet gone', rounds.gone);
  show('OK to the reloaded first contentful paint', rounds.paint);
  const gone = summary(rounds.gone).median;
  const paint = summary(rounds.paint).median;
  console.log(`  goals: the sheet gone within 200 ms: ${gone <= 200 ? 'met' : 'not met'}; ` +
    `the paint within 500 ms: ${paint <= 500 ? 'met' : 'not met'}`);
}

await (HAND ? benchSheet() : benchSaves());
