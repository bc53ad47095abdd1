// Scaling through stb: decode, resample, encode, all in memory.
#include "host/pictures/picture_scaling.h"

#include <memory>

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

namespace {

struct StbFree {
  void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

void Append(void* context, void* data, int size) {
  std::vector<BYTE>* out = static_cast<std::vector<BYTE>*>(context);
  const BYTE* bytes = static_cast<const BYTE*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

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

PixelSize PictureSize(const std::vector<BYTE>& bytes) {
  int width = 0, height = 0, channels = 0;
  if (bytes.empty() || !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
    return {0, 0};
  return {width, height};
}

std::vector<BYTE> ScalePicture(const std::vector<BYTE>& bytes, PixelSize size) {
  std::vector<BYTE> out;
  const PictureFormat format = PictureFormatOf(bytes);
  if (format == PictureFormat::other || size.width <= 0 || size.height <= 0) return out;
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<unsigned char, StbFree> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 0));
  if (!pixels) return out;
  std::vector<unsigned char> scaled(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * channels);
  const int alpha = channels == 2 || channels == 4 ? channels - 1 : STBIR_ALPHA_CHANNEL_NONE;
  if (!stbir_resize_uint8_srgb(pixels.get(), width, height, 0, scaled.data(), size.width, size.height, 0, channels,
                               alpha, 0))
    return out;
  const int ok = format == PictureFormat::png
                     ? stbi_write_png_to_func(&Append, &out, size.width, size.height, channels, scaled.data(),
                                              size.width * channels)
                     : stbi_write_jpg_to_func(&Append, &out, size.width, size.height, channels, scaled.data(), kJpegQuality);
  if (!ok) out.clear();
  return out;
}
