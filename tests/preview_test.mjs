// The live preview from outside: `./lumivane preview FILE --port 0` is started as a user starts
// it, the project file is saved by the host's `new` (as `edit` saves it) or written by hand,
// and a real Chromium tab, raw sockets and the process table tell what happened.
//
//   node --test tests/preview_test.mjs            (the Windows host publishes)
//   LUMIVANE_HOST=--native node --test tests/preview_test.mjs

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../tools/chromium.mjs';
import { FRONT, exitOf, previewFolders, processesNaming, startVerb } from './preview_run.mjs';
import { FOREIGN_TARGETS, REFUSED_METHODS, connect, escapingTargets, get } from './raw_http.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const HOST = process.env.LUMIVANE_HOST ? [process.env.LUMIVANE_HOST] : [];
// Longer than the server's time-outs for waiting connections: the reload stream must outlive it.
const QUIET_SPELL_MS = 6500;
// Long enough for a publish to have happened, had the preview taken a half-written file.
const PUBLISH_WINDOW_MS = 2500;
const UPDATE_LIMIT_MS = 20_000;

let work;      // the caller's folder: the project, its pictures, and tmp/ as the verb's TMPDIR
let preview;   // { child, port, output }
let browser;

function settings(title) {
  return JSON.stringify({ m_strTitle: title, m_arrSlides: ['pics\\sample-1.png', 'pics\\sample-2.png', 'pics\\sample-3.png'] });
}

function host(...args) {
  const r = spawnSync(FRONT, [...HOST, ...args], { cwd: work, encoding: 'utf8', timeout: 60_000 });
  assert.equal(r.status, 0, `${args.join(' ')}: ${r.stdout}${r.stderr}`);
  return r;
}

// Saves the project as the host saves it: written beside, then renamed over the file.
const save = (title, file = 'wall.lvp') => host('new', file, '--from', settings(title));

const tmp = () => path.join(work, 'tmp');
const startPreview = (file = 'wall.lvp') =>
  startVerb([...HOST, 'preview', file, '--port', '0'], { cwd: work, env: { ...process.env, TMPDIR: tmp() } });

async function servedTitle(port) {
  const page = (await get(port, '/')).body.toString();
  return page.match(/data-scroll-speed="3">([^<]*)</)?.[1];
}

before(async () => {
  work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-preview-test-'));
  await fs.mkdir(path.join(work, 'tmp'));
  await fs.mkdir(path.join(work, 'pics'));
  for (const n of [1, 2, 3]) await fs.copyFile(path.join(ROOT, 'samples', `sample-${n}.png`), path.join(work, 'pics', `sample-${n}.png`));
  await fs.writeFile(path.join(work, 'tmp', 'secret.txt'), 'outside the site\n');
  save('First');
  preview = await startPreview();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  if (preview?.child.exitCode === null) {
    preview.child.kill('SIGTERM');
    await new Promise((resolve) => preview.child.once('exit', resolve));
  }
  await fs.rm(work, { recursive: true, force: true });
});

test('a tab on the preview shows each saved title by itself, also after a quiet spell', async () => {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${preview.port}/`);
  assert.match(await page.innerText('body'), /First/);
  await sleep(QUIET_SPELL_MS);
  for (const title of ['Second', 'Third']) {
    const reloaded = page.waitForEvent('load', { timeout: UPDATE_LIMIT_MS });
    save(title);
    await reloaded;
    assert.match(await page.innerText('body'), new RegExp(title), `the tab after saving "${title}"\n${preview.output.text}`);
  }
  await page.screenshot({ path: path.join(work, 'tab.png') });
  await page.close();
});

test('the reload stream is never cut: it stays open past the time-outs and carries the next publish', async () => {
  const socket = await connect(preview.port);
  let received = '';
  socket.on('data', (d) => { received += d; });
  socket.write('GET /.preview/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n');
  try {
    await sleep(QUIET_SPELL_MS);
    assert.equal(socket.closed, false, 'the stream is still open');
    const seen = received.length;
    save('Streamed');
    const started = performance.now();
    // The stream's events, each in a chunk of its own: "data: N" and an empty line.
    while (!/data: \d+\n\n/.test(received.slice(seen)) && performance.now() - started < UPDATE_LIMIT_MS) await sleep(50);
    assert.match(received.slice(seen), /data: \d+\n\n/, 'the publish came through the same stream');
  } finally {
    socket.destroy();
  }
});

test('the preview sends the published page with only its reload script added; publish carries none', async () => {
  const [folder] = await previewFolders(tmp());
  const onDisk = await fs.readFile(path.join(folder, 'index.html'));
  host('publish', 'wall.lvp', 'out');
  const published = await fs.readFile(path.join(work, 'out', 'index.html'));
  assert.deepEqual(published, onDisk, 'the preview publishes what publish does');
  assert.doesNotMatch(published.toString(), /EventSource|\.preview/);
  const served = (await get(preview.port, '/')).body.toString('latin1');
  const script = served.match(/<script>\(function \(\) \{var shown = [^]*?<\/script>/)?.[0];
  assert.ok(script, 'the served page carries the reload script');
  assert.equal(served.replace(script, ''), onDisk.toString('latin1'), 'every other byte as published');
  assert.ok(served.indexOf(script) + script.length === served.lastIndexOf('</body>'), 'just before </body>');
});

test('the preview refuses what demo --serve refuses, links out of its folder too', async () => {
  const [folder] = await previewFolders(tmp());
  await fs.writeFile(path.join(folder, '.hidden'), 'outside the site: a dot file\n');
  await fs.symlink(path.join(work, 'tmp', 'secret.txt'), path.join(folder, 'link.txt'));
  for (const target of [...escapingTargets(path.join(work, 'tmp')), '/link.txt']) {
    const r = await get(preview.port, target);
    assert.equal(r.status, 404, `${target} gave ${r.status}`);
    assert.doesNotMatch(r.body.toString(), /outside the site/, target);
  }
  for (const target of FOREIGN_TARGETS) {
    const r = await get(preview.port, target);
    assert.ok(r.status >= 400 && r.status < 500, `${target} gave ${r.status}`);
  }
  for (const method of REFUSED_METHODS) assert.equal((await get(preview.port, '/', method)).status, 405, method);
});

test('a file written in place in two halves is published only once it is whole', async () => {
  save('Whole', 'next.lvp');
  const bytes = await fs.readFile(path.join(work, 'next.lvp'));
  const before = await servedTitle(preview.port);
  await fs.writeFile(path.join(work, 'wall.lvp'), bytes.subarray(0, bytes.length >> 1));
  await sleep(PUBLISH_WINDOW_MS);
  assert.equal(await servedTitle(preview.port), before, 'the half-written file was not published');
  await fs.appendFile(path.join(work, 'wall.lvp'), bytes.subarray(bytes.length >> 1));
  const started = performance.now();
  while (await servedTitle(preview.port) !== 'Whole' && performance.now() - started < UPDATE_LIMIT_MS) await sleep(100);
  assert.equal(await servedTitle(preview.port), 'Whole', preview.output.text);
});

test('a project that is a symbolic link: a save of the file it points to shows', async () => {
  await fs.mkdir(path.join(work, 'real'));
  save('Linked', path.join('real', 'target.lvp'));
  await fs.symlink(path.join('real', 'target.lvp'), path.join(work, 'link.lvp'));
  const run = await startPreview('link.lvp');
  try {
    assert.equal(await servedTitle(run.port), 'Linked');
    save('Through the link', path.join('real', 'target.lvp'));
    const started = performance.now();
    while (await servedTitle(run.port) !== 'Through the link' && performance.now() - started < UPDATE_LIMIT_MS) await sleep(100);
    assert.equal(await servedTitle(run.port), 'Through the link', run.output.text);
  } finally {
    run.child.kill('SIGTERM');
    await exitOf(run.child);
  }
});

test('stopping the preview (Ctrl+C, a signal), even during a publish, leaves no process and no folder', async () => {
  // Another checkout's preview test, which may run at the same time, names stop.lvp too.
  const elsewhere = spawn('bash', ['-c', 'exec -a "node elsewhere/tools/preview.mjs stop.lvp" sleep 120'], { cwd: os.tmpdir() });
  after(() => elsewhere.kill());
  for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143]]) {
    save('Stopped', 'stop.lvp');
    const run = await startPreview('stop.lvp');
    assert.equal((await previewFolders(tmp())).length, 2, 'its own folder beside the first preview\'s');
    const exited = exitOf(run.child);
    save('Changed', 'stop.lvp');
    await sleep(80);
    run.child.kill(signal);
    assert.equal(await exited, code, `${signal}: ${run.output.text}`);
    assert.equal((await previewFolders(tmp())).length, 1, `${signal}: only the first preview's folder is left`);
    // The stopped preview's own process, its publishes and the host they ran all name stop.lvp;
    // the first preview, still running, has no publish under way.
    assert.deepEqual(await processesNaming([work, 'stop.lvp']), [], `${signal}: processes left`);
  }
});
