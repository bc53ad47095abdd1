// Benchmark of `snapshot` against what a user would write instead: a bare Playwright script
// (tools/bench/bare_screenshots.mjs) that takes as many screenshots of the same published page at
// the same window's size. Whole processes in turns, the order changing each round, ROUNDS rounds
// for each number of positions; the figure is the median of the rounds' ratios (snapshot's wall
// time over the bare script's) with the lowest and highest, and beside it each side's median
// time. snapshot runs as a user runs it, through the front script, which publishes the wall with
// the host; the bare script is given the page published once beforehand. The wall is README's
// demo (six pictures and a breakpoint), the window 1280x800.
//
//   node tools/bench/snapshot_bench.mjs [--native] [--rounds N] [--positions 1,3]
//                                                       (./lumivane bench snapshot [...])
//
// The goal: for each number of positions, at most 1.3 times the bare screenshots.

import { spawnSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { FRONT } from '../front_run.mjs';
import { exitWithError, readCommandLine, UsageError } from '../tool_start.mjs';
import { median, spread } from './stats.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const WINDOW = '1280x800';
const GOAL = 1.3;
const DEMO = JSON.stringify({
  m_strTitle: 'Lumivane', m_strSubtitle: 'Pictures in motion',
  m_arrSlides: [1, 2, 3, 4, 5, 6].map((n) => `pics\\sample-${n}.png`),
  m_mapBreakpoints: { 0: '48|36|100vh|20px|350px|250px', 480: '28|18|100vh|20px|350px|250px' },
});

const whole = (name) => (text) => {
  if (!/^[1-9][0-9]*$/.test(text)) throw new UsageError(`${name}: "${text}" is not a whole number above 0`);
  return Number(text);
};
const { values } = readCommandLine(process.argv.slice(2), {
  native: { type: 'boolean' },
  rounds: { type: 'string', parse: whole('--rounds') },
  positions: { type: 'string', parse: (text) => text.split(',').map(whole('--positions')) },
});
const HOST = values.native ? ['--native'] : [];
const ROUNDS = values.rounds ?? 7;
const POSITIONS = values.positions ?? [1, 3];

// Runs a program in WORK to its end; its wall time in seconds. A failure ends the benchmark.
function timed(command, args, work) {
  const started = performance.now();
  const r = spawnSync(command, args, { cwd: work, encoding: 'utf8' });
  const seconds = (performance.now() - started) / 1000;
  if (r.status !== 0) throw new Error(`${path.basename(command)} ${args.join(' ')}: exit ${r.status}\n${r.stdout}${r.stderr}`);
  return seconds;
}

// The fractions of COUNT positions spread from 0 to 1.
const fractions = (count) => Array.from({ length: count }, (_, i) => (count > 1 ? i / (count - 1) : 0)).map((f) => Number(f.toFixed(3)));

async function main() {
  const work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-bench-snapshot-'));
  try {
    await fs.mkdir(path.join(work, 'pics'));
    await fs.mkdir(path.join(work, 'bare'));
    for (let n = 1; n <= 6; n++) await fs.copyFile(path.join(ROOT, 'samples', `sample-${n}.png`), path.join(work, 'pics', `sample-${n}.png`));
    timed(FRONT, [...HOST, 'new', 'demo.lvp', '--from', DEMO], work);
    timed(FRONT, [...HOST, 'publish', 'demo.lvp', 'site'], work);
    const bareScript = path.join(ROOT, 'tools', 'bench', 'bare_screenshots.mjs');

    console.log(`snapshot against bare Playwright screenshots of the same page, ${HOST.length ? 'native' : 'Windows (Wine)'} host, ` +
      `${WINDOW}, ${ROUNDS} rounds in turns:`);
    let met = true;
    for (const count of POSITIONS) {
      const snapshot = () => timed(FRONT, [...HOST, 'snapshot', 'demo.lvp', 'out.png', '--size', WINDOW, '--at', fractions(count).join(',')], work);
      const bare = () => timed(process.execPath, [bareScript, path.join(work, 'site'), String(count), WINDOW, path.join(work, 'bare')], work);
      snapshot();  // warm: the build checked, the caches filled
      bare();
      const a = [];
      const b = [];
      for (let round = 0; round < ROUNDS; round++) {
        if (round % 2) {
          b.push(bare());
          a.push(snapshot());
        } else {
          a.push(snapshot());
          b.push(bare());
        }
      }
      const ratios = a.map((t, i) => t / b[i]);
      const { min, max } = spread(ratios);
      const ratio = median(ratios);
      met &&= ratio <= GOAL;
      console.log(`  ${String(count).padStart(2)} position${count > 1 ? 's' : ' '}  ratio ${ratio.toFixed(2)} (lowest ${min.toFixed(2)}, ` +
        `highest ${max.toFixed(2)}); snapshot ${median(a).toFixed(2)} s, bare ${median(b).toFixed(2)} s (medians)`);
    }
    console.log(`goal: at most ${GOAL} times the bare screenshots for each number of positions: ${met ? 'met' : 'not met'}`);
  } finally {
    await fs.rm(work, { recursive: true, force: true });
  }
}

main().catch((e) => exitWithError('bench snapshot', e));
