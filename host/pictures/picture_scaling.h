// A picture scaled down and written again in its own format: stb's decoders, its resampler
// (in linear light, alpha premultiplied) and its PNG and JPEG writers.
#pragma once

#include <vector>

#include "afx/afx.h"
#include "host/pictures/picture_format.h"

struct PixelSize {
  int width;
  int height;
};

// JPEG quality of the writer. Above 90 it keeps the colour at full resolution; at 96 the
// benchmark's photographs, shown at the tile's size, stay above SSIM 0.98 of the originals scaled
// alike (95 falls just below it), at under a fifth of their bytes.
const int kJpegQuality = 96;

// The smallest size with picture's proportions that covers box, rounded up; picture itself when
// it is no larger than box in either direction (a picture is never made larger).
PixelSize CoverSize(PixelSize picture, PixelSize box);

// The picture's size as its header gives it; {0, 0} when it does not read.
PixelSize PictureSize(const std::vector<BYTE>& bytes);

// The picture (PNG or JPEG) scaled to size, encoded in its format; empty when it does not decode.
std::vector<BYTE> ScalePicture(const std::vector<BYTE>& bytes, PixelSize size);
