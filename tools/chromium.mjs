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

// Chromium for a tool that drives it over its DevTools port (Lighthouse): started here with a
// fresh profile, the port Chromium chose read from its first line of standard error.
//   const { port, close } = await launchChromiumWithPort();
export async function launchChromiumWithPort() {
  const { spawn } = await import('node:child_process');
  const os = await import('node:os');
  const profile = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--remote-debugging-port=0', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const child = spawn(await findChromium(), [...args, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const found = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(text);
      if (found) resolve(Number(found[1]));
    });
    child.on('exit', (code) => reject(new Error(`chromium ended (${code}) before it listened: ${text.slice(0, 300)}`)));
  });
  const close = async () => {
    if (child.exitCode === null) {
      const ended = new Promise((resolve) => child.once('exit', resolve));
      child.kill();
      await ended;
    }
    await fs.rm(profile, { recursive: true, force: true });
  };
  return { port, close };
}
