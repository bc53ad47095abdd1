// Raw HTTP/1.1 over a socket, for the preview server's tests: requests exactly as written (no
// client library tidies `/../` or `%2e` away), and the requests the server must refuse.
//
// Imported: const r = await get(port, '/index.html');   // { status, headers, body, ms }
//           socket.write(requestText(port, '/big.bin', { close: false }));
//           await closedByServer(port, socket)

import { promises as fs } from 'node:fs';
import net from 'node:net';
import path from 'node:path';

export function connect(port) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => resolve(socket));
    socket.once('error', reject);
  });
}

// Sends raw request bytes and reads the answer until the server closes the connection.
export async function exchange(port, raw, { timeoutMs = 5000 } = {}) {
  const started = performance.now();
  const socket = await connect(port);
  return new Promise((resolve, reject) => {
    const chunks = [];
    const timer = setTimeout(() => { socket.destroy(); reject(new Error(`no answer to ${JSON.stringify(raw.slice(0, 60))}`)); }, timeoutMs);
    socket.on('data', (d) => chunks.push(d));
    socket.once('error', (e) => { clearTimeout(timer); reject(e); });
    socket.once('close', () => {
      clearTimeout(timer);
      const bytes = Buffer.concat(chunks);
      const split = bytes.indexOf('\r\n\r\n');
      const head = bytes.subarray(0, split < 0 ? bytes.length : split).toString('latin1').split('\r\n');
      const headers = Object.fromEntries(head.slice(1).map((l) => {
        const i = l.indexOf(':');
        return [l.slice(0, i).trim().toLowerCase(), l.slice(i + 1).trim()];
      }));
      const status = Number((head[0].match(/^HTTP\/1\.[01] (\d{3})/) ?? [])[1]);
      resolve({ status, headers, body: split < 0 ? Buffer.alloc(0) : bytes.subarray(split + 4), ms: performance.now() - started });
    });
    socket.write(raw);
  });
}

// A whole request as a browser at http://127.0.0.1:PORT/ sends it; `host` null sends no Host.
export function requestText(port, target, { method = 'GET', host = `127.0.0.1:${port}`, close = true, version = '1.1' } = {}) {
  return `${method} ${target} HTTP/${version}\r\n${host === null ? '' : `Host: ${host}\r\n`}` +
    `${close ? 'Connection: close\r\n' : ''}\r\n`;
}

export const get = (port, target, method = 'GET') => exchange(port, requestText(port, target, { method }));

// Host headers that name the server at PORT, and those it must refuse with 400 (another site's
// name, another port, none at all, or the port left out while it is not 80).
export const OWN_HOSTS = (port) => [`127.0.0.1:${port}`, `localhost:${port}`, `LOCALHOST:${port}`, `LocalHost:${port}`, `[::1]:${port}`];
export const FOREIGN_HOSTS = (port) => [
  `evil.example:${port}`, `127.0.0.1.evil.example:${port}`, `localhost.:${port}`, `127.0.0.2:${port}`, `[::2]:${port}`,
  '127.0.0.1', 'localhost', '[::1]', `127.0.0.1:0${port}`, `127.0.0.1:${port + 1}`, `127.0.0.1:${port}:${port}`,
  `user@127.0.0.1:${port}`, `127.0.0.1:${port} x`, '',
];

// Request targets that try to leave the site folder (or reach a dot file) however they are
// written; each must be 404. `outside` is a folder beside the site, holding secret.txt.
export function escapingTargets(outside) {
  return [
    '/../secret.txt', '/../../../../../../etc/passwd', '/images/../../secret.txt',
    '/%2e%2e/secret.txt', '/%2E%2E/secret.txt', '/.%2e/secret.txt', '/..%2fsecret.txt', '/..%2Fsecret.txt',
    '/%2e%2e%2fsecret.txt', '/..%5csecret.txt', '/..\\secret.txt', '/%c0%ae%c0%ae/secret.txt',
    '/.hidden', '/%2ehidden', '//etc/passwd', '/%2fetc%2fpasswd', '/index.html%00.png', '/%00', '/%zz', '/..', '/.%2e',
    `/${'../'.repeat(3)}${path.relative('/', outside).split(path.sep).map(encodeURIComponent).join('/')}/secret.txt`,
  ];
}

// Targets not in origin form: a 4xx answer, never a file.
export const FOREIGN_TARGETS = ['http://127.0.0.1/../secret.txt', '*'];

export const REFUSED_METHODS = ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS'];

// Whether the server on PORT has closed its end of the client's connection, as the system's table
// of connections tells (Linux's /proc/net/tcp): a client that reads nothing cannot see it, since
// what the system holds for it comes before the end.
export async function closedByServer(port, socket) {
  const hex = (n) => `:${n.toString(16).toUpperCase().padStart(4, '0')}`;
  const table = await fs.readFile('/proc/net/tcp', 'latin1');
  const established = table.split('\n').some((line) => {
    const [, local, remote, state] = line.trim().split(/\s+/);
    return local?.endsWith(hex(port)) && remote?.endsWith(hex(socket.localPort)) && state === '01';
  });
  return !established;
}
