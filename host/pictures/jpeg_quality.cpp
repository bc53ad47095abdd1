// The search for the lowest quality that keeps the likeness.
#include "host/pictures/jpeg_quality.h"

#include "host/pictures/jpeg_codec.h"

int ChooseJpegQuality(const Pixels& pixels, Region shown) {
  if (!HoldsLikenessWindow(shown)) return kHighestQuality;
  const LikenessReference reference(pixels, shown);
  int low = kLowestQuality, high = kHighestQuality;
  while (low < high) {
    const int quality = (low + high) / 2;
    // Huffman tables made for the picture change the bytes, never the pixels: the plain ones are
    // faster to write.
    const PictureBytes encoded = EncodeJpeg(pixels, quality, false);
    const std::optional<Pixels> decoded =
        encoded.empty() ? std::nullopt : DecodeJpeg(encoded.data(), encoded.size(), 8);
    if (decoded && reference.To(*decoded) >= kLikenessTarget)
      high = quality;
    else
      low = quality + 1;
  }
  return low;
}
