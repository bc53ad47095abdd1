// The engines' checks find what they are there for, in every engine: damaged copies of the
// published demo, each with faults that the named checks of engine_checks.mjs must report while
// the other checks pass.
//
//   node tests/browser/engines_damaged.test.mjs --demo SITE_DIR [--engines chromium,firefox,webkit]
//        [--shots OUTDIR]
//
// Screenshots go to --shots (default build/browser-shots) as ENGINE-damaged-NAME-top.png (and
// -half.png where the page got that far).

import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CHECKS, DESKTOP, ENGINES, PHONE, describeInEngine, visit } from './engine_checks.mjs';
import { readCommandLine } from '../../tools/tool_start.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const ALL = CHECKS.map((c) => c.id);

// Each damage: what it does, the window, the edits of the demo's index.html (each text must be
// there), and the checks that must fail.
const DAMAGES = [
  {
    name: 'wall',
    what: 'blank tiles, the wrapper at 20 degrees, a column the library does not move, the phone\'s subtitle at full size',
    window: PHONE,
    edits: [
      // A blank in an unquoted url() makes it a bad url, which the style parser drops: no request.
      ['url(images/sample-2.png)', 'url(images/sample -2.png)'],
      ['rotate(25deg)', 'rotate(20deg)'],
      ['<div class="tile-column" data-scroll data-scroll-speed="1"', '<div class="tile-column" data-scroll-speed="1"'],
      ['font-size: 24px;', 'font-size: 48px;'],
    ],
    fails: ['pictures', 'angle', 'motion', 'fit'],
  },
  {
    name: 'script-error',
    what: 'an uncaught error once the library has started',
    window: DESKTOP,
    edits: [['</body>', '<script>$(document).ready(function () { setTimeout(function () { null.wall; }, 0); });</script>\n</body>']],
    fails: ['problems'],
  },
  {
    name: 'no-library',
    what: 'the scroll library\'s script missing',
    window: DESKTOP,
    edits: [['src="js/locomotive-scroll.min.js"', 'src="js/missing.min.js"']],
    fails: ALL,
  },
];

function parseArgs(argv) {
  const folder = { type: 'string', parse: (text) => path.resolve(text) };
  const { values, positionals } = readCommandLine(argv, {
    demo: folder, engines: { type: 'string', parse: (text) => text.split(',') }, shots: folder,
  });
  if (positionals.length) throw new Error(`unexpected argument ${positionals[0]}`);
  if (!values.demo) throw new Error('give --demo SITE_DIR');
  return { demo: values.demo, engines: values.engines ?? ENGINES, shots: values.shots ?? path.join(ROOT, 'build', 'browser-shots') };
}

async function damagedCopy(site, damage, folder) {
  await fs.cp(site, folder, { recursive: true });
  const file = path.join(folder, 'index.html');
  let html = await fs.readFile(file, 'utf8');
  for (const [from, to] of damage.edits) {
    if (!html.includes(from)) throw new Error(`the demo's page holds no ${JSON.stringify(from)} to damage`);
    html = html.replaceAll(from, to);
  }
  await fs.writeFile(file, html);
  return folder;
}

const opts = parseArgs(process.argv.slice(2));
const tmp = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-damaged-'));
after(() => fs.rm(tmp, { recursive: true, force: true }));
const quiet = { diagnostic() {} };

for (const engine of opts.engines) {
  describeInEngine(engine, opts.shots, (browser) => {

    for (const damage of DAMAGES) {
      test(`${damage.what}: ${damage.fails === ALL ? 'every check fails' : `${damage.fails.join(', ')} fail`}`, async (t) => {
        const folder = path.join(tmp, `${engine}-${damage.name}`);
        const site = await damagedCopy(opts.demo, damage, `${folder}-site`);
        const page = { engine, name: `damaged-${damage.name}`, site, window: damage.window, angle: 25, lines: 'column' };
        const v = await visit(browser(), page, { shots: opts.shots, folder });
        const failing = [];
        for (const c of CHECKS) {
          try {
            c.check(v, page, quiet);
          } catch (e) {
            failing.push(c.id);
            t.diagnostic(`${c.id}: ${e.message.split('\n')[0]}`);
          }
        }
        assert.deepEqual(failing, damage.fails);
      });
    }
  });
}
