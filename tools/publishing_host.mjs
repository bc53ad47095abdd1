// The live preview's publishing host: one run of the host's `publish FILE FOLDER --again`, kept
// for the whole preview and asked to publish again for every save, so that a save costs one
// publish and not the start of a host (under Wine several times the publish itself).
//
// The host is started through the front script, as a user runs it, which sets up and builds
// first; every later round is asked of the running host directly, holding the set-up and build
// lock shared (tools/build_lock.mjs), so that no build replaces the host under a publish. Should
// a build have replaced the host's files since it started (a run of the front script built in
// between), the host is ended and started afresh through the front script, which takes the round.
// A host that ended by itself is started afresh the same way.
//
// A round's answer is what the host wrote up to the line that ends it ("Published PATH" or
// "Not published"): its standard output and error in one stream, in the order written.
//
//   const host = publishingHost({ front, hostFlag, file, folder, options, lock, env });
//   const { published, messages } = await host.publish();
//   await host.stop();

import { spawn } from 'node:child_process';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { STOP_GRACE_MS, endGroup } from './front_run.mjs';

// What identifies the built host: its program, the module and the layer, as the build left them.
async function builtIdentity(front, hostFlag) {
  const bin = path.join(path.dirname(front), 'build', hostFlag.length ? 'native' : 'windows', 'bin');
  const files = hostFlag.length ? ['lumivane', 'Lumivane.uzex', 'lvafx.so'] : ['lumivane.exe', 'Lumivane.uzex', 'lvafx.dll'];
  const stats = await Promise.all(files.map((f) => fs.stat(path.join(bin, f)).then((s) => `${s.ino}:${s.mtimeMs}`, () => '-')));
  return stats.join(' ');
}

export function publishingHost({ front, hostFlag, file, folder, options, lock, env = process.env }) {
  let child = null;
  let identity = null;
  let lines = [];          // the host's lines not yet read by a round
  let linesEnded = true;   // the host's output has ended
  let waiting = null;      // the round waiting for the next line

  const deliver = (text) => {
    const reader = waiting;
    waiting = null;
    if (reader) reader(text);
    else if (text !== null) lines.push(text);
  };
  const nextLine = () => new Promise((resolve) => {
    if (lines.length) resolve(lines.shift());
    else if (linesEnded) resolve(null);
    else waiting = resolve;
  });
  // The lines of one round, up to the one that ends it, or up to the end of the host's output.
  const readRound = async () => {
    const messages = [];
    for (;;) {
      const line = await nextLine();
      if (line === null) return { published: false, messages, ended: true };
      if (/^Published /.test(line)) return { published: true, messages };
      if (line === 'Not published') return { published: false, messages };
      messages.push(line);
    }
  };

  const start = async () => {
    lines = [];
    linesEnded = false;
    // Standard output and error in one pipe, so that a round's messages come before its end.
    const started = spawn('bash', ['-c', 'exec "$0" "$@" 2>&1', front, ...hostFlag, 'publish', file, folder, ...options, '--again'],
      { stdio: ['pipe', 'pipe', 'inherit'], detached: true, env });
    child = started;
    started.stdin.on('error', () => {});
    started.once('exit', () => { if (child === started) child = null; });
    const output = createInterface({ input: started.stdout });
    output.on('line', (line) => deliver(line.replace(/\r$/, '')));
    output.on('close', () => {
      linesEnded = true;
      deliver(null);
    });
    const round = await readRound();
    identity = await builtIdentity(front, hostFlag);
    return round;
  };

  const stop = async () => {
    const running = child;
    if (!running || running.exitCode !== null || running.signalCode !== null) return;
    // The end of its input ends the host as a verb ends; one that does not is ended.
    const exited = new Promise((resolve) => running.once('exit', () => resolve(true)));
    running.stdin.end();
    const timer = new Promise((resolve) => setTimeout(() => resolve(false), STOP_GRACE_MS).unref());
    if (!await Promise.race([exited, timer])) await endGroup(running);
  };

  return {
    async publish() {
      if (child) {
        const round = await lock.during(async () => {
          if (!child || await builtIdentity(front, hostFlag) !== identity) return null;
          child.stdin.write('\n');
          return readRound();
        });
        if (round && !round.ended) return round;
        await stop();
      }
      return start();
    },
    stop,
    // Ends the host at once, with Wine's processes for it (a stop by a signal).
    kill: () => (child ? endGroup(child) : Promise.resolve()),
  };
}
