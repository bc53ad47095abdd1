// A verb of the front script run from a Node program as a user runs it: for the preview itself,
// which starts the sheet of `edit --preview`, and for its benchmark and tests, which start
// `preview` or `edit --preview` and talk to its server.
//
// Imported: const run = await startVerb(['preview', 'wall.lvp', '--port', '0'], { cwd, env });
//           run.child, run.port, run.output.text;  await exitOf(run.child)
//           await endGroup(child)   (a run started detached, ended with what it started)

import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const FRONT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'lumivane');

// Resolves once the verb has printed its address; fails if it ends first.
export function startVerb(args, { cwd, env }) {
  const child = spawn(FRONT, args, { cwd, env, stdio: ['ignore', 'pipe', 'pipe'] });
  const output = { text: '' };
  child.stdout.on('data', (d) => { output.text += d; });
  child.stderr.on('data', (d) => { output.text += d; });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', () => {
      const m = output.text.match(/ at http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ child, port: Number(m[1]), output });
    });
    child.once('exit', (code) => reject(new Error(`${args.join(' ')} ended (exit ${code}) before it served:\n${output.text}`)));
  });
}

// The run's exit status, 1 for a run ended by a signal it did not handle; also for one that has
// ended already, whose 'exit' event has gone by.
export const exitOf = (child) => new Promise((resolve) => {
  if (child.exitCode !== null || child.signalCode !== null) resolve(child.exitCode ?? 1);
  else child.once('exit', (code) => resolve(code ?? 1));
});

// How long a run has to end after it is asked to, before it is killed.
export const STOP_GRACE_MS = 3000;

// Ends a process group started detached (the front script, the host, Wine's processes for it).
export async function endGroup(child, grace = STOP_GRACE_MS) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const signal = (name) => { try { process.kill(-child.pid, name); } catch { /* already gone */ } };
  const ended = new Promise((resolve) => child.once('exit', resolve));
  signal('SIGINT');
  const timer = setTimeout(() => signal('SIGKILL'), grace);
  await ended;
  clearTimeout(timer);
  signal('SIGKILL');
}
