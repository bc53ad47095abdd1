// A private X display for a browser that cannot run without one (WebKitGTK's): Xvfb on a free
// display number, which Xvfb picks itself and writes to the descriptor given with -displayfd, as
// tests/ui/with_display.sh does for the Windows programs. It is stopped by the process id
// started here.
//
// Imported: const { display, stop } = await startPrivateDisplay();   (display: ":N")

import { spawn } from 'node:child_process';

const START_MS = 20000;

export function startPrivateDisplay({ width = 1280, height = 1024 } = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let log = '';
  xvfb.stderr.on('data', (b) => { log = (log + b).slice(-4000); });
  const exited = new Promise((resolve) => xvfb.once('exit', resolve));
  const stop = async () => {
    if (xvfb.exitCode === null && xvfb.signalCode === null) xvfb.kill();
    await exited;
  };
  return new Promise((resolve, reject) => {
    let number = '';
    let settled = false;
    const fail = (why) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      stop().then(() => reject(new Error(`Xvfb did not start: ${why}${log ? `\n${log}` : ''}`)));
    };
    const ended = (code, signal) => fail(`it ended (${signal ?? `exit code ${code}`})`);
    const timer = setTimeout(() => fail(`no display number within ${START_MS / 1000} s`), START_MS);
    xvfb.once('error', (e) => fail(e.message));
    xvfb.once('exit', ended);
    xvfb.stdio[3].on('data', (b) => {
      number += b;
      if (settled || !number.includes('\n')) return;
      settled = true;
      clearTimeout(timer);
      xvfb.off('exit', ended);
      resolve({ display: `:${number.trim()}`, stop });
    });
  });
}
