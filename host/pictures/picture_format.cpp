// Reading a PNG's chunks and a JPEG's segments up to the picture data.
#include "host/pictures/picture_format.h"

#include <cstring>
#include <string>

namespace {

const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
const int kExifUpright = 1;

unsigned Big16(const BYTE* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }
unsigned Big32(const BYTE* p) { return Big16(p) << 16 | Big16(p + 2); }

bool StartsWith(const std::vector<BYTE>& bytes, size_t at, const char* text, size_t length) {
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

bool PngLoses(const std::vector<BYTE>& bytes) {
  size_t at = sizeof kPngSignature;
  while (at + 12 <= bytes.size()) {
    const size_t length = Big32(&bytes[at]);
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (length > bytes.size() - at - 12) return true;
    if (type == "IHDR" && length < 13) return true;
    if (type == "iCCP" || type == "acTL") return true;
    if (type == "IDAT") return false;  // what matters comes before the picture data
    at += 12 + length;
  }
  return true;
}

// The orientation tag (0x0112) of an Exif block's first directory; upright when there is none.
int ExifOrientation(const BYTE* tiff, size_t size) {
  if (size < 8) return 0;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 0;
  auto u16 = [&](size_t at) { return little ? static_cast<unsigned>(tiff[at] | tiff[at + 1] << 8) : Big16(tiff + at); };
  auto u32 = [&](size_t at) { return little ? u16(at) | u16(at + 2) << 16 : Big32(tiff + at); };
  const size_t directory = u32(4);
  if (directory > size - 2) return 0;
  const size_t entries = u16(directory);
  for (size_t i = 0; i < entries; ++i) {
    const size_t entry = directory + 2 + 12 * i;
    if (entry + 12 > size) return 0;
    if (u16(entry) == 0x0112) return static_cast<int>(u16(entry + 8));
  }
  return kExifUpright;
}

bool JpegLoses(const std::vector<BYTE>& bytes) {
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return true;
    const BYTE marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA) return false;  // start of scan: the segments that matter come before it
    const size_t length = Big16(&bytes[at + 2]);
    if (length < 2 || at + 2 + length > bytes.size()) return true;
    const size_t data = at + 4, size = length - 2;
    if (marker == 0xE2 && StartsWith(bytes, data, "ICC_PROFILE\0", 12)) return true;
    if (marker == 0xE1 && size >= 6 && StartsWith(bytes, data, "Exif\0\0", 6) &&
        ExifOrientation(&bytes[data + 6], size - 6) != kExifUpright)
      return true;
    at += 2 + length;
  }
  return true;
}

}  // namespace

PictureFormat PictureFormatOf(const std::vector<BYTE>& bytes) {
  if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
    return PictureFormat::png;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureFormat::jpeg;
  return PictureFormat::other;
}

bool LosesInReencoding(const std::vector<BYTE>& bytes) {
  switch (PictureFormatOf(bytes)) {
    case PictureFormat::png: return PngLoses(bytes);
    case PictureFormat::jpeg: return JpegLoses(bytes);
    default: return true;
  }
}
