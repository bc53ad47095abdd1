// `./lumivane edit FILE --preview` from outside, on a real display: the verb runs through the
// front script as a user runs it, a real Chromium tab shows the preview, and the property sheet
// is worked by real input from another Windows program (lv_sheet_hand.exe), as a person would.
// Run by tests/ui/with_display.sh, which gives the display, the UI tests' Wine prefix and
// LV_UI_ARTIFACTS (screenshots of the sheet and the tab).
//
//   with_display.sh PREFIX ARTIFACTS node tests/ui/edit_preview_test.mjs PATH/lv_sheet_hand.exe

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { appendFileSync, promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchChromium } from '../../tools/chromium.mjs';
import { FRONT, exitOf, previewFolders, processesNaming, startVerb } from '../preview_run.mjs';
import { escapingTargets, get } from '../raw_http.mjs';

const HAND = process.argv[2];
const ARTIFACTS = process.env.LV_UI_ARTIFACTS ?? os.tmpdir();
const SAMPLES = path.resolve(path.dirname(FRONT), 'samples');
// A name no other run on the machine uses, so that the process table can be searched for it.
const FILE = `wall-${process.pid}.lvp`;
const RELOAD_LIMIT_MS = 30_000;

let work;
let env;
let browser;

const tmp = () => path.join(work, 'tmp');

function front(...args) {
  const r = spawnSync(FRONT, args, { cwd: work, env, encoding: 'utf8', timeout: 120_000 });
  assert.equal(r.status, 0, `${args.join(' ')}: ${r.stdout}${r.stderr}`);
  return r.stdout;
}

// The hand's own log of its steps is kept with the screenshots, passed or failed.
function hand(...args) {
  const r = spawnSync('wine', [HAND, ...args], { env, encoding: 'utf8', timeout: 90_000 });
  appendFileSync(path.join(ARTIFACTS, 'sheet_hand.log'), `lv_sheet_hand ${args.join(' ')}: exit ${r.status}\n${r.stdout}${r.stderr}`);
  assert.equal(r.status, 0, `lv_sheet_hand ${args.join(' ')}: ${r.stdout}${r.stderr}`);
}

const titleOf = () => JSON.parse(front('show', FILE)).m_strTitle;

async function waitFor(check, what, limitMs = RELOAD_LIMIT_MS) {
  const started = performance.now();
  while (!check() && performance.now() - started < limitMs) await sleep(100);
  assert.ok(check(), what);
}

async function assertNothingLeft(what) {
  assert.deepEqual(await previewFolders(tmp()), [], `${what}: the temporary folder is removed`);
  assert.deepEqual(await processesNaming([work, FILE]), [], `${what}: no process is left`);
}

before(async () => {
  assert.ok(HAND, 'usage: node tests/ui/edit_preview_test.mjs PATH/lv_sheet_hand.exe');
  work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-edit-preview-'));
  await fs.mkdir(tmp());
  await fs.mkdir(path.join(work, 'pics'));
  for (const n of [1, 2, 3]) await fs.copyFile(path.join(SAMPLES, `sample-${n}.png`), path.join(work, 'pics', `sample-${n}.png`));
  // The verbs use the display's prefix and server (with_display.sh's), not the one of verbs.
  env = { ...process.env, LUMIVANE_WINEPREFIX: process.env.WINEPREFIX, TMPDIR: tmp() };
  front('new', FILE, '--from', JSON.stringify({
    m_strTitle: 'First', m_arrSlides: ['pics\\sample-1.png', 'pics\\sample-2.png', 'pics\\sample-3.png'],
  }));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await fs.rm(work, { recursive: true, force: true });
});

test('each OK that changed the wall is saved and shown in the tab by itself; the sheet opens again until Escape', async () => {
  const run = await startVerb(['edit', FILE, '--preview', '--port', '0'], { cwd: work, env });
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${run.port}/`);
    assert.match(await page.innerText('body'), /First/);

    const reloaded = page.waitForEvent('load', { timeout: RELOAD_LIMIT_MS });
    hand('title', 'Second');
    await reloaded;
    assert.match(await page.innerText('body'), /Second/, run.output.text);
    await page.screenshot({ path: path.join(ARTIFACTS, 'tab_after_ok.png') });
    assert.equal(titleOf(), 'Second', 'the project is saved');
    // The terminal says what happened, in order.
    const name = FILE.replace('.', '\\.');
    await waitFor(() => new RegExp(`Saved ${name}\n[^]*Published ${name}\n[^]*Reloaded 1 tab\n`).test(run.output.text),
      `the terminal: ${run.output.text}`);

    const refused = await get(run.port, escapingTargets(tmp())[0]);
    assert.equal(refused.status, 404, 'the refusals of demo --serve');

    hand('ok');
    await waitFor(() => run.output.text.includes(`No change: ${FILE} left as it was`), `the terminal: ${run.output.text}`);
    hand('wait');  // OK without a change: the sheet opens again
    assert.equal(run.child.exitCode, null);
    hand('escape');
    assert.equal(await exitOf(run.child), 0, run.output.text);
    assert.equal(titleOf(), 'Second');
    await page.close();
  } finally {
    if (run.child.exitCode === null) run.child.kill('SIGTERM');
    await exitOf(run.child);
  }
  await assertNothingLeft('after Escape');
});

test('Ctrl+C while the sheet is open ends the verb and leaves nothing behind', async () => {
  const run = await startVerb(['edit', FILE, '--preview', '--port', '0'], { cwd: work, env });
  hand('wait');
  run.child.kill('SIGINT');
  assert.equal(await exitOf(run.child), 130, run.output.text);
  await assertNothingLeft('after Ctrl+C');
  assert.equal(titleOf(), 'Second', 'the project as it was');
});
