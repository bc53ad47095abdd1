// Pictures the picture tests are made of: PNGs and JPEGs written by the fitting's own encoders,
// and the chunks, segments and headers that the rules read, put into them byte by byte.
#pragma once

#include <zlib.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "host/pictures/jpeg_codec.h"
#include "host/pictures/png_codec.h"

namespace fixtures {

inline std::vector<BYTE> Bytes(const PictureBytes& bytes) { return std::vector<BYTE>(bytes.begin(), bytes.end()); }

// width x height pixels: the left half opaque red, the right half transparent green, a ramp of
// blue across; with grain when noisy (a photograph's, which no encoder keeps whole).
inline Pixels Picture(int width, int height, int channels, bool noisy = false) {
  Pixels pixels = AllocatePixels(width, height, channels);
  unsigned seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = pixels.Row(y) + static_cast<size_t>(x) * channels;
      const bool left = x < width / 2;
      seed = seed * 1103515245u + 12345u;
      const int grain = noisy ? static_cast<int>(seed >> 29) - 4 : 0;
      auto clamp = [](int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); };
      p[0] = clamp((left ? 220 : 0) + (channels < 3 ? x * 200 / width : 0) + grain);
      if (channels >= 3) {
        p[1] = clamp((left ? 0 : 200) + grain);
        p[2] = clamp(x * 7 + y * 3 + grain);
      }
      if (channels == 2 || channels == 4) p[channels - 1] = left ? 255 : 0;
    }
  return pixels;
}

// width x height pixels in smooth gradients of colour, with a photograph's grain when noisy: what
// an encoder of photographs is made for.
inline Pixels Photo(int width, int height, bool noisy) {
  Pixels pixels = AllocatePixels(width, height, 3);
  unsigned seed = 54321;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = pixels.Row(y) + static_cast<size_t>(x) * 3;
      seed = seed * 1103515245u + 12345u;
      const int grain = noisy ? static_cast<int>(seed >> 30) - 2 : 0;
      auto clamp = [](int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); };
      p[0] = clamp(40 + x * 170 / width + grain);
      p[1] = clamp(60 + y * 150 / height + grain);
      p[2] = clamp(200 - (x + y) * 120 / (width + height) + grain);
    }
  return pixels;
}

inline std::vector<BYTE> Png(int width, int height, int channels) {
  return Bytes(EncodePng(Picture(width, height, channels)));
}
inline std::vector<BYTE> Jpeg(int width, int height, int channels, int quality = 90, bool noisy = false,
                              bool optimized = false) {
  return Bytes(EncodeJpeg(Picture(width, height, channels, noisy), quality, optimized));
}

inline void Big32(std::vector<BYTE>& out, unsigned v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<BYTE>(v >> shift));
}

inline std::vector<BYTE> Chunk(const char* type, const std::vector<BYTE>& data) {
  std::vector<BYTE> chunk;
  Big32(chunk, static_cast<unsigned>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  Big32(chunk, static_cast<unsigned>(crc32(0, chunk.data() + 4, static_cast<uInt>(data.size() + 4))));
  return chunk;
}

// png with a chunk put right after its header chunk (head) or right before its end (tail).
inline std::vector<BYTE> WithChunk(std::vector<BYTE> png, const char* type, const std::vector<BYTE>& data,
                                   bool tail = false) {
  const std::vector<BYTE> chunk = Chunk(type, data);
  png.insert(tail ? png.end() - 12 : png.begin() + 8 + 25, chunk.begin(), chunk.end());
  return png;
}

inline std::vector<BYTE> Numbers32(std::initializer_list<unsigned> values) {
  std::vector<BYTE> out;
  for (unsigned v : values) Big32(out, v);
  return out;
}

// A PNG of the header given and rows of raw samples (filter 0), compressed by zlib.
inline std::vector<BYTE> RawPng(int width, int height, BYTE depth, BYTE colourType, const std::vector<BYTE>& rows) {
  std::vector<BYTE> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<BYTE> header = Numbers32({static_cast<unsigned>(width), static_cast<unsigned>(height)});
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  const std::vector<BYTE> ihdr = Chunk("IHDR", header);
  png.insert(png.end(), ihdr.begin(), ihdr.end());
  std::vector<BYTE> packed(compressBound(static_cast<uLong>(rows.size())));
  uLongf size = static_cast<uLongf>(packed.size());
  compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
  packed.resize(size);
  const std::vector<BYTE> idat = Chunk("IDAT", packed), iend = Chunk("IEND", {});
  png.insert(png.end(), idat.begin(), idat.end());
  png.insert(png.end(), iend.begin(), iend.end());
  return png;
}

// jpeg with a segment of marker and data put right after its start marker.
inline std::vector<BYTE> WithSegment(std::vector<BYTE> jpeg, BYTE marker, const std::vector<BYTE>& data) {
  std::vector<BYTE> segment = {0xFF, marker, static_cast<BYTE>((data.size() + 2) >> 8),
                               static_cast<BYTE>(data.size() + 2)};
  segment.insert(segment.end(), data.begin(), data.end());
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

// Where a JPEG's frame header (SOF0) begins: its marker.
inline size_t FrameAt(const std::vector<BYTE>& jpeg) {
  for (size_t at = 2; at + 1 < jpeg.size(); ++at)
    if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) return at;
  return 0;
}

// An Exif TIFF block whose first directory holds one entry, the orientation, in either byte order.
inline std::vector<BYTE> Tiff(int orientation, bool little) {
  std::vector<BYTE> d;
  auto u16 = [&](unsigned v) {
    if (little)
      d.insert(d.end(), {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)});
    else
      d.insert(d.end(), {static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)});
  };
  auto u32 = [&](unsigned v) {
    if (little) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    } else {
      u16(v >> 16);
      u16(v & 0xFFFF);
    }
  };
  d.insert(d.end(), little ? std::initializer_list<BYTE>{'I', 'I'} : std::initializer_list<BYTE>{'M', 'M'});
  u16(42);
  u32(8);
  u16(1);  // one entry
  u16(0x0112);
  u16(3);
  u32(1);
  u16(static_cast<unsigned>(orientation));
  u16(0);
  u32(0);
  return d;
}

// A JPEG's APP1 Exif block: the TIFF block after "Exif\0\0".
inline std::vector<BYTE> Exif(int orientation, bool little) {
  std::vector<BYTE> d = {'E', 'x', 'i', 'f', 0, 0};
  const std::vector<BYTE> tiff = Tiff(orientation, little);
  d.insert(d.end(), tiff.begin(), tiff.end());
  return d;
}

}  // namespace fixtures
