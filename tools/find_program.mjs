// A program the project runs but never downloads (a browser, a browser's driver): named by an
// environment variable, or else the first of its names found in a list of folders (PATH's by
// default) that can be run.
//
// Imported: const file = await findProgram({ names: ['chromium'], variable: 'CHROMIUM' });

import { promises as fs, constants as fsc } from 'node:fs';
import path from 'node:path';

const pathFolders = () => (process.env.PATH ?? '').split(path.delimiter).filter(Boolean);

export async function findProgram({ names, variable, folders = pathFolders() }) {
  const candidates = process.env[variable]
    ? [process.env[variable]]
    : folders.flatMap((d) => names.map((n) => path.join(d, n)));
  for (const c of candidates) {
    try {
      await fs.access(c, fsc.X_OK);
      return c;
    } catch { /* next */ }
  }
  throw new Error(`${names.join(' or ')} not found in ${folders.join(path.delimiter)}: install it, or name it with ${variable}`);
}
