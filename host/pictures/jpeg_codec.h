// JPEG through libjpeg-turbo: decoding, at a reduced scale where the size a picture is fitted to
// allows (its DCT scaling reads an eighth of the samples at 1/8, which makes a large photograph's
// decoding several times faster), and encoding as photographs for the web are encoded.
#pragma once

#include <optional>

#include "host/pictures/pixels.h"

// The size a picture of size decodes to at eighths/8 of it, each side rounded up.
PixelSize JpegScaledSize(PixelSize size, int eighths);

// The fewest eighths (1 to 8) at which a picture of size decodes to a size that still covers
// target, no smaller in either direction.
int JpegEighthsFor(PixelSize size, PixelSize target);

// The picture decoded at eighths/8 of its size (the accurate integer DCT, chroma resampled
// smoothly): one channel for a grey picture, three for colour. Nothing when it does not decode
// cleanly, a warning included (data cut short or damaged: the picture is left as it is);
// std::bad_alloc when memory is short.
std::optional<Pixels> DecodeJpeg(const BYTE* bytes, size_t size, int eighths);

// The pixels (one or three channels) as a baseline JPEG of quality 1 to 100: a grey picture in one
// component, colour as YCbCr with its chroma at half resolution both ways (4:2:0, as web tools
// write photographs), through the accurate integer DCT. optimizeCoding makes Huffman tables for
// the picture: smaller, and slower to write; the pixels a decoder gets are the same. Empty for
// pixels it cannot encode; std::bad_alloc when memory is short.
PictureBytes EncodeJpeg(const Pixels& pixels, int quality, bool optimizeCoding);
