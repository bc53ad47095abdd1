// What a picture file carries, read from its bytes, and the rules of fitting over it: the covering
// size, the pictures left as they are, the memory they take decoded, and when a new encoding
// takes a copy's place.
#include <gtest/gtest.h>

#include <string>

#include "host/pictures/picture_plan.h"
#include "host/pictures/picture_scaling.h"
#include "host/pictures/tests/picture_fixtures.h"

using namespace fixtures;

namespace {

const PixelSize kBox = {960, 500};

// A PNG whose header claims width x height of colour type and depth, with one byte of data:
// enough for the rules, which read no further than the chunks.
std::vector<BYTE> PngHeader(unsigned width, unsigned height, BYTE depth, BYTE colourType) {
  std::vector<BYTE> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<BYTE> header = Numbers32({width, height});
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  for (const std::vector<BYTE>& chunk : {Chunk("IHDR", header), Chunk("IDAT", {0}), Chunk("IEND", {})})
    png.insert(png.end(), chunk.begin(), chunk.end());
  return png;
}

// jpeg with its frame's size made width x height and its precision and components as given.
std::vector<BYTE> WithFrame(std::vector<BYTE> jpeg, unsigned width, unsigned height, BYTE precision = 8,
                            BYTE components = 3, BYTE marker = 0xC0) {
  const size_t at = FrameAt(jpeg);
  jpeg[at + 1] = marker;
  jpeg[at + 4] = precision;
  jpeg[at + 5] = static_cast<BYTE>(height >> 8);
  jpeg[at + 6] = static_cast<BYTE>(height);
  jpeg[at + 7] = static_cast<BYTE>(width >> 8);
  jpeg[at + 8] = static_cast<BYTE>(width);
  jpeg[at + 9] = components;
  return jpeg;
}

// jpeg with its frame made one of four components (CMYK), each sampled fully.
std::vector<BYTE> FourComponents(std::vector<BYTE> jpeg) {
  const size_t at = FrameAt(jpeg), length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
  std::vector<BYTE> frame(jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(at + 2 + 10));
  frame[3] = 8 + 3 * 4;
  frame[9] = 4;
  frame.resize(10);
  for (BYTE c = 1; c <= 4; ++c) frame.insert(frame.end(), {c, 0x11, 0});
  jpeg.erase(jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(at + 2 + length));
  jpeg.insert(jpeg.begin() + static_cast<long>(at), frame.begin(), frame.end());
  return jpeg;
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

TEST(PictureTest, TheFactsOfAFile) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    int width, height, channels, bytesPerSample;
  };
  const Case cases[] = {
      {"RGBA PNG", Png(12, 9, 4), 12, 9, 4, 1},
      {"grey PNG", Png(12, 9, 1), 12, 9, 1, 1},
      {"16-bit RGB PNG", PngHeader(30, 20, 16, 2), 30, 20, 3, 2},
      {"palette PNG", PngHeader(30, 20, 8, 3), 30, 20, 3, 1},
      {"palette PNG with transparency", WithChunk(PngHeader(30, 20, 4, 3), "tRNS", {0}), 30, 20, 4, 1},
      {"grey PNG with transparency, 2 bits", WithChunk(PngHeader(30, 20, 2, 0), "tRNS", {0, 1}), 30, 20, 2, 1},
      {"colour JPEG", Jpeg(40, 24, 3), 40, 24, 3, 1},
      {"grey JPEG", Jpeg(40, 24, 1), 40, 24, 1, 1},
  };
  for (const Case& c : cases) {
    const PictureFacts facts = ReadPictureFacts(c.bytes);
    EXPECT_TRUE(facts.readable) << c.what;
    EXPECT_EQ(c.width, facts.width) << c.what;
    EXPECT_EQ(c.height, facts.height) << c.what;
    EXPECT_EQ(c.channels, facts.channels) << c.what;
    EXPECT_EQ(c.bytesPerSample, facts.bytesPerSample) << c.what;
  }
}

// Every picture that a re-encoding would show otherwise, or that cannot be decoded, is left as it
// is, and only those.
TEST(PictureTest, WhatIsLeftAsItIs) {
  const std::vector<BYTE> png = Png(8, 8, 4), jpeg = Jpeg(8, 8, 3);
  const std::vector<BYTE> srgbPrimaries = Numbers32({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000});
  const std::vector<BYTE> otherPrimaries = Numbers32({31270, 32900, 70000, 30000, 20000, 70000, 14000, 5000});
  std::vector<BYTE> noEnd = png;
  noEnd.resize(noEnd.size() - 12);
  const std::string gif = "GIF89a";
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    Kept kept;
  };
  const Case cases[] = {
      {"plain PNG", png, Kept::no},
      {"PNG with a text chunk", WithChunk(png, "tEXt", {'a', 0, 'b'}), Kept::no},
      {"16-bit PNG: screens show 8 bits of it", PngHeader(30, 20, 16, 6), Kept::no},
      {"PNG with a colour profile", WithChunk(png, "iCCP", {'p', 0, 0, 1, 2}), Kept::colourProfile},
      {"animated PNG", WithChunk(png, "acTL", {0, 0, 0, 2, 0, 0, 0, 0}), Kept::animated},
      {"PNG of gamma 1.0", WithChunk(png, "gAMA", Numbers32({100000})), Kept::colourChunks},
      {"PNG of sRGB's gamma 1/2.2", WithChunk(png, "gAMA", Numbers32({45455})), Kept::no},
      {"PNG with a gAMA chunk of the wrong length", WithChunk(png, "gAMA", {0, 0}), Kept::colourChunks},
      {"PNG with sRGB's primaries", WithChunk(png, "cHRM", srgbPrimaries), Kept::no},
      {"PNG with other primaries", WithChunk(png, "cHRM", otherPrimaries), Kept::colourChunks},
      {"PNG in sRGB, perceptual", WithChunk(png, "sRGB", {0}), Kept::no},
      {"PNG in sRGB, relative colorimetric", WithChunk(png, "sRGB", {1}), Kept::no},
      {"PNG in sRGB, saturation", WithChunk(png, "sRGB", {2}), Kept::colourChunks},
      {"PNG in sRGB, absolute colorimetric", WithChunk(png, "sRGB", {3}), Kept::colourChunks},
      {"PNG turned by eXIf before its data", WithChunk(png, "eXIf", Tiff(6, true)), Kept::turned},
      {"PNG turned by eXIf after its data", WithChunk(png, "eXIf", Tiff(6, false), true), Kept::turned},
      {"PNG mirrored by eXIf after its data", WithChunk(png, "eXIf", Tiff(2, true), true), Kept::turned},
      {"PNG upright by eXIf", WithChunk(png, "eXIf", Tiff(1, true), true), Kept::no},
      {"PNG cut in its header", std::vector<BYTE>(png.begin(), png.begin() + 20), Kept::unreadable},
      {"PNG without its end", noEnd, Kept::unreadable},
      {"PNG of a depth its colour type does not have", PngHeader(30, 20, 4, 2), Kept::unreadable},
      {"plain JPEG", jpeg, Kept::no},
      {"JPEG upright (Intel order)", WithSegment(jpeg, 0xE1, Exif(1, true)), Kept::no},
      {"JPEG upright (Motorola order)", WithSegment(jpeg, 0xE1, Exif(1, false)), Kept::no},
      {"JPEG turned by Exif", WithSegment(jpeg, 0xE1, Exif(6, true)), Kept::turned},
      {"JPEG mirrored by Exif", WithSegment(jpeg, 0xE1, Exif(2, false)), Kept::turned},
      {"JPEG with a colour profile",
       WithSegment(jpeg, 0xE2, {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1}), Kept::colourProfile},
      {"JPEG with a short Exif segment", WithSegment(jpeg, 0xE1, {'E', 'x'}), Kept::no},
      {"JPEG cut before its scan", std::vector<BYTE>(jpeg.begin(), jpeg.begin() + 30), Kept::unreadable},
      {"JPEG of four components", FourComponents(jpeg), Kept::cmyk},
      {"JPEG whose frame is shorter than its components", WithFrame(jpeg, 8, 8, 8, 4), Kept::unreadable},
      {"JPEG of 12-bit samples", WithFrame(jpeg, 8, 8, 12), Kept::unreadable},
      {"lossless JPEG", WithFrame(jpeg, 8, 8, 8, 3, 0xC3), Kept::unreadable},
      {"GIF", std::vector<BYTE>(gif.begin(), gif.end()), Kept::otherFormat},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(c.kept), static_cast<int>(PlanFitting(c.bytes, kBox).kept)) << c.what;
}

// The memory limit counts the bytes a picture takes decoded, at the scale it is decoded at: a
// 16-bit RGBA PNG of 8000 x 8000 is exactly kMostDecodedBytes, and a large JPEG is decoded at
// an eighth of its size where that still covers the box, unless it comes in several scans, whose
// coefficients the decoder holds whole.
TEST(PictureTest, TheBytesAPictureTakesDecoded) {
  const std::vector<BYTE> jpeg = Jpeg(16, 16, 3);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    long long decoded;
    int eighths;
    Kept kept;
  };
  const Case cases[] = {
      {"16-bit RGBA PNG at the limit", PngHeader(8000, 8000, 16, 6), 8000LL * 8000 * 8, 8, Kept::no},
      {"16-bit RGBA PNG a row past it", PngHeader(8000, 8001, 16, 6), 8000LL * 8001 * 8, 8, Kept::tooLarge},
      {"16-bit RGBA PNG of 10000 x 10000", PngHeader(10000, 10000, 16, 6), 10000LL * 10000 * 8, 8, Kept::tooLarge},
      {"8-bit RGBA PNG of 100 megapixels", PngHeader(10000, 10000, 8, 6), 10000LL * 10000 * 4, 8, Kept::no},
      {"PNG of the largest sides a header holds", PngHeader(0x7FFFFFFF, 0x7FFFFFFF, 16, 6), 0x7FFFFFFFLL * 0x7FFFFFFF,
       8, Kept::tooLarge},
      {"JPEG of 3000 x 2000: 3/8 covers 960 x 640", WithFrame(jpeg, 3000, 2000), 1125LL * 750 * 3, 3, Kept::no},
      {"JPEG of 40000 x 30000: an eighth", WithFrame(jpeg, 40000, 30000), 5000LL * 3750 * 3, 1, Kept::no},
      {"JPEG of 900 x 2400: not scaled", WithFrame(jpeg, 900, 2400), 900LL * 2400 * 3, 8, Kept::no},
      {"grey JPEG of 3000 x 2000", WithFrame(Jpeg(16, 16, 1), 3000, 2000, 8, 1), 1125LL * 750, 3, Kept::no},
      // 4:2:0: luma in 376 x 250 blocks (375 across, rounded up to its sampling), each chroma in
      // 188 x 125, 128 bytes a block.
      {"progressive JPEG of 3000 x 2000", WithFrame(jpeg, 3000, 2000, 8, 3, 0xC2),
       1125LL * 750 * 3 + (376LL * 250 + 2 * 188 * 125) * 128, 3, Kept::no},
      {"progressive JPEG of 40000 x 30000", WithFrame(jpeg, 40000, 30000, 8, 3, 0xC2),
       5000LL * 3750 * 3 + (5000LL * 3750 + 2 * 2500 * 1875) * 128, 1, Kept::tooLarge},
  };
  for (const Case& c : cases) {
    const FittingPlan plan = PlanFitting(c.bytes, kBox);
    EXPECT_EQ(static_cast<int>(c.kept), static_cast<int>(plan.kept)) << c.what;
    EXPECT_EQ(c.decoded, plan.decodedBytes) << c.what;
    EXPECT_EQ(c.eighths, plan.jpegEighths) << c.what;
  }
}

TEST(PictureTest, ANewEncodingTakesTheCopysPlace) {
  FittingPlan scaledJpeg, jpeg, png;
  scaledJpeg.format = jpeg.format = PictureFormat::jpeg;
  png.format = PictureFormat::png;
  scaledJpeg.size = {3000, 2000};
  scaledJpeg.target = {960, 640};
  jpeg.size = jpeg.target = png.size = png.target = {900, 600};
  struct Case {
    const char* what;
    const FittingPlan& plan;
    size_t before, after;
    bool takes;
  };
  const Case cases[] = {
      {"scaled JPEG, smaller", scaledJpeg, 1000, 999, true},
      {"scaled JPEG, as large", scaledJpeg, 1000, 1000, false},
      {"JPEG not scaled, a tenth smaller", jpeg, 1000, 900, true},
      {"JPEG not scaled, less than a tenth smaller", jpeg, 1000, 901, false},
      {"PNG not scaled, a byte smaller: nothing lost", png, 1000, 999, true},
      {"PNG not scaled, larger", png, 1000, 1001, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.takes, TakesThePlace(c.plan, c.before, c.after)) << c.what;
}
