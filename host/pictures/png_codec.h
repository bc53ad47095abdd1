// PNG decoded by stb (its samples rounded to 8 bits, what screens show of 16) and written with
// zlib: the fewest channels that hold the pixels, each row through the filter that suits it, and
// the smallest of deflate's ways of coding them, all in memory.
#pragma once

#include <optional>
#include <vector>

#include "host/pictures/pixels.h"

// The picture's pixels with the channels PictureFacts gives it (a palette and a tRNS chunk become
// colour and alpha, depths below 8 bits become 8), 16-bit samples rounded to the nearest 8-bit
// ones. Nothing when it does not decode; std::bad_alloc when memory is short.
std::optional<Pixels> DecodePng(const std::vector<BYTE>& bytes);

// The pixels as a PNG of 8-bit samples: without the alpha channel when every pixel is opaque,
// as grey when every pixel is. Each row takes the filter whose bytes, read as signed, add up to
// the least (as libpng chooses); zlib codes the rows by Huffman codes alone and with runs, and
// where runs pay, with its string matching too, and the smallest is written. No other
// chunk than the header, the data and the end: a picture without colour chunks is sRGB.
// std::bad_alloc when memory is short.
PictureBytes EncodePng(const Pixels& pixels);
