// The published pages in three browser engines: one table of pages, checked in Chromium, Firefox
// and WebKit by the one table of checks of engine_checks.mjs, through an adapter per engine
// (tests/browser/engines/).
//
//   node tests/browser/engines.test.mjs --demo SITE_DIR --horizontal SITE_DIR2 [--angle N]
//        [--horizontal-angle N] [--engines chromium,firefox,webkit] [--shots OUTDIR]
//
// SITE_DIR holds the demo (a vertical wall, --angle degrees, default 25), which is opened in a
// desktop's window (1280 x 800) and in a phone's (390 x 844); SITE_DIR2 a horizontal wall
// (--horizontal-angle, default -15), opened in a desktop's window. Each page is scrolled by the
// arrow keys, as a visitor would, from the top to the step nearest half-way down. Screenshots go
// to --shots (default build/browser-shots) as ENGINE-PAGE-top.png and ENGINE-PAGE-half.png. At
// the end, what each engine measured is printed side by side.

import { describe, test, before, after } from 'node:test';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CHECKS, DESKTOP, ENGINES, PHONE, describeInEngine, measure, range, visit } from './engine_checks.mjs';
import { readCommandLine } from '../../tools/tool_start.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

function parseArgs(argv) {
  const folder = { type: 'string', parse: (text) => path.resolve(text) };
  const angle = { type: 'string', parse: Number };
  const { values, positionals } = readCommandLine(argv, {
    demo: folder, horizontal: folder, angle, 'horizontal-angle': angle,
    engines: { type: 'string', parse: (text) => text.split(',') }, shots: folder,
  });
  if (positionals.length) throw new Error(`unexpected argument ${positionals[0]}`);
  const o = {
    demo: values.demo, horizontal: values.horizontal, angle: values.angle ?? 25, horizontalAngle: values['horizontal-angle'] ?? -15,
    engines: values.engines ?? ENGINES, shots: values.shots ?? path.join(ROOT, 'build', 'browser-shots'),
  };
  if (!o.demo || !o.horizontal) throw new Error('give --demo SITE_DIR and --horizontal SITE_DIR2');
  if (Number.isNaN(o.angle) || Number.isNaN(o.horizontalAngle)) throw new Error('angle is not a number');
  return o;
}

const opts = parseArgs(process.argv.slice(2));
const pages = (engine) => [
  { name: 'demo', site: opts.demo, window: DESKTOP, angle: opts.angle, lines: 'column' },
  { name: 'horizontal', site: opts.horizontal, window: DESKTOP, angle: opts.horizontalAngle, lines: 'row' },
  { name: 'phone', site: opts.demo, window: PHONE, angle: opts.angle, lines: 'column' },
].map((p) => ({ ...p, engine }));

const tmp = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-engines-'));
const visited = [];
after(async () => {
  await fs.rm(tmp, { recursive: true, force: true });
  const rows = visited.map(({ page, version, v }) => {
    const m = measure(v);
    return `# ${`${page.engine} (${version})`.padEnd(36)} ${page.name.padEnd(10)} ` + (m
      ? `scrolled ${m.scrolled.toFixed(1)} px, per unit of speed ${range(m.perSpeed)} px, turned by ${m.angle.toFixed(2)} degrees`
      : `not read (${v.failed?.message})`);
  });
  process.stdout.write(`# What each engine measured\n${rows.join('\n')}\n`);
});

for (const engine of opts.engines) {
  describeInEngine(engine, opts.shots, (browser) => {

    for (const page of pages(engine)) {
      describe(`${page.name} (${path.relative(process.cwd(), page.site) || page.site}, ${page.window.width} x ${page.window.height})`, () => {
        let v;
        before(async () => {
          v = await visit(browser(), page, { shots: opts.shots, folder: path.join(tmp, `${engine}-${page.name}`) });
          visited.push({ page, version: browser().version, v });
        });
        for (const c of CHECKS) test(c.name(page), (t) => c.check(v, page, t));
      });
    }
  });
}
