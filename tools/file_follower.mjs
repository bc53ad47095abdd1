// A file followed by its path, for the live preview: `changed` is called whenever what the path
// names may have changed on disk, however that happened: the file replaced by a rename in its
// folder (as the host and most editors save), written in place (once it has stayed still for
// SETTLE_MS), removed and made again; the folder it lies in removed and made again; the file's
// symbolic link, or a folder's on its path, pointed elsewhere.
//
// A watch on a folder (fs.watch, inotify) sees the names in that one folder, as it was when the
// watch began: the preview watches the folder the path leads to now and, when the file is a
// symbolic link, the folder of the file it leads to, where saves replace it. Where the path leads
// is looked at again after each event and every CHECK_MS, since a folder or link replaced on the
// way makes no event in the folders watched; when it leads elsewhere, the watches move there and
// `changed` is called. While the path leads to no folder, `lost(text)` says so once, and the
// follower goes on looking, so that the preview takes up the file again when its folder is back.
//
// `changed` is an async function; it is never called twice at once: changes during a call make
// one more call after it.
//
//   const follower = followFile(file, { changed, lost });
//   follower.isLost()      whether the path leads to no folder now
//   follower.stop()

import { promises as fs, watch } from 'node:fs';
import path from 'node:path';

// Changes to a file written in place closer together than this make one call, after the last.
export const SETTLE_MS = 40;
// How often where the path leads is looked at, besides after each event.
export const CHECK_MS = 250;

// The folders the path leads to now, each with the name to look for in it, and a key that changes
// whenever one of them is another folder than before (a folder made again has a new inode).
async function placesOf(file) {
  const places = [];
  const folder = await fs.realpath(path.dirname(file)).catch(() => null);
  if (folder === null) return null;
  places.push({ folder, name: path.basename(file) });
  const target = await fs.realpath(file).catch(() => null);
  if (target !== null && path.dirname(target) !== folder) places.push({ folder: path.dirname(target), name: path.basename(target) });
  const inodes = await Promise.all(places.map((p) => fs.stat(p.folder).then((s) => s.ino, () => 0)));
  return { places, key: places.map((p, i) => `${p.folder}\0${inodes[i]}\0${p.name}`).join('\0') };
}

export function followFile(file, { changed, lost = () => {} }) {
  const absolute = path.resolve(file);
  let watchers = [];
  let key = null;
  let first = true;
  let stopped = false;
  let saidLost = false;
  let settle = null;

  // One call of `changed` at a time; changes meanwhile make one more call after it.
  let calling = false;
  let callAgain = false;
  const call = async () => {
    if (stopped || key === null) return;  // nothing to publish while the path leads nowhere
    if (calling) { callAgain = true; return; }
    calling = true;
    do {
      callAgain = false;
      await changed();
    } while (callAgain && !stopped);
    calling = false;
  };
  const soon = (eventType) => {
    clearTimeout(settle);
    // A rename brings a whole new file; a write in place comes in several events.
    settle = setTimeout(call, eventType === 'rename' ? 0 : SETTLE_MS);
  };

  const unwatch = () => {
    for (const watcher of watchers) watcher.close();
    watchers = [];
  };
  const watchAt = (places) => {
    for (const { folder, name } of places) {
      try {
        // Where the path leads is looked at first: a change that came with the folder's going
        // is not published.
        const watcher = watch(folder, (eventType, changedName) => {
          look().then(() => { if (changedName === name || changedName === null) soon(eventType); });
        });
        watcher.on('error', () => look());
        watchers.push(watcher);
      } catch {
        key = null;  // the folder went between the look and the watch: the next look tries again
      }
    }
  };
  // Where the path leads, one look at a time: when that is another place than before, the
  // watches move there and, but for the first look, `changed` is called.
  let looking = null;
  let lookAgain = false;
  const lookOnce = async () => {
    const now = await placesOf(absolute);
    const wasFirst = first;
    first = false;
    if (stopped) return;
    if (now === null) {
      unwatch();
      key = null;
      if (!saidLost) lost(`the folder of ${file} is gone; the preview takes the file up again once it is back`);
      saidLost = true;
      return;
    }
    saidLost = false;
    if (now.key === key) return;
    unwatch();
    key = now.key;
    watchAt(now.places);
    if (!wasFirst) soon('rename');
  };
  const look = () => {
    if (looking) { lookAgain = true; return looking; }
    looking = (async () => {
      do {
        lookAgain = false;
        await lookOnce();
      } while (lookAgain && !stopped);
      looking = null;
    })();
    return looking;
  };

  look();
  const timer = setInterval(look, CHECK_MS);
  return {
    isLost: () => saidLost,
    stop() {
      stopped = true;
      clearInterval(timer);
      clearTimeout(settle);
      unwatch();
    },
  };
}
