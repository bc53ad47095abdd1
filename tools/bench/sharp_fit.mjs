// The fitting benchmark's second alternative: sharp (npm, pinned) scaling pictures to given
// sizes, at its defaults (JPEG quality 80 at 4:2:0 with Huffman tables made for the picture, PNG
// at zlib level 6), all at once as its users call it. One process, timed whole by the benchmark.
//
//   node tools/bench/sharp_fit.mjs OUTDIR FILE:WIDTHxHEIGHT...
//
// Each picture is written to OUTDIR under its own name, in its own format.

import path from 'node:path';
import sharp from 'sharp';

const [out, ...jobs] = process.argv.slice(2);
await Promise.all(jobs.map(async (job) => {
  const at = job.lastIndexOf(':');
  const [width, height] = job.slice(at + 1).split('x').map(Number);
  const file = job.slice(0, at);
  await sharp(file).resize(width, height, { fit: 'fill' }).toFile(path.join(out, path.basename(file)));
}));
