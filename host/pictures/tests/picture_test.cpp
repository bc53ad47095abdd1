// Picture formats read from their bytes, the covering size, and scaling through stb.
#include <gtest/gtest.h>

#include <string>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "host/pictures/picture_scaling.h"

namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<BYTE>*>(context);
  out->insert(out->end(), static_cast<BYTE*>(data), static_cast<BYTE*>(data) + size);
}

// A picture of width x height pixels: the left half opaque red, the right half transparent green.
std::vector<BYTE> Pixels(int width, int height, int channels) {
  std::vector<BYTE> pixels(static_cast<size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
      const bool left = x < width / 2;
      p[0] = left ? 220 : 0;
      if (channels >= 3) {
        p[1] = left ? 0 : 200;
        p[2] = static_cast<BYTE>(x * 7 + y * 3);
      }
      if (channels == 4) p[3] = left ? 255 : 0;
    }
  return pixels;
}

std::vector<BYTE> Png(int width, int height, int channels) {
  std::vector<BYTE> out;
  const std::vector<BYTE> pixels = Pixels(width, height, channels);
  stbi_write_png_to_func(&Append, &out, width, height, channels, pixels.data(), width * channels);
  return out;
}

std::vector<BYTE> Jpeg(int width, int height, int channels) {
  std::vector<BYTE> out;
  const std::vector<BYTE> pixels = Pixels(width, height, channels);
  stbi_write_jpg_to_func(&Append, &out, width, height, channels, pixels.data(), 90);
  return out;
}

unsigned Crc(const std::vector<BYTE>& bytes) {  // a PNG chunk's CRC-32, over type and data
  unsigned crc = 0xFFFFFFFFu;
  for (BYTE b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

void Big32(std::vector<BYTE>& out, unsigned v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<BYTE>(v >> shift));
}

// png with a chunk of type and data put right after its header chunk.
std::vector<BYTE> WithChunk(std::vector<BYTE> png, const char* type, const std::vector<BYTE>& data) {
  std::vector<BYTE> chunk;
  Big32(chunk, static_cast<unsigned>(data.size()));
  std::vector<BYTE> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  chunk.insert(chunk.end(), body.begin(), body.end());
  Big32(chunk, Crc(body));
  png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());
  return png;
}

// jpeg with a segment of marker and data put right after its start marker.
std::vector<BYTE> WithSegment(std::vector<BYTE> jpeg, BYTE marker, const std::vector<BYTE>& data) {
  std::vector<BYTE> segment = {0xFF, marker, static_cast<BYTE>((data.size() + 2) >> 8), static_cast<BYTE>(data.size() + 2)};
  segment.insert(segment.end(), data.begin(), data.end());
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

// An Exif block whose first directory holds one entry, the orientation, in either byte order.
std::vector<BYTE> Exif(int orientation, bool little) {
  std::vector<BYTE> d = {'E', 'x', 'i', 'f', 0, 0};
  auto u16 = [&](unsigned v) {
    if (little) d.insert(d.end(), {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)});
    else d.insert(d.end(), {static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)});
  };
  auto u32 = [&](unsigned v) {
    if (little) { u16(v & 0xFFFF); u16(v >> 16); } else { u16(v >> 16); u16(v & 0xFFFF); }
  };
  d.insert(d.end(), little ? std::initializer_list<BYTE>{'I', 'I'} : std::initializer_list<BYTE>{'M', 'M'});
  u16(42);
  u32(8);
  u16(1);                                      // one entry
  u16(0x0112); u16(3); u32(1); u16(static_cast<unsigned>(orientation)); u16(0);
  u32(0);
  return d;
}

}  // namespace

TEST(PictureTest, CoverSizeKeepsProportionsAndNeverEnlarges) {
  struct Case { PixelSize picture, box, expected; };
  const Case cases[] = {
      {{3000, 2000}, {960, 800}, {1200, 800}},    // the height meets the box
      {{2000, 3000}, {960, 800}, {960, 1440}},    // the width meets it
      {{3001, 2000}, {1000, 1000}, {1501, 1000}},  // the other side rounded up, so the box stays covered
      {{1001, 1001}, {1000, 800}, {1000, 1000}},
      {{3000, 2000}, {1500, 1000}, {1500, 1000}},
      {{900, 2000}, {960, 800}, {900, 2000}},     // narrower than the box: as it is
      {{1000, 801}, {1000, 800}, {1000, 801}},    // as wide as the box: as it is
      {{350, 250}, {960, 800}, {350, 250}},
  };
  for (const Case& c : cases) {
    const PixelSize got = CoverSize(c.picture, c.box);
    EXPECT_EQ(c.expected.width, got.width) << c.picture.width << " x " << c.picture.height;
    EXPECT_EQ(c.expected.height, got.height) << c.picture.width << " x " << c.picture.height;
  }
}

TEST(PictureTest, FormatsAreTakenFromTheBytes) {
  EXPECT_EQ(PictureFormat::png, PictureFormatOf(Png(8, 8, 3)));
  EXPECT_EQ(PictureFormat::jpeg, PictureFormatOf(Jpeg(8, 8, 3)));
  const std::string gif = "GIF89a";
  EXPECT_EQ(PictureFormat::other, PictureFormatOf(std::vector<BYTE>(gif.begin(), gif.end())));
  EXPECT_EQ(PictureFormat::other, PictureFormatOf({}));
  EXPECT_EQ(PictureFormat::other, PictureFormatOf({0x89, 'P', 'N', 'G'}));
}

TEST(PictureTest, WhatReencodingWouldLose) {
  const std::vector<BYTE> png = Png(8, 8, 4), jpeg = Jpeg(8, 8, 3);
  std::vector<BYTE> sixteenBit = png;
  sixteenBit[8 + 8 + 8] = 16;  // the header's bit depth (its CRC is not looked at)
  struct Case { const char* what; std::vector<BYTE> bytes; bool loses; };
  const Case cases[] = {
      {"plain PNG", png, false},
      {"PNG with a text chunk", WithChunk(png, "tEXt", {'a', 0, 'b'}), false},
      {"PNG with a colour profile", WithChunk(png, "iCCP", {'p', 0, 0, 1, 2}), true},
      {"animated PNG", WithChunk(png, "acTL", {0, 0, 0, 2, 0, 0, 0, 0}), true},
      {"16-bit PNG: screens show 8 bits of it", sixteenBit, false},
      {"PNG cut in its header", std::vector<BYTE>(png.begin(), png.begin() + 20), true},
      {"plain JPEG", jpeg, false},
      {"JPEG upright (Intel order)", WithSegment(jpeg, 0xE1, Exif(1, true)), false},
      {"JPEG upright (Motorola order)", WithSegment(jpeg, 0xE1, Exif(1, false)), false},
      {"JPEG turned by Exif", WithSegment(jpeg, 0xE1, Exif(6, true)), true},
      {"JPEG mirrored by Exif", WithSegment(jpeg, 0xE1, Exif(2, false)), true},
      {"JPEG with a colour profile", WithSegment(jpeg, 0xE2, {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1}), true},
      {"JPEG with a short Exif segment", WithSegment(jpeg, 0xE1, {'E', 'x'}), false},
      {"JPEG cut before its scan", std::vector<BYTE>(jpeg.begin(), jpeg.begin() + 30), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.loses, LosesInReencoding(c.bytes)) << c.what;
}

TEST(PictureTest, ScalingKeepsTheFormatAndTheTransparency) {
  struct Case { const char* what; std::vector<BYTE> bytes; PictureFormat format; int channels; };
  const Case cases[] = {
      {"PNG with alpha", Png(64, 48, 4), PictureFormat::png, 4},
      {"PNG", Png(64, 48, 3), PictureFormat::png, 3},
      {"JPEG", Jpeg(64, 48, 3), PictureFormat::jpeg, 3},
      {"grey JPEG", Jpeg(64, 48, 1), PictureFormat::jpeg, 3},  // stb's writer always writes three components
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> scaled = ScalePicture(c.bytes, {32, 24});
    ASSERT_FALSE(scaled.empty()) << c.what;
    EXPECT_EQ(c.format, PictureFormatOf(scaled)) << c.what;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(scaled.data(), static_cast<int>(scaled.size()), &width, &height, &channels, 0);
    ASSERT_NE(nullptr, pixels) << c.what;
    EXPECT_EQ(32, width) << c.what;
    EXPECT_EQ(24, height) << c.what;
    EXPECT_EQ(c.channels, channels) << c.what;
    const unsigned char* left = pixels + (12 * 32 + 4) * channels;
    EXPECT_NEAR(220, left[0], 6) << c.what;
    if (channels == 4) {
      // Premultiplied: where the edge mixes both halves, the transparent green does not bleed
      // into the red.
      const unsigned char* edge = pixels + (12 * 32 + 15) * channels;
      EXPECT_GT(edge[3], 100) << c.what;
      EXPECT_LT(edge[3], 255) << c.what;
      EXPECT_LT(edge[1], 10) << c.what;
      EXPECT_EQ(0, pixels[(12 * 32 + 24) * channels + 3]) << c.what;
    }
    stbi_image_free(pixels);
  }
  EXPECT_TRUE(ScalePicture({0xFF, 0xD8, 0xFF, 0xE0, 0, 4}, {8, 8}).empty());  // a JPEG that does not decode
  const std::string gif = "GIF89a";
  EXPECT_TRUE(ScalePicture(std::vector<BYTE>(gif.begin(), gif.end()), {8, 8}).empty());
}
