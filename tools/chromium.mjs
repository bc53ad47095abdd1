// Debian's Chromium, headless, for the project's scripts and browser tests: found on PATH (or
// named by CHROMIUM), never downloaded, started with a fresh profile of its own.
//
// Imported: const browser = await launchChromium();   (playwright-core's Browser)

import { promises as fs, constants as fsc } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

export async function findChromium() {
  const candidates = process.env.CHROMIUM
    ? [process.env.CHROMIUM]
    : (process.env.PATH ?? '').split(path.delimiter).filter(Boolean)
        .flatMap((d) => ['chromium', 'chromium-browser'].map((n) => path.join(d, n)));
  for (const c of candidates) {
    try {
      await fs.access(c, fsc.X_OK);
      return c;
    } catch { /* next */ }
  }
  throw new Error('chromium not found: put it on PATH or set CHROMIUM');
}

// Playwright gives each launch a fresh user-data-dir of its own and removes it on close. The
// sandbox cannot start as root, so it is left off only there. OPTIONS go to Playwright's launch
// (a program that ends on signals itself sets handleSIGINT and the others to false).
export async function launchChromium(options = {}) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: await findChromium(), args, ...options });
}
