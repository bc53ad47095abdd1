// Covering sizes, and resampling through stb.
#include "host/pictures/picture_scaling.h"

#include <stb/stb_image_resize.h>

namespace {

// (a * b + c - 1) / c, for the side that follows the proportions.
int ScaledUp(long long a, long long b, long long c) { return static_cast<int>((a * b + c - 1) / c); }

}  // namespace

PixelSize CoverSize(PixelSize picture, PixelSize box) {
  if (picture.width <= box.width || picture.height <= box.height) return picture;
  // The side whose ratio to the box is the smaller one meets the box exactly.
  if (static_cast<long long>(box.width) * picture.height >= static_cast<long long>(box.height) * picture.width)
    return {box.width, ScaledUp(picture.height, box.width, picture.width)};
  return {ScaledUp(picture.width, box.height, picture.height), box.height};
}

Pixels Resample(const Pixels& pixels, PixelSize size) {
  Pixels scaled = AllocatePixels(size.width, size.height, pixels.channels);
  const int alpha = pixels.channels == 2 || pixels.channels == 4 ? pixels.channels - 1 : STBIR_ALPHA_CHANNEL_NONE;
  // stb's working rows come from malloc too; it fails only when they cannot be had.
  if (!stbir_resize_uint8_srgb(pixels.samples.get(), pixels.width, pixels.height, 0, scaled.samples.get(), size.width,
                               size.height, 0, pixels.channels, alpha, 0))
    throw std::bad_alloc();
  return scaled;
}
