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
import { FOREIGN_HOSTS, FOREIGN_TARGETS, REFUSED_METHODS, connect, escapingTargets, exchange, get, requestText } from './raw_http.mjs';
import { MAX_EVENT_STREAMS } from '../tools/connection_limits.mjs';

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

// Saves the project as the host saves it: written beside, then renamed over the file. The save
// runs to its end before the test goes on (nothing else runs meanwhile), so that a wait for what
// it causes, begun right after it, misses nothing and counts none of the save's own time (the
// host's start under Wine, slow on a busy machine) against UPDATE_LIMIT_MS.
const save = (title, file = 'wall.lvp') => host('new', file, '--from', settings(title));

// Puts BYTES in the place of FILE as the host does, without running the front script.
async function replaceWith(file, bytes) {
  const staged = path.join(work, `.${path.basename(file)}.staged`);
  await fs.writeFile(staged, bytes);
  await fs.rename(staged, path.join(work, file));
}

async function waitFor(check, what, limitMs = UPDATE_LIMIT_MS) {
  const started = performance.now();
  while (!await check() && performance.now() - started < limitMs) await sleep(100);
  assert.ok(await check(), what);
}

// The text of the notice the preview lays over a tab's page; null when there is none.
const noticeOf = (page) => page.evaluate(() => document.querySelector('[data-lumivane-preview]')?.textContent ?? null);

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
    save(title);
    const reloaded = page.waitForEvent('load', { timeout: UPDATE_LIMIT_MS });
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
  socket.write(requestText(preview.port, '/.preview/events', { close: false }));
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
    const [first] = await previewFolders(tmp());
    const run = await startPreview('stop.lvp');
    const folders = await previewFolders(tmp());
    assert.equal(folders.length, 2, 'its own folder beside the first preview\'s');
    const own = folders.find((f) => f !== first);
    const exited = exitOf(run.child);
    save('Changed', 'stop.lvp');
    await sleep(80);
    run.child.kill(signal);
    assert.equal(await exited, code, `${signal}: ${run.output.text}`);
    assert.deepEqual(await previewFolders(tmp()), [first], `${signal}: only the first preview's folder is left`);
    // The stopped preview's own process, its publishing host (Wine's processes for it too) and
    // its sheet all name stop.lvp or its folder; the first preview's host runs on.
    assert.deepEqual(await processesNaming([own, 'stop.lvp']), [], `${signal}: processes left`);
  }
});

test('the preview refuses a Host header that does not name it, on its pages and its stream alike', async () => {
  for (const target of ['/', '/index.html', '/.preview/events']) {
    for (const host of [...FOREIGN_HOSTS(preview.port), null]) {
      const r = await exchange(preview.port, requestText(preview.port, target, { host, version: host === null ? '1.0' : '1.1' }));
      assert.equal(r.status, 400, `${target}, Host ${host}: ${r.status}`);
      assert.doesNotMatch(r.body.toString(), /EventSource|data-scroll|data:/, `${target}, Host ${host}`);
    }
  }
  const r = await exchange(preview.port, requestText(preview.port, '/', { host: `localhost:${preview.port}` }));
  assert.equal(r.status, 200);
});

test('the terminal says what happened: each save published, and the tabs reloaded', async () => {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${preview.port}/`);
  const seen = preview.output.text.length;
  save('Told');
  const reloaded = page.waitForEvent('load', { timeout: UPDATE_LIMIT_MS });
  await reloaded;
  await waitFor(() => /Published wall\.lvp\n[^]*Reloaded 1 tab\n/.test(preview.output.text.slice(seen)),
    `the terminal: ${preview.output.text.slice(seen)}`);
  await page.close();
});

test('a save that cannot be published is told in the tab, which keeps its page; the next good save takes the notice away', async () => {
  save('Before the damage');
  await waitFor(async () => await servedTitle(preview.port) === 'Before the damage', 'the good save is served');
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${preview.port}/`);
  assert.equal(await noticeOf(page), null, 'no notice on a good page');
  const good = await fs.readFile(path.join(work, 'wall.lvp'));
  await replaceWith('wall.lvp', good.subarray(0, good.length - 7));
  await page.waitForSelector('[data-lumivane-preview]', { timeout: UPDATE_LIMIT_MS });
  const notice = await noticeOf(page);
  assert.match(notice, /wall\.lvp could not be published/, notice);
  assert.match(notice, /lumivane: .*wall\.lvp/, 'the host\'s reason');
  assert.match(await page.innerText('body'), /Before the damage/, 'the page published before stays');
  await page.screenshot({ path: path.join(work, 'tab-failed.png') });
  // A page opened now says so too; the published page itself never holds the notice.
  const other = await browser.newPage();
  await other.goto(`http://127.0.0.1:${preview.port}/`);
  await other.waitForSelector('[data-lumivane-preview]', { timeout: UPDATE_LIMIT_MS });
  const [folder] = await previewFolders(tmp());
  assert.doesNotMatch(await fs.readFile(path.join(folder, 'index.html'), 'utf8'), /could not be published|lumivane-preview/);
  save('Mended');
  const reloaded = page.waitForEvent('load', { timeout: UPDATE_LIMIT_MS });
  await reloaded;
  assert.match(await page.innerText('body'), /Mended/);
  assert.equal(await noticeOf(page), null, 'the notice is gone with the next good publish');
  await Promise.all([page.close(), other.close()]);
});

test(`one client holding ${4 * MAX_EVENT_STREAMS} reload streams: a visitor is answered, the oldest streams are closed without "stopped", and a tab whose stream was closed comes back by itself`, async () => {
  const page = await browser.newPage();
  const streamRequests = [];
  page.on('request', (r) => { if (r.url().includes('/.preview/events')) streamRequests.push(r); });
  await page.goto(`http://127.0.0.1:${preview.port}/`);
  await waitFor(() => streamRequests.length === 1, 'the tab opened its stream');
  const flood = await Promise.all(Array.from({ length: 4 * MAX_EVENT_STREAMS }, async () => {
    const socket = await connect(preview.port);
    const stream = { socket, text: '', closed: false };
    socket.on('data', (d) => { stream.text += d; });
    socket.on('close', () => { stream.closed = true; });
    socket.on('error', () => {});
    socket.write(requestText(preview.port, '/.preview/events', { close: false }));
    return stream;
  }));
  try {
    const visitor = await get(preview.port, '/');
    assert.equal(visitor.status, 200, 'a visitor is answered during the flood');
    await waitFor(() => flood.filter((f) => f.closed).length >= 3 * MAX_EVENT_STREAMS,
      `${flood.filter((f) => f.closed).length} streams closed of ${flood.length}`);
    // (A connection closed before its request was answered made room under the cap on
    // connections, which comes first when they all arrive at once: it never was a stream.)
    const streams = flood.filter((stream) => stream.closed && /retry: 500\n/.test(stream.text));
    assert.ok(streams.length > 0, 'streams were closed by the cap on streams');
    for (const f of streams) {
      assert.doesNotMatch(f.text, /event: stopped/, 'closed without the preview\'s "stopped"');
      assert.match(f.text, /retry: 0\n/, 'and told to come back at once');
    }
    // The tab's stream was among the oldest: it came back, said nothing, and still follows saves.
    await waitFor(() => streamRequests.length >= 2, 'the tab opened its stream again');
    assert.equal(await noticeOf(page), null, 'silently');
  } finally {
    flood.forEach((f) => f.socket.destroy());
  }
  save('After the flood');
  const reloaded = page.waitForEvent('load', { timeout: UPDATE_LIMIT_MS });
  await reloaded;
  assert.match(await page.innerText('body'), /After the flood/);
  await page.close();
});

test('while a build holds the set-up lock, a save waits for it, then shows', async () => {
  const before = await servedTitle(preview.port);
  save('Held', 'held.lvp');
  const bytes = await fs.readFile(path.join(work, 'held.lvp'));
  const holder = spawn('flock', ['-x', path.join(ROOT, 'build', 'lock'), 'sh', '-c', 'echo held; read line'], { stdio: ['pipe', 'pipe', 'inherit'] });
  try {
    await new Promise((resolve) => holder.stdout.once('data', resolve));
    await replaceWith('wall.lvp', bytes);
    await sleep(PUBLISH_WINDOW_MS);
    assert.equal(await servedTitle(preview.port), before, 'not published while the lock is held');
  } finally {
    holder.stdin.end('\n');
    await exitOf(holder);
  }
  await waitFor(async () => await servedTitle(preview.port) === 'Held', 'published once the lock was let go');
});

test('a build that replaced the host under a running preview: the next save is published by a host started afresh', async () => {
  const [folder] = await previewFolders(tmp());  // the first preview's, which its publishing host names
  const pids = async () => new Set((await processesNaming([folder])).map((line) => line.split(':')[0]));
  const before = await pids();
  assert.ok(before.size > 0, 'the preview keeps a publishing host');
  // A build writes the host's program anew: another file in its place.
  const program = path.join(ROOT, 'build', HOST.length ? 'native' : 'windows', 'bin', HOST.length ? 'lumivane' : 'lumivane.exe');
  await fs.copyFile(program, `${program}.rebuilt`);
  await fs.chmod(`${program}.rebuilt`, 0o755);
  await fs.rename(`${program}.rebuilt`, program);
  save('After a build');
  await waitFor(async () => await servedTitle(preview.port) === 'After a build', `published after the build: ${preview.output.text}`);
  const after = await pids();
  assert.ok(after.size > 0, 'a publishing host runs again');
  assert.deepEqual([...after].filter((pid) => before.has(pid)), [], 'none of the host\'s processes from before the build');
});

test('the preview follows FILE by its path: its folder removed and made again, its link pointed elsewhere', async () => {
  await fs.mkdir(path.join(work, 'moving'));
  save('In the folder', path.join('moving', 'w.lvp'));
  await fs.mkdir(path.join(work, 'a'));
  await fs.mkdir(path.join(work, 'b'));
  save('Target A', path.join('a', 't.lvp'));
  save('Target B', path.join('b', 't.lvp'));
  await fs.symlink(path.join('a', 't.lvp'), path.join(work, 'pointed.lvp'));
  const inFolder = await startPreview(path.join('moving', 'w.lvp'));
  const pointed = await startPreview('pointed.lvp');
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${inFolder.port}/`);
    await fs.rm(path.join(work, 'moving'), { recursive: true });
    await waitFor(async () => /folder of moving\/w\.lvp is gone/.test(await noticeOf(page) ?? ''),
      'the tab says it cannot follow for now');
    await waitFor(() => /lumivane: the folder of moving\/w\.lvp is gone/.test(inFolder.output.text), `the terminal: ${inFolder.output.text}`);
    await fs.mkdir(path.join(work, 'moving'));
    save('Made again', path.join('moving', 'w.lvp'));
    const back = page.waitForEvent('load', { timeout: UPDATE_LIMIT_MS });
    await back;
    assert.match(await page.innerText('body'), /Made again/);
    save('And saved again', path.join('moving', 'w.lvp'));
    await waitFor(async () => await servedTitle(inFolder.port) === 'And saved again', 'a later save in the folder made again');
    await page.close();

    assert.equal(await servedTitle(pointed.port), 'Target A');
    await fs.rm(path.join(work, 'pointed.lvp'));
    await fs.symlink(path.join('b', 't.lvp'), path.join(work, 'pointed.lvp'));
    await waitFor(async () => await servedTitle(pointed.port) === 'Target B', 'the link pointed elsewhere is followed');
    save('Saved in B', path.join('b', 't.lvp'));
    await waitFor(async () => await servedTitle(pointed.port) === 'Saved in B', 'a save of the new target');
    save('Saved in A', path.join('a', 't.lvp'));
    await sleep(PUBLISH_WINDOW_MS);
    assert.equal(await servedTitle(pointed.port), 'Saved in B', 'the old target is no longer followed');
  } finally {
    for (const run of [inFolder, pointed]) {
      run.child.kill('SIGTERM');
      await exitOf(run.child);
    }
  }
});

test('when the preview ends, an open tab says once that it has stopped, and asks for nothing more', async () => {
  save('Ending', 'ending.lvp');
  const run = await startPreview('ending.lvp');
  const page = await browser.newPage();
  const requests = [];
  await page.goto(`http://127.0.0.1:${run.port}/`);
  page.on('request', (r) => requests.push(r.url()));
  run.child.kill('SIGINT');
  assert.equal(await exitOf(run.child), 130);
  await page.waitForSelector('[data-lumivane-preview]', { timeout: UPDATE_LIMIT_MS });
  assert.match(await noticeOf(page), /The preview has stopped/);
  await sleep(PUBLISH_WINDOW_MS);
  assert.deepEqual(requests, [], 'no request after the preview stopped');
  assert.equal((await page.$$('[data-lumivane-preview]')).length, 1, 'said once');
  await page.screenshot({ path: path.join(work, 'tab-stopped.png') });
  await page.close();
});
