// PNG encoding through stb_image_write (Debian's libstb-dev).
#include "host/pictures/png_writer.h"

#include <stb/stb_image_write.h>  // compiled once, in stb_image_library.cpp

namespace {
void Append(void* context, void* data, int size) {
  std::vector<BYTE>* out = static_cast<std::vector<BYTE>*>(context);
  const BYTE* bytes = static_cast<const BYTE*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<BYTE> EncodePng(int width, int height, const DWORD* pixels) {
  std::vector<BYTE> png;
  if (width <= 0 || height <= 0 || !pixels) return png;
  std::vector<BYTE> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
    rgb[i * 3 + 0] = static_cast<BYTE>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<BYTE>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<BYTE>(pixels[i]);
  }
  if (!stbi_write_png_to_func(&Append, &png, width, height, 3, rgb.data(), width * 3)) png.clear();
  return png;
}
