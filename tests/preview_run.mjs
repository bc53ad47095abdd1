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

// The test's own processes whose command line holds one of the texts (a path in either form, /
// or \). The first text is the test's folder: a process is the test's own when its command line
// names that folder or it works in it, as a verb given a relative name does; the same relative
// name in the command line of another checkout's test, which may run at the same time, does not
// count.
export async function processesNaming(texts) {
  const [own] = texts;
  const forms = texts.flatMap((t) => [t, t.replaceAll('/', '\\')]);
  const found = [];
  for (const pid of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(pid) || Number(pid) === process.pid) continue;
    const cmdline = (await fs.readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '')).replaceAll('\0', ' ');
    if (!forms.some((f) => cmdline.includes(f))) continue;
    const cwd = await fs.readlink(`/proc/${pid}/cwd`).catch(() => '');
    const ours = cmdline.includes(own) || cmdline.includes(own.replaceAll('/', '\\')) ||
      cwd === own || cwd.startsWith(`${own}/`);
    if (ours) found.push(`${pid}: ${cmdline}`);
  }
  return found;
}
