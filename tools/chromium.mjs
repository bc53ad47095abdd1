// Debian's Chromium for the browser tests and benchmarks: found on PATH (or $CHROMIUM), started
// headless by playwright-core with the flags a shared machine wants; never a downloaded browser.
//
// Imported: const browser = await launchChromium();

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

export async function launchChromium() {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: await findChromium(), args });
}
