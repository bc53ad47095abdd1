// The live preview of a project: its wall published into a private temporary folder and served
// on 127.0.0.1 by the preview server (tools/serve.mjs, the same server and refusals as
// `demo --serve`), published again whenever the project file changes on disk, and every open
// page reloaded after it. With --edit, the property sheet runs beside it (the host's `edit`,
// opened again after each OK until Cancel), and the sheet's saves are what change the file.
//
//   node tools/preview.mjs [--native] [--edit] FILE [--port N] [--site S] [--breakpoint N] [OPTION VALUE]...
//
// The front script runs it for `./lumivane preview FILE` and `./lumivane edit FILE --preview`.
// Other options (--height, --jquery, --folders, --root, --shared) go to every publish and to
// the sheet. The host runs through the front script, as a user runs it, which sets up and builds
// once as the preview starts: the sheet, and one publishing host that the preview keeps and asks
// to publish again for every save (tools/publishing_host.mjs). FILE is followed by its path
// (tools/file_follower.mjs). The terminal says what happened: each save published ("Published"),
// the tabs that reloaded, a save that could not be published with the host's reason, which the
// open tabs show too until the next good publish. Stopping (Ctrl+C, a signal, Cancel in the sheet)
// tells the open tabs that the preview has stopped, ends the host's processes and removes the
// temporary folder.

import { spawn } from 'node:child_process';
import { promises as fs } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { sharedBuildLock } from './build_lock.mjs';
import { followFile } from './file_follower.mjs';
import { FRONT, endGroup, exitOf } from './front_run.mjs';
import { publishingHost } from './publishing_host.mjs';
import { DEFAULT_PORT, serve } from './serve.mjs';
import { UsageError, exitWithError, onStopSignals, parsePort, readCommandLine } from './tool_start.mjs';

const BUILD_LOCK = process.env.LUMIVANE_BUILD_LOCK ?? path.join(path.dirname(FRONT), 'build', 'lock');

function parseArgs(argv) {
  const { values, positionals, order, passedOn } = readCommandLine(argv, {
    native: { type: 'boolean' }, edit: { type: 'boolean' },
    port: { type: 'string', parse: parsePort }, site: { type: 'string' }, breakpoint: { type: 'string' },
  }, { unknown: (argument) => `unexpected argument ${argument}`, passOn: true });
  const editOnly = order.filter(({ name }) => name === 'site' || name === 'breakpoint');
  if (editOnly.length && !values.edit) throw new UsageError(`--${editOnly[0].name} goes with edit --preview`);
  if (positionals.length > 1) throw new UsageError(`unexpected argument ${positionals[1]}`);
  if (positionals.length === 0) {
    throw new UsageError('usage: ./lumivane preview FILE [--port N]  or  ./lumivane edit FILE --preview [--port N] [--site S] [--breakpoint N]');
  }
  return {
    host: values.native ? ['--native'] : [],
    edit: values.edit === true,
    file: positionals[0],
    port: values.port ?? DEFAULT_PORT,
    editOnly: editOnly.flatMap(({ name, value }) => [`--${name}`, value]),
    shared: passedOn,
  };
}

// A run of the front script in a process group of its own, so that it and the host it starts
// (Wine's processes too) can be ended together.
function runFront(args, stdio) {
  return spawn(FRONT, args, { stdio, detached: true });
}

const tabs = (count) => `${count} tab${count === 1 ? '' : 's'}`;

async function main(argv) {
  const options = parseArgs(argv);
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivane-preview-'));
  const lock = sharedBuildLock(BUILD_LOCK);
  const host = publishingHost({ front: FRONT, hostFlag: options.host, file: options.file, folder, options: options.shared, lock });
  let sheet = null;
  let follower = null;
  let server = null;
  let stopping = null;
  const stop = (code) => {
    stopping ??= (async () => {
      follower?.stop();
      server?.live.stopped();
      await Promise.all([host.kill(), sheet && endGroup(sheet)]);
      lock.close();
      await server?.close();
      await fs.rm(folder, { recursive: true, force: true });
      process.exit(code);
    })();
    return stopping;
  };
  onStopSignals(stop);

  try {
    const first = await host.publish();
    if (first.messages.length) process.stderr.write(`${first.messages.join('\n')}\n`);
    if (!first.published) {
      console.error(`lumivane: ${options.file} could not be published for the preview`);
      return stop(1);
    }
    server = await serve(folder, options.port, { live: { onReloaded: (count) => console.log(`Reloaded ${tabs(count)}`) } });
  } catch (err) {
    console.error(`lumivane: ${err.message}`);
    return stop(err instanceof UsageError ? 2 : 1);
  }
  follower = followFile(options.file, {
    changed: async () => {
      const round = await host.publish();
      if (round.messages.length) process.stderr.write(`${round.messages.join('\n')}\n`);
      if (round.published) {
        console.log(`Published ${options.file}`);
        server.live.published();
      } else if (!follower.isLost()) {
        // (A folder gone meanwhile is said as such, which says more than the host's error.)
        const reason = round.messages.filter((m) => m.startsWith('lumivane: ')).join('\n') || 'the host ended';
        console.error(`lumivane: ${options.file} could not be published; the tabs keep the page published before`);
        server.live.failed(`${options.file} could not be published, so this page is the one published before it:\n${reason}`);
      }
    },
    lost: (text) => {
      console.error(`lumivane: ${text}`);
      server.live.failed(`${text[0].toUpperCase()}${text.slice(1)}.`);
    },
  });
  console.log(`Previewing ${options.file} at ${server.url}  (${options.edit ? 'Cancel in the sheet' : 'Ctrl+C'} stops)`);
  if (!options.edit) return;

  sheet = runFront([...options.host, 'edit', options.file, '--again', ...options.editOnly, ...options.shared], ['ignore', 'inherit', 'inherit']);
  const code = await exitOf(sheet);
  return stop(code);
}

try {
  await main(process.argv.slice(2));
} catch (err) {
  exitWithError('lumivane', err);
}
