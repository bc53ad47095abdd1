// A verb of the front script run from a Node program as a user runs it: for the preview's
// benchmark and its tests, which start `preview` or `edit --preview` and talk to its server.
//
// Imported: const run = await startVerb(['preview', 'wall.lvp', '--port', '0'], { cwd, env });
//           run.child, run.port, run.output.text;  await exitOf(run.child)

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

export const exitOf = (child) => new Promise((resolve) => {
  if (child.exitCode !== null) resolve(child.exitCode);
  else child.once('exit', (code) => resolve(code));
});
