// What the browser tests share: Debian's Chromium, started headless (tools/chromium.mjs), and the check
// that every tile of a page shows its picture.

export { launchChromium } from '../../tools/chromium.mjs';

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
