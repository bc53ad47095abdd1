// The front script's set-up and build lock (build/lock, named by LUMIVANE_BUILD_LOCK), held shared
// by a Node program for the time a piece of work needs the build to stay as it is: while it is
// held no run of the front script sets up or builds, and a build under way is waited for. The
// live preview holds it for each publish, and lets go of it in between, so that a preview open
// for hours keeps nobody from building.
//
// flock(1) takes the lock on a file that one bash keeps open for the program's life and takes or
// gives back on request, a line each way, so that a publish pays no start of a process for it.
// The bash ends with the program's pipe to it, and the lock with it.
//
//   const lock = sharedBuildLock(file);
//   const result = await lock.during(async () => work());
//   lock.close();

import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

const KEEPER = 'exec 9>>"$1" || exit 1; while read -r ask; do if [ "$ask" = hold ]; then flock -s 9; else flock -u 9; fi; echo; done';

export function sharedBuildLock(file) {
  const keeper = spawn('bash', ['-c', KEEPER, 'build_lock', file], { stdio: ['pipe', 'pipe', 'inherit'] });
  keeper.stdin.on('error', () => {});
  const answers = [];
  createInterface({ input: keeper.stdout }).on('line', () => answers.shift()?.());
  keeper.once('exit', () => answers.splice(0).forEach((answered) => answered()));
  const ask = (what) => new Promise((resolve) => {
    if (keeper.exitCode !== null || keeper.signalCode !== null) return resolve();
    answers.push(resolve);
    keeper.stdin.write(`${what}\n`);
  });
  let last = Promise.resolve();
  return {
    // Runs work holding the lock; one piece of work at a time.
    during(work) {
      const turn = last.then(async () => {
        await ask('hold');
        try {
          return await work();
        } finally {
          await ask('release');
        }
      });
      last = turn.catch(() => {});
      return turn;
    },
    close() {
      keeper.stdin.end();
    },
  };
}
