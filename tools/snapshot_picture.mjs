// The picture a snapshot writes: its shots side by side in one row on the page's own background
// colour, a gap around each, and below each its label (the position it was taken at), written as
// one PNG by sharp (libvips). libvips makes the picture strip by strip as the PNG is written, so
// a picture of many or large shots never lies whole in memory (a 10000x10000 window's, 300 MB of
// pixels, is written by a Node process of about 200 MB at its peak); its one limit is the side
// of an image, which sharp states itself.
//
// Imported: const layout = await pictureLayout(window, count);  (a UsageError past that limit)
//           await pipeline(await pictureStream(layout, shotFiles, labels), fs.createWriteStream(out));

import { UsageError } from './tool_start.mjs';

const BACKGROUND = '#f3efe8';
const INK = '#2b2b2b';
const FONT = 'Liberation Sans';
// In CSS pixels, each times the window's device pixels per CSS pixel: the gap around a shot, the
// band below it that holds its label, the label's size and where its baseline lies in the band.
const GAP = 12;
const BAND = 25;
const LABEL_PX = 18;
const BASELINE = 19;

let sharpModule = null;
async function loadSharp() {
  sharpModule ??= (await import('sharp')).default;
  return sharpModule;
}

// Whether sharp makes an image of this shape: its own check of a new image's size, which
// allocates nothing.
function makes(sharp, width, height) {
  try {
    sharp({ create: { width, height, channels: 3, background: BACKGROUND } });
    return true;
  } catch {
    return false;
  }
}

// The longest side sharp makes, found by asking it (a side of 1 always works).
function longestSide(sharp, horizontal) {
  let low = 1;
  let high = 2;
  const ok = (n) => (horizontal ? makes(sharp, n, 1) : makes(sharp, 1, n));
  while (ok(high) && high < Number.MAX_SAFE_INTEGER / 2) [low, high] = [high, high * 2];
  while (high - low > 1) {
    const middle = Math.floor((low + high) / 2);
    if (ok(middle)) low = middle;
    else high = middle;
  }
  return low;
}

// Where everything goes for COUNT shots of WINDOW ({ width, height, scale }), in device pixels.
export async function pictureLayout({ width, height, scale }, count) {
  const gap = GAP * scale;
  const shot = { width: width * scale, height: height * scale };
  const tile = shot.width + 2 * gap;
  const size = { width: count * tile, height: shot.height + 2 * gap + BAND * scale };
  const sharp = await loadSharp();
  if (!makes(sharp, size.width, size.height)) {
    const most = { width: longestSide(sharp, true), height: longestSide(sharp, false) };
    const fit = Math.floor(most.width / tile);
    const advice = fit > 0 && size.height <= most.height
      ? `at ${width}x${height}${scale > 1 ? ` and scale ${scale}` : ''}, give at most ${fit} position${fit > 1 ? 's' : ''}`
      : 'give a smaller --size';
    throw new UsageError(`the picture would be ${size.width}x${size.height} pixels, and pictures are made of at most ` +
      `${most.width}x${most.height} (sharp's limit): ${advice}`);
  }
  return { scale, gap, shot, tile, size };
}

// Markup for a label: the text as it is, with the three characters markup gives a meaning escaped.
const markup = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// A label as an image of its ink, cut to the width of its tile when it is wider.
async function renderLabel(sharp, text, layout) {
  const { data, info } = await sharp({
    text: { text: `<span foreground="${INK}">${markup(text)}</span>`, font: `${FONT} ${LABEL_PX * layout.scale}px`, rgba: true },
  }).png().toBuffer({ resolveWithObject: true });
  if (info.width <= layout.tile) return { data, width: info.width, height: info.height };
  const cut = await sharp(data).extract({ left: Math.floor((info.width - layout.tile) / 2), top: 0, width: layout.tile, height: info.height })
    .png().toBuffer();
  return { data: cut, width: layout.tile, height: info.height };
}

// The picture of SHOTS (PNG files, one per tile) with their LABELS, as a stream of PNG bytes (8
// bits a channel), made as it is read.
export async function pictureStream(layout, shots, labels) {
  const sharp = await loadSharp();
  for (const file of shots) {
    const { width, height } = await sharp(file).metadata();
    if (width !== layout.shot.width || height !== layout.shot.height) {
      throw new Error(`the browser gave a shot of ${width}x${height} pixels, not ${layout.shot.width}x${layout.shot.height}`);
    }
  }
  const rendered = await Promise.all(labels.map((text) => renderLabel(sharp, text, layout)));
  const { gap, shot, tile, size, scale } = layout;
  const baseline = gap + shot.height + BASELINE * scale;
  const overlays = shots.flatMap((file, i) => [
    { input: file, left: i * tile + gap, top: gap },
    { input: rendered[i].data, left: i * tile + Math.floor((tile - rendered[i].width) / 2), top: baseline - rendered[i].height },
  ]);
  return sharp({ create: { width: size.width, height: size.height, channels: 3, background: BACKGROUND } })
    .composite(overlays)
    .removeAlpha()
    .png();
}
