// What the browser tests share: Debian's Chromium, started headless (tools/chromium.mjs), and what
// they read inside a page: whether every tile shows its picture, and where the wall's lines and
// texts stand.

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

// Reads, inside the page, the translation of every scrolling line and text
// and the rotation of the wrapper, from their computed transform matrices.
export function readWall() {
  const matrix = (el) => {
    const t = getComputedStyle(el).transform;
    return new DOMMatrixReadOnly(t === 'none' ? undefined : t);
  };
  const translation = (el) => {
    const m = matrix(el);
    return { x: m.m41, y: m.m42 };
  };
  const wrapper = document.querySelector('.tiles-wrapper');
  const lines = wrapper
    ? [...wrapper.querySelectorAll(':scope > .tile-column, :scope > .tile-row')].map((el) => ({
        kind: el.classList.contains('tile-row') ? 'row' : 'column',
        direction: el.getAttribute('data-scroll-direction'),
        speed: parseFloat(el.getAttribute('data-scroll-speed')),
        tiles: el.querySelectorAll('.tile-image').length,
        ...translation(el),
      }))
    : [];
  const text = (selector) => {
    const el = document.querySelector(selector);
    return el ? {
      speed: parseFloat(el.getAttribute('data-scroll-speed')), direction: el.getAttribute('data-scroll-direction'), ...translation(el),
    } : null;
  };
  let rotation = null;
  if (wrapper) {
    const m = matrix(wrapper);
    rotation = (Math.atan2(m.b, m.a) * 180) / Math.PI;
  }
  const container = document.querySelector('[data-scroll-container]');
  return {
    lines,
    title: text('.tiles-title'),
    subtitle: text('.tiles-description'),
    rotation,
    scrolled: container ? -translation(container).y : 0,
  };
}

// The difference of two angles in degrees, from 0 to 180.
export const angleDiff = (a, b) => {
  const d = (((a - b) % 360) + 540) % 360 - 180;
  return Math.abs(d);
};
