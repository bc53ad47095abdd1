// The live preview of a project: its wall published into a private temporary folder and served
// on 127.0.0.1 by the preview server (tools/serve.mjs, the same server and refusals as
// `demo --serve`), published again whenever the project file changes on disk, and every open
// page reloaded after it. With --edit, the property sheet runs beside it (the host's `edit`,
// opened again after each OK until Cancel), and the sheet's saves are what change the file.
//
//   node tools/preview.mjs [--native] [--edit] FILE [--port N] [--site S] [--breakpoint N] [OPTION VALUE]...
//
// The front script runs it for `./lumivane preview FILE` and `./lumivane edit FILE --preview`.
// Other options (--height, --jquery, --folders, --root, --shared) go to every publish and to
// the sheet. The host runs through the front script, as a user runs it. Stopping (Ctrl+C, a
// signal, Cancel in the sheet) ends the host's processes and removes the temporary folder.

import { spawn } from 'node:child_process';
import { promises as fs, watch } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { DEFAULT_PORT, serve } from './serve.mjs';
import { UsageError, exitWithError, onStopSignals, parsePort, readCommandLine } from './tool_start.mjs';

const FRONT = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'lumivane');
// Changes to the file closer together than this are published once, after the last.
const SETTLE_MS = 40;
// How long the host's processes have to end after they are asked to, before they are killed.
const STOP_GRACE_MS = 3000;

function parseArgs(argv) {
  const { values, positionals, order, passedOn } = readCommandLine(argv, {
    native: { type: 'boolean' }, edit: { type: 'boolean' },
    port: { type: 'string', parse: parsePort }, site: { type: 'string' }, breakpoint: { type: 'string' },
  }, { unknown: (argument) => `unexpected argument ${argument}`, passOn: true });
  const editOnly = order.filter(({ name }) => name === 'site' || name === 'breakpoint');
  if (editOnly.length && !values.edit) throw new UsageError(`--${editOnly[0].name} goes with edit --preview`);
  if (positionals.length > 1) throw new UsageError(`unexpected argument ${positionals[1]}`);
  if (positionals.length === 0) {
    throw new UsageError('usage: ./lumivane preview FILE [--port N]  or  ./lumivane edit FILE --preview [--port N] [--site S] [--breakpoint N]');
  }
  return {
    host: values.native ? ['--native'] : [],
    edit: values.edit === true,
    file: positionals[0],
    port: values.port ?? DEFAULT_PORT,
    editOnly: editOnly.flatMap(({ name, value }) => [`--${name}`, value]),
    shared: passedOn,
  };
}

// A run of the front script in a process group of its own, so that it and the host it starts
// (Wine's processes too) can be ended together.
function runFront(args, stdio) {
  return spawn(FRONT, args, { stdio, detached: true });
}

function ended(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve(child.exitCode ?? 1);
    else child.once('exit', (code) => resolve(code ?? 1));
  });
}

async function endGroup(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const signal = (name) => { try { process.kill(-child.pid, name); } catch { /* already gone */ } };
  signal('SIGINT');
  const timer = setTimeout(() => signal('SIGKILL'), STOP_GRACE_MS);
  await ended(child);
  clearTimeout(timer);
  signal('SIGKILL');
}

// The identity of the published page: the host replaces index.html whole on every publish.
async function pageIdentity(folder) {
  const stat = await fs.stat(path.join(folder, 'index.html')).catch(() => null);
  return stat ? `${stat.ino}:${stat.mtimeMs}` : null;
}

// Publishes FILE into the folder; whether a new page is there. The host's errors are shown
// (a damaged or half-written file is refused, and the last page stays).
async function publishInto(options, folder, running) {
  const before = await pageIdentity(folder);
  const child = runFront([...options.host, 'publish', options.file, folder, ...options.shared], ['ignore', 'ignore', 'pipe']);
  running.add(child);
  let errors = '';
  child.stderr.on('data', (d) => { errors += d; });
  await ended(child);
  running.delete(child);
  if (errors) process.stderr.write(errors);
  const after = await pageIdentity(folder);
  return after !== null && after !== before;
}

// Calls `republish` once the file has stayed still for SETTLE_MS after a change, never two at
// once: a change during a publish is published after it. The folder watched is the one the
// file really lies in (a project that is a symbolic link is saved where it points), as files
// are replaced by a rename inside their folder.
function watchFile(file, republish) {
  const name = path.basename(file);
  let timer = null;
  let busy = false;
  let again = false;
  const run = async () => {
    if (busy) { again = true; return; }
    busy = true;
    do {
      again = false;
      await republish();
    } while (again);
    busy = false;
  };
  const watcher = watch(path.dirname(file), (event, changed) => {
    if (changed !== name) return;
    clearTimeout(timer);
    timer = setTimeout(run, SETTLE_MS);
  });
  return () => { clearTimeout(timer); watcher.close(); };
}

async function main(argv) {
  const options = parseArgs(argv);
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-preview-'));
  const running = new Set();
  let stopWatching = () => {};
  let server = null;
  let stopping = null;
  const stop = (code) => {
    stopping ??= (async () => {
      stopWatching();
      await Promise.all([...running].map(endGroup));
      await server?.close();
      await fs.rm(folder, { recursive: true, force: true });
      process.exit(code);
    })();
    return stopping;
  };
  onStopSignals(stop);

  try {
    if (!await publishInto(options, folder, running)) {
      console.error(`lumivane: ${options.file} could not be published for the preview`);
      return stop(1);
    }
    server = await serve(folder, options.port, { live: true });
  } catch (err) {
    console.error(`lumivane: ${err.message}`);
    return stop(err instanceof UsageError ? 2 : 1);
  }
  const real = await fs.realpath(options.file).catch(() => path.resolve(options.file));
  stopWatching = watchFile(real, async () => {
    if (await publishInto(options, folder, running)) {
      server.published();
      console.log('Preview updated');
    }
  });
  console.log(`Previewing ${options.file} at ${server.url}  (${options.edit ? 'Cancel in the sheet' : 'Ctrl+C'} stops)`);
  if (!options.edit) return;

  const sheet = runFront([...options.host, 'edit', options.file, '--again', ...options.editOnly, ...options.shared], ['ignore', 'inherit', 'inherit']);
  running.add(sheet);
  const code = await ended(sheet);
  running.delete(sheet);
  return stop(code);
}

try {
  await main(process.argv.slice(2));
} catch (err) {
  exitWithError('lumivane', err);
}
