// The preview server from outside: `./lumivane demo OUTDIR --serve --port 0` is started as a
// user starts it, and raw sockets play the clients a browser or a careless script can be.
//
//   node --test tests/serve_test.mjs            (the Windows host publishes)
//   LUMIVANE_HOST=--native node --test tests/serve_test.mjs
//
// Other clients must still be answered within ANSWER_LIMIT_MS while one client misbehaves:
// a generous bound, far above a normal answer (a few milliseconds) and above what a machine with
// every processor busy takes, yet half the server's request time-out, the least a server that
// answers others only once a misbehaving client's time is up takes.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { promises as fs } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import {
  FOREIGN_HOSTS, FOREIGN_TARGETS, OWN_HOSTS, REFUSED_METHODS, closedByServer, connect as connectTo, escapingTargets,
  exchange as exchangeWith, get as getFrom, requestText,
} from './raw_http.mjs';
import { MAX_CONNECTIONS, REQUEST_TIMEOUT_MS } from '../tools/connection_limits.mjs';
import { namesThisServer } from '../tools/serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const FRONT = path.join(ROOT, 'lumivane');
const HOST = process.env.LUMIVANE_HOST ? [process.env.LUMIVANE_HOST] : [];
const ANSWER_LIMIT_MS = REQUEST_TIMEOUT_MS / 2;
const BIG_FILE_BYTES = 48 * 1024 * 1024;
// "A few seconds": the longest a half-sent request or an idle connection may hold its socket.
const FEW_SECONDS_MS = 8000;
// One client's flood of connections, and the file descriptors the server under test may have:
// without a cap of its own a server runs out of them and resets every new connection.
const FLOOD_CONNECTIONS = 600;
const SERVER_FD_LIMIT = 256;

let work;     // temporary folder: secret.txt beside the site folder site/
let site;
let server;   // the ./lumivane process
let port;
let limited;  // the same server on the same site, started with SERVER_FD_LIMIT file descriptors
let limitedPort;

function waitForAddress(child) {
  return new Promise((resolve, reject) => {
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/ at http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve(Number(m[1]));
    });
    child.stderr.on('data', (d) => { err += d; });
    child.once('exit', (code) => reject(new Error(`the server ended (exit ${code}) before it served:\n${out}${err}`)));
  });
}

before(async () => {
  work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-serve-'));
  site = path.join(work, 'site');
  await fs.writeFile(path.join(work, 'secret.txt'), 'outside the site\n');
  server = spawn(FRONT, [...HOST, 'demo', site, '--serve', '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  port = await waitForAddress(server);
  limited = spawn('bash', ['-c', `ulimit -n ${SERVER_FD_LIMIT} && exec node "$0" "$1" --port 0`, path.join(ROOT, 'tools', 'serve.mjs'), site],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  limitedPort = await waitForAddress(limited);
  await fs.writeFile(path.join(site, 'big.bin'), Buffer.alloc(BIG_FILE_BYTES, 7));
  await fs.writeFile(path.join(site, '.hidden'), 'outside the site: a dot file\n');
  await fs.mkdir(path.join(work, 'elsewhere'));
  await fs.writeFile(path.join(work, 'elsewhere', 'index.html'), 'outside the site: a page\n');
  await fs.symlink(path.join(work, 'secret.txt'), path.join(site, 'link.txt'));
  await fs.symlink('../../secret.txt', path.join(site, 'images', 'relative-link.txt'));
  await fs.symlink(path.join(work, 'elsewhere'), path.join(site, 'linked-folder'));
  await fs.symlink(path.join(work, 'elsewhere', 'index.html'), path.join(site, 'images', 'index.html'));
  await fs.copyFile(path.join(site, 'index.html'), path.join(site, 'inside.html'));
  await fs.symlink('inside.html', path.join(site, 'link-inside.html'));
});

after(async () => {
  for (const child of [server, limited]) {
    if (child && child.exitCode === null) {
      child.kill('SIGTERM');
      await new Promise((resolve) => child.once('exit', resolve));
    }
  }
  await fs.rm(work, { recursive: true, force: true });
});

const connect = (to = port) => connectTo(to);
const exchange = (raw, { to = port, ...options } = {}) => exchangeWith(to, raw, options);
const get = (target, method = 'GET', to = port) => getFrom(to, target, method);

async function assertOthersAnswered(what, to = port) {
  for (const target of ['/', '/js/locomotive-scroll.min.js']) {
    const r = await get(target, 'GET', to);
    assert.equal(r.status, 200, `${target} while ${what}`);
    assert.ok(r.ms < ANSWER_LIMIT_MS, `${target} took ${Math.round(r.ms)} ms while ${what}`);
  }
}

// Asks for the big file, takes a little of it, then goes away as `leave` says.
async function leaveMidDownload(leave) {
  const socket = await connect();
  socket.write(requestText(port, '/big.bin', { close: false }));
  await new Promise((resolve) => socket.once('data', resolve));
  leave(socket);
}

test('the page and its files are served', async () => {
  const page = await get('/');
  assert.equal(page.status, 200);
  assert.match(page.headers['content-type'], /^text\/html/);
  assert.match(page.body.toString(), /data-scroll-container/);
  const onDisk = await fs.readFile(path.join(site, 'js', 'locomotive-scroll.min.js'));
  const script = await get('/js/locomotive-scroll.min.js');
  assert.equal(script.status, 200);
  assert.deepEqual(script.body, onDisk);
});

test('HEAD gives the headers of GET and no body', async () => {
  const head = await get('/index.html', 'HEAD');
  const whole = await get('/index.html');
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String(whole.body.length));
  assert.equal(head.body.length, 0);
});

test('other methods are refused with 405', async () => {
  for (const method of REFUSED_METHODS) {
    const r = await get('/index.html', method);
    assert.equal(r.status, 405, method);
    assert.match(r.headers.allow ?? '', /GET/, method);
  }
});

test('nothing outside the site folder is served: every traversal form is 404', async () => {
  for (const target of escapingTargets(work)) {
    const r = await get(target);
    assert.equal(r.status, 404, `${target} gave ${r.status}`);
    assert.doesNotMatch(r.body.toString(), /outside the site|root:/, target);
  }
  for (const target of FOREIGN_TARGETS) {
    const r = await get(target);
    assert.ok(r.status >= 400 && r.status < 500, `${target} gave ${r.status}`);
    assert.doesNotMatch(r.body.toString(), /outside the site/, target);
  }
});

test('symbolic links that lead out of the site folder are 404, as traversal is', async () => {
  for (const target of ['/link.txt', '/images/relative-link.txt', '/linked-folder', '/linked-folder/',
    '/linked-folder/index.html', '/images/', '/images/index.html']) {
    for (const method of ['GET', 'HEAD']) {
      const r = await get(target, method);
      assert.equal(r.status, 404, `${method} ${target} gave ${r.status}`);
      assert.equal(r.headers.location, undefined, `${method} ${target} was sent on to ${r.headers.location}`);
      assert.doesNotMatch(r.body.toString(), /outside the site/, target);
    }
  }
  const inside = await get('/link-inside.html');
  assert.equal(inside.status, 200, 'a link to a file inside the folder is served');
  assert.deepEqual(inside.body, await fs.readFile(path.join(site, 'index.html')));
});

test('a request whose lines end with LF alone is answered at once, as a bad request', async () => {
  // Node's parser takes CR LF only; what matters is that the client hears so, and promptly.
  const r = await exchange(requestText(port, '/index.html').replaceAll('\r\n', '\n'));
  assert.equal(r.status, 400);
  assert.ok(r.ms < ANSWER_LIMIT_MS, `the answer took ${Math.round(r.ms)} ms`);
});

test('clients that go away in the middle of a download stop nothing', async () => {
  const ways = { 'closes normally': (s) => s.end(), 'resets': (s) => s.resetAndDestroy(), 'closes at once': (s) => s.destroy() };
  for (const [way, leave] of Object.entries(ways)) {
    for (let round = 0; round < 3; round++) await leaveMidDownload(leave);
    await sleep(100);
    assert.equal(server.exitCode, null, `the server ended after clients that ${way}`);
    await assertOthersAnswered(`clients ${way}`);
  }
});

test('a client that sends a byte every 1.5 s holds up nobody', async () => {
  const slow = await connect();
  slow.on('error', () => {});
  const request = 'GET / HTTP/1.1\r\n';
  const dripping = (async () => {
    for (const byte of request.slice(0, 4)) {
      if (slow.destroyed) return;
      slow.write(byte);
      await sleep(1500);
    }
  })();
  await sleep(200);
  await assertOthersAnswered('a client drips its request');
  await sleep(1600);
  await assertOthersAnswered('a client drips its request');
  slow.destroy();
  await dripping;
});

test('a client that asks for a big file and never reads holds up nobody', async () => {
  const stuck = [];
  for (let i = 0; i < 3; i++) {
    const s = await connect();
    s.pause();
    s.write(requestText(port, '/big.bin', { close: false }));
    stuck.push(s);
  }
  await sleep(300);
  await assertOthersAnswered('clients never read a big file');
  stuck.forEach((s) => s.destroy());
});

test('idle connections delay no request', async () => {
  const idle = await Promise.all(Array.from({ length: 5 }, connect));
  await assertOthersAnswered('five connections are idle');
  idle.forEach((s) => s.destroy());
});

// Connections that each send `raw` and wait; `closed` counts those the server has closed.
function holdConnections(count, raw, to) {
  let landed = 0;
  const sockets = Array.from({ length: count }, () => {
    const s = net.connect(to, '127.0.0.1');
    s.on('error', () => {});
    s.on('data', () => {});
    s.write(raw, () => { landed += 1; });
    return s;
  });
  return {
    sockets,
    // Those whose bytes went out, or whose socket closed before they could.
    landed: () => landed,
    closed: () => sockets.filter((s) => s.closed).length,
    destroy: () => sockets.forEach((s) => s.destroy()),
  };
}

async function waitUntil(check, limitMs) {
  const started = performance.now();
  while (!check() && performance.now() - started < limitMs) await sleep(100);
  return check();
}

// A download of big.bin whose client takes only what it is asked to: after the first bytes it
// reads nothing until `readSome(n)` (at least n more bytes, then nothing again); `finish` reads
// the rest and gives the bytes of the body received and the body's announced length.
async function download(to) {
  const socket = await connect(to);
  const chunks = [];
  let received = 0;
  let wanted = 0;
  let reached = null;
  socket.on('data', (d) => {
    chunks.push(d);
    received += d.length;
    if (received >= wanted && reached) {
      socket.pause();
      reached();
      reached = null;
    }
  });
  socket.write(requestText(to, '/big.bin'));
  await new Promise((resolve) => socket.once('data', resolve));
  socket.pause();
  const readSome = (bytes) => new Promise((resolve) => {
    wanted = received + bytes;
    reached = resolve;
    socket.resume();
  });
  const finish = () => new Promise((resolve) => {
    reached = null;
    wanted = Infinity;
    socket.once('close', () => {
      const bytes = Buffer.concat(chunks);
      const split = bytes.indexOf('\r\n\r\n');
      const length = Number(bytes.subarray(0, split).toString('latin1').match(/content-length: (\d+)/i)?.[1]);
      resolve({ received: bytes.length - split - 4, length });
    });
    socket.resume();
  });
  return { socket, readSome, finish, received: () => received };
}

test('one client holding 600 half-sent requests: others are answered, and the 600 are closed within seconds', async () => {
  const flood = holdConnections(FLOOD_CONNECTIONS, `GET / HTTP/1.1\r\nHost: 127.0.0.1:${limitedPort}\r\n`, limitedPort);
  try {
    assert.ok(await waitUntil(() => flood.landed() === FLOOD_CONNECTIONS, FEW_SECONDS_MS), 'the flood is connected');
    await assertOthersAnswered(`${FLOOD_CONNECTIONS} requests are half-sent`, limitedPort);
    assert.ok(await waitUntil(() => flood.closed() === FLOOD_CONNECTIONS, FEW_SECONDS_MS),
      `${flood.closed()} of ${FLOOD_CONNECTIONS} half-sent requests closed after ${FEW_SECONDS_MS} ms`);
    assert.equal(limited.exitCode, null, 'the server still runs');
  } finally {
    flood.destroy();
  }
});

test('connections that say nothing, and idle keep-alive ones, are closed within seconds', async () => {
  const silent = holdConnections(3, '', limitedPort);
  const idle = holdConnections(3, requestText(limitedPort, '/index.html', { close: false }), limitedPort);
  try {
    assert.ok(await waitUntil(() => silent.closed() + idle.closed() === 6, FEW_SECONDS_MS),
      `${silent.closed()} silent and ${idle.closed()} idle of 3 each closed after ${FEW_SECONDS_MS} ms`);
  } finally {
    silent.destroy();
    idle.destroy();
  }
});

test('a download whose client keeps reading is never cut: not by reading slowly past the time-outs, nor by a flood of connections', async () => {
  const reading = await download(limitedPort);
  const flood = holdConnections(FLOOD_CONNECTIONS, `GET / HTTP/1.1\r\nHost: 127.0.0.1:${limitedPort}\r\n`, limitedPort);
  try {
    assert.ok(await waitUntil(() => flood.landed() === FLOOD_CONNECTIONS, FEW_SECONDS_MS), 'the flood is connected');
    await assertOthersAnswered('a download is read slowly and a flood of connections is open', limitedPort);
    // A little every two seconds, for more than twice the time-out.
    const until = performance.now() + 2.5 * FEW_SECONDS_MS;
    while (performance.now() < until) {
      await reading.readSome(256 * 1024);
      await sleep(2000);
    }
    assert.equal(reading.socket.closed, false, 'the download is still open');
    const { received, length } = await reading.finish();
    assert.equal(length, BIG_FILE_BYTES);
    assert.equal(received, BIG_FILE_BYTES, 'the whole file arrived');
  } finally {
    flood.destroy();
    reading.socket.destroy();
  }
});

// A client that takes nothing for the time-out is closed; paused, it cannot see that (what the
// system holds for it comes first), so the system's table of connections is watched for the
// server's end to close, and the client then reads again and must find its file cut short.
const CLOSED_LIMIT_MS = 4 * FEW_SECONDS_MS;

async function waitUntilClosedByServer(to, downloads) {
  const started = performance.now();
  const open = async () => (await Promise.all(downloads.map((d) => closedByServer(to, d.socket)))).filter((closed) => !closed).length;
  while (await open() > 0 && performance.now() - started < CLOSED_LIMIT_MS) await sleep(200);
  return open();
}

test('a download whose client takes nothing for the time-out is closed', async () => {
  const stalled = await download(limitedPort);
  try {
    assert.equal(await waitUntilClosedByServer(limitedPort, [stalled]), 0, `still open after ${CLOSED_LIMIT_MS} ms`);
    const { received, length } = await stalled.finish();
    assert.equal(length, BIG_FILE_BYTES);
    assert.ok(received < BIG_FILE_BYTES, 'it was closed before its file was sent whole');
    await assertOthersAnswered('a download was stalled', limitedPort);
  } finally {
    stalled.socket.destroy();
  }
});

// Each download holds a socket and its open file: on the server with the usual limit of files.
test(`one client holding ${MAX_CONNECTIONS} downloads it never reads: a visitor is answered, and they are closed within seconds`, async () => {
  const stalled = await Promise.all(Array.from({ length: MAX_CONNECTIONS }, () => download(port)));
  try {
    // Every one of them has had its first bytes: the server is answering all of them.
    await assertOthersAnswered(`${MAX_CONNECTIONS} downloads are not read`, port);
    const open = await waitUntilClosedByServer(port, stalled);
    assert.equal(open, 0, `${open} of ${MAX_CONNECTIONS} unread downloads still open after ${CLOSED_LIMIT_MS} ms`);
    await assertOthersAnswered(`${MAX_CONNECTIONS} downloads were closed`, port);
    const results = await Promise.all(stalled.map((d) => d.finish()));
    const whole = results.filter(({ received }) => received === BIG_FILE_BYTES).length;
    assert.equal(whole, 0, `${whole} of ${MAX_CONNECTIONS} unread downloads were sent whole`);
    assert.equal(server.exitCode, null, 'the server still runs');
  } finally {
    stalled.forEach((d) => d.socket.destroy());
  }
});

test('the Host header must name the server: other names, other ports and none are refused with 400', async () => {
  for (const host of OWN_HOSTS(port)) {
    const r = await exchange(requestText(port, '/', { host }));
    assert.equal(r.status, 200, `Host: ${host}`);
  }
  const refused = [
    ...FOREIGN_HOSTS(port).map((host) => [`Host: ${host}`, requestText(port, '/', { host })]),
    ['no Host, HTTP/1.0', requestText(port, '/', { host: null, version: '1.0' })],
    ['no Host, HTTP/1.1', requestText(port, '/', { host: null })],
  ];
  for (const [what, raw] of refused) {
    for (const target of ['/', '/index.html', '/js/locomotive-scroll.min.js', '/no-such-file']) {
      const r = await exchange(raw.replace(' / ', ` ${target} `));
      assert.equal(r.status, 400, `${what}, ${target}: ${r.status}`);
      assert.doesNotMatch(r.body.toString(), /data-scroll|locomotive/i, `${what}, ${target}: nothing of the site`);
      assert.equal(r.body.toString().trim().split('\n').length, 1, `${what}: one line`);
    }
  }
  const r = await exchange(requestText(port, '/', { host: 'evil.example' }));
  assert.match(r.body.toString(), new RegExp(`^bad request: the Host header must name this server \\(127\\.0\\.0\\.1:${port}, `));
});

test('a Host without a port is this server only on port 80', () => {
  const cases = [
    // [Host, port, named]
    ['127.0.0.1', 80, true], ['LOCALHOST', 80, true], ['[::1]', 80, true], ['127.0.0.1:80', 80, true],
    ['127.0.0.1', 8080, false], ['localhost:8080', 8080, true], ['localhost:80', 8080, false],
    ['127.0.0.1:080', 80, false], [undefined, 80, false], ['', 80, false],
  ];
  for (const [host, onPort, named] of cases) assert.equal(namesThisServer(host, onPort), named, `${host} on ${onPort}`);
});

test('ports out of range or not numbers are refused before anything is published or served', async () => {
  for (const bad of ['70000', '65536', '-1', 'abc', '80.5', '0x50', '', ' 80', '1e3']) {
    const r = spawnSync(FRONT, [...HOST, 'demo', path.join(work, 'unused'), '--serve', '--port', bad], { encoding: 'utf8', timeout: 30_000 });
    assert.equal(r.status, 2, `--port "${bad}": exit ${r.status}, ${r.stdout}${r.stderr}`);
    assert.ok(r.stderr.split('\n').includes(`lumivane: --port: "${bad}" is not a port number (0 to 65535; 0 takes any free port)`),
      `--port "${bad}": ${r.stderr}`);
    assert.equal(r.stdout, '', `--port "${bad}"`);
    assert.equal(await fs.stat(path.join(work, 'unused')).catch(() => null), null, `--port "${bad}": the demo was published`);
  }
  const missing = spawnSync(FRONT, [...HOST, 'demo', path.join(work, 'unused'), '--serve', '--port'], { encoding: 'utf8', timeout: 30_000 });
  assert.equal(missing.status, 2, `--port without a value: ${missing.stderr}`);
});

test('a port already taken is a clear error', () => {
  const r = spawnSync(FRONT, [...HOST, 'demo', path.join(work, 'again'), '--serve', '--port', String(port)], { encoding: 'utf8', timeout: 30_000 });
  assert.notEqual(r.status, 0);
  assert.match(r.stderr, new RegExp(`port ${port} .*not free`));
});
