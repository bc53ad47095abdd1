// What the browser tests share: Debian's Chromium, started headless, and the check that every
// tile of a page shows its picture.

import { promises as fs, constants as fsc } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

// Chromium from $CHROMIUM or from PATH (chromium, chromium-browser); the test never downloads one.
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

// Run inside the page: the tiles whose computed background is no url() (a url() that the style
// parser rejects leaves the tile blank without any failed request), and the pictures that do not
// load. Resolves to { tiles, blank, broken, urls }.
export async function readTilePictures() {
  const tiles = [...document.querySelectorAll('.tile-image')];
  const urls = new Set();
  const blank = [];
  for (const [i, el] of tiles.entries()) {
    const m = /^url\("(.*)"\)$/.exec(getComputedStyle(el).backgroundImage);
    if (m) urls.add(m[1]); else blank.push(i);
  }
  const load = (url) => new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve(img.naturalWidth > 0 ? null : url);
    img.onerror = () => resolve(url);
    img.src = url;
  });
  const broken = (await Promise.all([...urls].map(load))).filter(Boolean);
  return { tiles: tiles.length, blank, broken, urls: [...urls] };
}
