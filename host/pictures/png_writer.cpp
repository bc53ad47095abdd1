// Screenshots as PNG, through the fitting's PNG writer.
#include "host/pictures/png_writer.h"

#include "host/pictures/png_codec.h"

// Repacks the bitmap into red, green, blue bytes for the Pixels overload, which writes a single
// channel if every pixel is grey.
std::vector<BYTE> EncodePng(int width, int height, const DWORD* pixels) {
  if (width <= 0 || height <= 0 || !pixels) return {};
  Pixels rgb = AllocatePixels(width, height, 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
    // Each cast keeps the low eight bits: 0x00336699 gives 0x33, 0x66, 0x99.
    rgb.samples.get()[i * 3 + 0] = static_cast<BYTE>(pixels[i] >> 16);
    rgb.samples.get()[i * 3 + 1] = static_cast<BYTE>(pixels[i] >> 8);
    rgb.samples.get()[i * 3 + 2] = static_cast<BYTE>(pixels[i]);
  }
  const PictureBytes png = EncodePng(rgb);
  // Copied, since vectors with different allocators cannot be moved into each other.
  return std::vector<BYTE>(png.begin(), png.end());
}
