// Running the live preview's verbs from outside, for its tests: the verb started as a user
// starts it (tools/front_run.mjs, which the preview's benchmark uses too), what it left in the
// temporary folder, and the processes still about.
//
// Imported: const run = await startVerb(['preview', 'wall.lvp', '--port', '0'], { cwd, env });
//           run.child, run.port, run.output.text

import { promises as fs } from 'node:fs';
import path from 'node:path';

export { FRONT, exitOf, startVerb } from '../tools/front_run.mjs';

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
