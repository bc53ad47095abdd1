// Debian's Chromium, headless, for the project's scripts and browser tests: found on PATH (or
// named by CHROMIUM), never downloaded, started with a fresh profile of its own.
//
// Imported: const browser = await launchChromium();   (playwright-core's Browser)

import { chromium } from 'playwright-core';
import { findProgram } from './find_program.mjs';

export const findChromium = () => findProgram({ names: ['chromium', 'chromium-browser'], variable: 'CHROMIUM' });

// Playwright gives each launch a fresh user-data-dir of its own and removes it on close. The
// sandbox cannot start as root, so it is left off only there. OPTIONS go to Playwright's launch
// (a program that ends on signals itself sets handleSIGINT and the others to false).
export async function launchChromium(options = {}) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: await findChromium(), args, ...options });
}
