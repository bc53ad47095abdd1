// Reading a PNG's chunks to its end and a JPEG's segments to its first scan.
#include "host/pictures/picture_format.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
const int kExifUpright = 1;

// What an untagged picture means, sRGB, in the units of a PNG's gAMA and cHRM (100 000ths): the
// gamma 1/2.2 and the primaries and white point, as ImageMagick and libpng write them beside an
// sRGB picture.
const unsigned kSrgbGamma = 45455;
const unsigned kSrgbChromaticities[8] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
const int kRelativeColorimetric = 1;  // sRGB's rendering intents: 0 perceptual, 1 relative colorimetric

unsigned Big16(const BYTE* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }
unsigned Big32(const BYTE* p) { return Big16(p) << 16 | Big16(p + 2); }

bool StartsWith(const std::vector<BYTE>& bytes, size_t at, const char* text, size_t length) {
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

// The orientation tag (0x0112) of an Exif TIFF block's first directory; upright when there is
// none, 0 when the block does not read.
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

// The samples a PNG's header announces, as the decoder delivers them; false for a combination
// of bit depth and colour type that the format does not have.
bool PngSamples(BYTE depth, BYTE colourType, PictureFacts& facts) {
  const bool depthOk = colourType == 0   ? depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16
                       : colourType == 3 ? depth == 1 || depth == 2 || depth == 4 || depth == 8
                       : colourType == 2 || colourType == 4 || colourType == 6 ? depth == 8 || depth == 16
                                                                               : false;
  if (!depthOk) return false;
  static const int kChannels[7] = {1, 0, 3, 3, 2, 0, 4};
  facts.channels = kChannels[colourType];
  facts.bytesPerSample = depth == 16 ? 2 : 1;
  return true;
}

void ReadPng(const std::vector<BYTE>& bytes, PictureFacts& facts) {
  size_t at = sizeof kPngSignature;
  bool header = false, data = false, transparency = false;
  BYTE colourType = 0;
  while (at + 12 <= bytes.size()) {
    const size_t length = Big32(&bytes[at]);
    if (length > bytes.size() - at - 12) return;
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const BYTE* body = &bytes[at + 8];
    if (!header) {
      // The header comes first: size, bit depth, colour type, compression, filter, interlace.
      if (type != "IHDR" || length != 13) return;
      facts.width = static_cast<int>(Big32(body));
      facts.height = static_cast<int>(Big32(body + 4));
      colourType = body[9];
      if (Big32(body) == 0 || Big32(body) > 0x7FFFFFFF || Big32(body + 4) == 0 || Big32(body + 4) > 0x7FFFFFFF ||
          !PngSamples(body[8], colourType, facts) || body[10] != 0 || body[11] != 0 || body[12] > 1)
        return;
      header = true;
    } else if (type == "IEND") {
      if (!data) return;
      if (transparency && (colourType == 0 || colourType == 2 || colourType == 3)) ++facts.channels;
      facts.readable = true;
      return;
    } else if (type == "IDAT") {
      data = true;
    } else if (type == "tRNS") {
      transparency = true;
    } else if (type == "iCCP") {
      facts.colourProfile = true;
    } else if (type == "gAMA") {
      if (length != 4 || Big32(body) != kSrgbGamma) facts.colourChunks = true;
    } else if (type == "cHRM") {
      bool srgb = length == sizeof kSrgbChromaticities;
      for (size_t i = 0; srgb && i < 8; ++i) srgb = Big32(body + 4 * i) == kSrgbChromaticities[i];
      if (!srgb) facts.colourChunks = true;
    } else if (type == "sRGB") {
      if (length != 1 || body[0] > kRelativeColorimetric) facts.colourChunks = true;
    } else if (type == "eXIf") {
      // Browsers turn a PNG by its eXIf wherever it stands, before or after the picture data.
      if (ExifOrientation(body, length) != kExifUpright) facts.turned = true;
    } else if (type == "acTL") {
      facts.animated = true;
    }
    at += 12 + length;
  }
}

// A frame the decoder reads: Huffman or arithmetic coding, sequential or progressive, never
// lossless nor hierarchical, and 8-bit samples.
bool IsDecodableFrame(BYTE marker) {
  return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}
bool IsFrame(BYTE marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The bytes libjpeg's buffer of a whole picture's coefficients takes: for each component its
// blocks of 8 x 8 (rounded up to whole units of its sampling), 64 coefficients of 2 bytes each.
long long CoefficientBytes(const PictureFacts& facts, const std::vector<std::pair<int, int>>& sampling) {
  int most = 1, mostDown = 1;
  for (const auto& s : sampling) {
    most = std::max(most, s.first);
    mostDown = std::max(mostDown, s.second);
  }
  auto blocks = [](long long side, int factor, int largest) {
    const long long count = (side * factor + 8LL * largest - 1) / (8LL * largest);
    return (count + factor - 1) / factor * factor;
  };
  long long total = 0;
  for (const auto& s : sampling)
    total += blocks(facts.width, s.first, most) * blocks(facts.height, s.second, mostDown) * 128;
  return total;
}

void ReadJpeg(const std::vector<BYTE>& bytes, PictureFacts& facts) {
  size_t at = 2;
  bool frame = false, progressive = false;
  std::vector<std::pair<int, int>> sampling;  // each component's factors, across and down
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return;
    const BYTE marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA) {  // start of scan: the segments that matter come before it
      // A first scan of fewer components than the frame's: the others come in scans of their own.
      if (!frame || at + 4 >= bytes.size()) return;
      if (progressive || bytes[at + 4] < sampling.size())
        facts.jpegCoefficientBytes = CoefficientBytes(facts, sampling);
      facts.readable = true;
      return;
    }
    if (marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) return;
    const size_t length = Big16(&bytes[at + 2]);
    if (length < 2 || at + 2 + length > bytes.size()) return;
    const size_t data = at + 4, size = length - 2;
    if (IsFrame(marker)) {
      // Precision, height, width, the number of components.
      if (frame || !IsDecodableFrame(marker) || size < 6 || bytes[data] != 8) return;
      facts.height = static_cast<int>(Big16(&bytes[data + 1]));
      facts.width = static_cast<int>(Big16(&bytes[data + 3]));
      const BYTE components = bytes[data + 5];
      if (facts.width == 0 || facts.height == 0 || !(components == 1 || components == 3 || components == 4) ||
          size < 6 + 3u * components)
        return;
      for (int c = 0; c < components; ++c) {
        const BYTE factors = bytes[data + 6 + 3 * c + 1];
        if (factors >> 4 < 1 || factors >> 4 > 4 || (factors & 15) < 1 || (factors & 15) > 4) return;
        sampling.emplace_back(factors >> 4, factors & 15);
      }
      progressive = marker == 0xC2 || marker == 0xCA;
      facts.cmyk = components == 4;
      facts.channels = components == 1 ? 1 : 3;
      facts.bytesPerSample = 1;
      frame = true;
    } else if (marker == 0xE2 && StartsWith(bytes, data, "ICC_PROFILE\0", 12)) {
      facts.colourProfile = true;
    } else if (marker == 0xE1 && size >= 6 && StartsWith(bytes, data, "Exif\0\0", 6) &&
               ExifOrientation(&bytes[data + 6], size - 6) != kExifUpright) {
      facts.turned = true;
    }
    at += 2 + length;
  }
}

}  // namespace

PictureFormat PictureFormatOf(const std::vector<BYTE>& bytes) {
  if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
    return PictureFormat::png;
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureFormat::jpeg;
  return PictureFormat::other;
}

PictureFacts ReadPictureFacts(const std::vector<BYTE>& bytes) {
  PictureFacts facts;
  facts.format = PictureFormatOf(bytes);
  if (facts.format == PictureFormat::png) ReadPng(bytes, facts);
  if (facts.format == PictureFormat::jpeg) ReadJpeg(bytes, facts);
  return facts;
}
