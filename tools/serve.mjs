// The preview server for a published site: the files of one folder, read-only, on 127.0.0.1.
// GET and HEAD only (405 for other methods); anything that does not name a file inside the
// folder is 404, and so is a path whose real location, symbolic links followed, lies outside
// it. Files are sent by the npm package `send` on Node's own HTTP server, so every connection
// is independent: a slow or vanished client holds up nobody else, and the connections'
// limits (tools/connection_limits.mjs) keep one client's many sockets from shutting out others.
// For the live preview, the server adds its reload script to the pages it sends
// (tools/live_reload.mjs); the files themselves stay as published.
//
//   node tools/serve.mjs DIR [--port N] [--check]     (default 8080; 0: any free port)
//
// --check reads the call and ends without serving: the front script asks it before it
// publishes DIR, so that a port the server would refuse is refused before anything is written.
//
// Imported: const { url, close } = await serve(dir, port);
//           const { url, close, published } = await serve(dir, port, { live: true });

import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import send from 'send';
import { limitConnections, serverOptions } from './connection_limits.mjs';
import { EVENTS_PATH, liveReload } from './live_reload.mjs';
import { UsageError, exitWithError, parsePort, readCommandLine } from './tool_start.mjs';

export const DEFAULT_PORT = 8080;

function answer(res, status, text) {
  if (res.headersSent) return res.destroy();
  const body = `${text}\n`;
  res.writeHead(status, {
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(body),
    'Cache-Control': 'no-store',
    ...(status === 405 ? { Allow: 'GET, HEAD' } : {}),
  });
  res.end(body);
}

// The path part of a request target in origin form ("/a/b.png?x"), still percent-encoded;
// null for any other form ("*", "http://host/...").
function requestPath(target) {
  if (!target.startsWith('/')) return null;
  return target.split(/[?#]/, 1)[0];
}

// send's own refusals of a path (400 undecodable or NUL, 403 climbing out or a dot file) are
// answered as a missing file, so that nothing tells what lies outside the folder.
function errorStatus(err) {
  const status = err.status ?? err.statusCode ?? 500;
  return status === 400 || status === 403 ? 404 : status;
}

// Goes on with `next` when the real location of `file` (a path inside the folder as `send`
// resolved it) is the folder or lies in it; otherwise the request is refused as a missing file.
function whenInside(realRoot, file, stream, next) {
  fs.realpath(file).then(
    (real) => (real === realRoot || real.startsWith(realRoot + path.sep) ? next() : stream.error(404)),
    () => stream.error(404));
}

// `send` for one request, with every file it would send and every folder it would redirect
// to checked for where it really lies first. With `live`, pages go out with its reload script.
function sendInside(req, pathname, realRoot, live) {
  const stream = send(req, pathname, { root: realRoot, dotfiles: 'ignore', index: ['index.html'], cacheControl: false });
  const sendAsIs = stream.send.bind(stream);
  const sendFile = (file, stat) => (live && path.extname(file) === '.html'
    ? live.page(req, stream.res, file).catch(() => stream.error(404))
    : sendAsIs(file, stat));
  const redirect = stream.redirect.bind(stream);
  stream.send = (file, stat) => whenInside(realRoot, file, stream, () => sendFile(file, stat));
  stream.redirect = (folder) => whenInside(realRoot, folder, stream, () => redirect(folder));
  return stream;
}

function handle(realRoot, live, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') return answer(res, 405, 'method not allowed');
  const pathname = requestPath(req.url);
  if (pathname === null) return answer(res, 404, 'not found');
  if (live && pathname === EVENTS_PATH) return live.events(req, res);
  sendInside(req, pathname, realRoot, live)
    .on('headers', (response) => response.setHeader('Cache-Control', 'no-store'))
    .on('error', (err) => {
      const status = errorStatus(err);
      answer(res, status, status === 404 ? 'not found' : 'error');
    })
    .pipe(res);
}

export async function serve(dir, port = 0, { live = false } = {}) {
  const root = path.resolve(dir);
  const stat = await fs.stat(root).catch(() => null);
  if (!stat?.isDirectory()) throw new UsageError(`${root}: no such folder`);
  const realRoot = await fs.realpath(root);

  const reload = live ? liveReload() : null;
  const server = createServer(serverOptions, (req, res) => handle(realRoot, reload, req, res));
  limitConnections(server);

  await new Promise((resolve, reject) => {
    server.once('error', (err) =>
      reject(err.code === 'EADDRINUSE'
        ? new Error(`port ${port} on 127.0.0.1 is not free; choose another with --port N (0: any)`)
        : err));
    server.listen(port, '127.0.0.1', resolve);
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const close = () =>
    new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    });
  return { url, close, server, root, published: reload?.published };
}

function parseArgs(argv) {
  const unexpected = (argument) => `unexpected argument ${argument}`;
  const { values, positionals } = readCommandLine(argv, { port: { type: 'string', parse: parsePort }, check: { type: 'boolean' } },
    { needsValue: () => '--port needs a number', unknown: unexpected });
  if (positionals.length > 1) throw new UsageError(unexpected(positionals[1]));
  if (positionals.length === 0) throw new UsageError('usage: node tools/serve.mjs DIR [--port N]');
  return { dir: positionals[0], port: values.port ?? DEFAULT_PORT, check: values.check === true };
}

async function main(argv) {
  try {
    const { dir, port, check } = parseArgs(argv);
    if (check) return;
    const { url, root } = await serve(dir, port);
    console.log(`Serving ${root} at ${url}  (Ctrl+C stops)`);
  } catch (err) {
    exitWithError('lumivane', err);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  await main(process.argv.slice(2));
}
