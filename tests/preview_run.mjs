// Running the live preview's verbs from outside, for its tests: the verb started as a user
// starts it, what it left in the temporary folder, and the processes still about.
//
// Imported: const run = await startVerb(['preview', 'wall.lvp', '--port', '0'], { cwd, env });
//           run.child, run.port, run.output.text

import { spawn } from 'node:child_process';
import { promises as fs } from 'node:fs';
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

// The preview folders in the temporary folder TMP.
export async function previewFolders(tmp) {
  const names = await fs.readdir(tmp);
  return names.filter((n) => n.startsWith('lumivane-preview-')).map((n) => path.join(tmp, n));
}

// Processes whose command line holds one of the texts (a path in either form, / or \).
export async function processesNaming(texts) {
  const forms = texts.flatMap((t) => [t, t.replaceAll('/', '\\')]);
  const found = [];
  for (const pid of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(pid) || Number(pid) === process.pid) continue;
    const cmdline = (await fs.readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '')).replaceAll('\0', ' ');
    if (forms.some((f) => cmdline.includes(f))) found.push(`${pid}: ${cmdline}`);
  }
  return found;
}
