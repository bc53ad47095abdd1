// The codecs, the resampler, the likeness and the choice of a JPEG's quality.
#include <gtest/gtest.h>

#include <string>

#include "host/pictures/jpeg_quality.h"
#include "host/pictures/picture_format.h"
#include "host/pictures/picture_scaling.h"
#include "host/pictures/tests/picture_fixtures.h"

using namespace fixtures;

namespace {

bool SamePixels(const Pixels& a, const Pixels& b) {
  return a.width == b.width && a.height == b.height && a.channels == b.channels &&
         std::equal(a.samples.get(), a.samples.get() + a.Bytes(), b.samples.get());
}

// The colour type in a PNG's header.
int ColourType(const PictureBytes& png) { return png.size() > 25 ? png[25] : -1; }

// A JPEG's components with their sampling factors (high nibble across, low down), from its frame.
std::vector<int> Sampling(const PictureBytes& jpeg) {
  const std::vector<BYTE> bytes = Bytes(jpeg);
  const size_t at = FrameAt(bytes);
  std::vector<int> factors;
  for (int c = 0; c < bytes[at + 9]; ++c) factors.push_back(bytes[at + 11 + 3 * c]);
  return factors;
}

}  // namespace

TEST(CodecTest, PngKeepsEveryPixelWithTheFewestChannels) {
  Pixels opaque = Picture(40, 30, 4);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) opaque.Row(y)[x * 4 + 3] = 255;
  Pixels grey = Picture(40, 30, 3);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) grey.Row(y)[x * 3 + 1] = grey.Row(y)[x * 3 + 2] = grey.Row(y)[x * 3];
  struct Case {
    const char* what;
    const Pixels& pixels;
    int colourType;
  };
  const Pixels rgba = Picture(40, 30, 4), rgb = Picture(40, 30, 3), greyAlpha = Picture(40, 30, 2),
               one = Picture(40, 30, 1);
  const Case cases[] = {
      {"colour and alpha", rgba, 6},
      {"colour", rgb, 2},
      {"grey and alpha", greyAlpha, 4},
      {"grey", one, 0},
      {"opaque everywhere: no alpha", opaque, 2},
      {"grey in three channels: grey", grey, 0},
  };
  for (const Case& c : cases) {
    const PictureBytes png = EncodePng(c.pixels);
    EXPECT_EQ(c.colourType, ColourType(png)) << c.what;
    const std::optional<Pixels> back = DecodePng(Bytes(png));
    ASSERT_TRUE(back) << c.what;
    // Decoded with the channels written, the same values in those channels.
    const int kept = back->channels;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const BYTE* in = c.pixels.Row(y) + x * c.pixels.channels;
        const BYTE* out = back->Row(y) + x * kept;
        ASSERT_EQ(in[0], out[0]) << c.what << " at " << x << ", " << y;
        if (kept >= 3) ASSERT_EQ(in[2], out[2]) << c.what;
        if (kept == 2 || kept == 4) ASSERT_EQ(in[c.pixels.channels - 1], out[kept - 1]) << c.what;
      }
  }
}

// 16-bit samples are rounded to the nearest 8-bit value (v / 257), where stb's own conversion
// drops the low byte.
TEST(CodecTest, SixteenBitSamplesAreRounded) {
  const unsigned samples[] = {0, 65535, 257 * 128, 257 * 100 + 128, 257 * 100 + 129, 127, 129};
  const int expected[] = {0, 255, 128, 100, 101, 0, 1};
  std::vector<BYTE> row = {0};
  for (unsigned v : samples) row.insert(row.end(), {static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)});
  const std::optional<Pixels> pixels = DecodePng(RawPng(7, 1, 16, 0, row));
  ASSERT_TRUE(pixels);
  ASSERT_EQ(1, pixels->channels);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(expected[i], pixels->Row(0)[i]) << samples[i];
}

TEST(CodecTest, PngThatDoesNotDecode) {
  std::vector<BYTE> png = Png(40, 30, 3);
  png.resize(png.size() / 2);
  EXPECT_FALSE(DecodePng(png));
  EXPECT_FALSE(DecodePng({}));
}

TEST(CodecTest, JpegIsWrittenAsPhotographsForTheWebAre) {
  const PictureBytes colour = EncodeJpeg(Picture(64, 48, 3), 80, true), grey = EncodeJpeg(Picture(64, 48, 1), 80, true);
  EXPECT_EQ((std::vector<int>{0x22, 0x11, 0x11}), Sampling(colour));  // chroma at half resolution both ways
  EXPECT_EQ((std::vector<int>{0x11}), Sampling(grey));                // grey in one component
  // Huffman tables made for the picture: fewer bytes, the same pixels.
  const PictureBytes plain = EncodeJpeg(Picture(64, 48, 3), 80, false);
  EXPECT_LT(colour.size(), plain.size());
  const std::optional<Pixels> a = DecodeJpeg(colour.data(), colour.size(), 8),
                              b = DecodeJpeg(plain.data(), plain.size(), 8);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(SamePixels(*a, *b));
}

TEST(CodecTest, JpegDecodesAtEighths) {
  struct Case {
    PixelSize size, target;
    int eighths;
    PixelSize decoded;
  };
  const Case cases[] = {
      {{3000, 2000}, {960, 640}, 3, {1125, 750}},    {{3000, 2000}, {1500, 1000}, 4, {1500, 1000}},
      {{3000, 2000}, {1501, 1000}, 5, {1875, 1250}}, {{3000, 2000}, {375, 250}, 1, {375, 250}},
      {{3001, 2001}, {376, 251}, 1, {376, 251}},  // each side rounded up
      {{900, 2400}, {900, 2400}, 8, {900, 2400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.eighths, JpegEighthsFor(c.size, c.target)) << c.size.width << " to " << c.target.width;
    const PixelSize got = JpegScaledSize(c.size, c.eighths);
    EXPECT_EQ(c.decoded.width, got.width);
    EXPECT_EQ(c.decoded.height, got.height);
  }
  const PictureBytes jpeg = EncodeJpeg(Picture(101, 61, 3), 90, true);
  for (int eighths = 1; eighths <= 8; ++eighths) {
    const std::optional<Pixels> pixels = DecodeJpeg(jpeg.data(), jpeg.size(), eighths);
    ASSERT_TRUE(pixels) << eighths;
    EXPECT_EQ(JpegScaledSize({101, 61}, eighths).width, pixels->width) << eighths;
    EXPECT_EQ(JpegScaledSize({101, 61}, eighths).height, pixels->height) << eighths;
    EXPECT_NEAR(220, pixels->Row(pixels->height / 2)[3 * (pixels->width / 4)], 12) << eighths;  // the red half
  }
}

// A JPEG cut short decodes with a warning, and is then no picture to fit.
TEST(CodecTest, JpegThatDoesNotDecodeCleanly) {
  const PictureBytes jpeg = EncodeJpeg(Picture(64, 48, 3, true), 90, false);
  EXPECT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), 8));
  EXPECT_FALSE(DecodeJpeg(jpeg.data(), jpeg.size() - 200, 8));
  EXPECT_FALSE(DecodeJpeg(jpeg.data(), 40, 8));
  const BYTE gif[] = {'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_FALSE(DecodeJpeg(gif, sizeof gif, 8));
}

TEST(CodecTest, ResamplingKeepsTheTransparencyApart) {
  const Pixels scaled = Resample(Picture(64, 48, 4), {32, 24});
  EXPECT_EQ(32, scaled.width);
  EXPECT_EQ(24, scaled.height);
  EXPECT_NEAR(220, scaled.Row(12)[4 * 4], 6);
  // Premultiplied: where the edge mixes both halves, the transparent green does not bleed into
  // the red.
  const BYTE* edge = scaled.Row(12) + 15 * 4;
  EXPECT_GT(edge[3], 100);
  EXPECT_LT(edge[3], 255);
  EXPECT_LT(edge[1], 10);
  EXPECT_EQ(0, scaled.Row(12)[24 * 4 + 3]);
}

TEST(CodecTest, TheRegionATileShows) {
  struct Case {
    PixelSize picture, box;
    Region region;
  };
  const Case cases[] = {
      {{960, 640}, {960, 500}, {0, 70, 960, 500}},
      {{1216, 912}, {880, 912}, {168, 0, 880, 912}},
      {{900, 2400}, {960, 500}, {0, 966, 900, 468}},  // shown as wide as the picture: 468.75 rows
      {{100, 100}, {100, 100}, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    const Region got = ShownRegion(c.picture, c.box);
    EXPECT_EQ(c.region.x, got.x) << c.picture.width << " x " << c.picture.height;
    EXPECT_EQ(c.region.y, got.y) << c.picture.width << " x " << c.picture.height;
    EXPECT_EQ(c.region.width, got.width) << c.picture.width << " x " << c.picture.height;
    EXPECT_EQ(c.region.height, got.height) << c.picture.width << " x " << c.picture.height;
  }
}

TEST(CodecTest, LikenessFallsWithWhatAnEncodingLoses) {
  const Pixels picture = Picture(96, 64, 3, true);
  const Region all = {0, 0, 96, 64};
  const LikenessReference reference(picture, all);
  EXPECT_EQ(1.0, reference.To(picture));
  double last = 1.0;
  for (int quality : {95, 75, 40, 10}) {
    const PictureBytes jpeg = EncodeJpeg(picture, quality, false);
    const double likeness = reference.To(*DecodeJpeg(jpeg.data(), jpeg.size(), 8));
    EXPECT_LT(likeness, last) << quality;
    last = likeness;
  }
  // Only the region counts: a change outside it is not seen.
  Pixels changed = Picture(96, 64, 3, true);
  for (int x = 0; x < 96; ++x) changed.Row(0)[3 * x] ^= 0x55;
  EXPECT_EQ(1.0, LikenessReference(picture, {0, 8, 96, 56}).To(changed));
  EXPECT_LT(LikenessReference(picture, all).To(changed), 1.0);
}

// The quality chosen is the lowest in the range whose encoding keeps the target; grain needs more
// of it than a smooth picture does.
TEST(CodecTest, TheLowestQualityThatKeepsTheLikeness) {
  const Pixels noisy = Photo(128, 96, true), smooth = Photo(128, 96, false);
  const Region all = {0, 0, 128, 96};
  auto likeness = [&](const Pixels& pixels, int quality) {
    const PictureBytes jpeg = EncodeJpeg(pixels, quality, false);
    return LikenessReference(pixels, all).To(*DecodeJpeg(jpeg.data(), jpeg.size(), 8));
  };
  const int quality = ChooseJpegQuality(noisy, all);
  EXPECT_GT(quality, kLowestQuality);
  EXPECT_LT(quality, kHighestQuality);
  EXPECT_GE(likeness(noisy, quality), kLikenessTarget);
  EXPECT_LT(likeness(noisy, quality - 1), kLikenessTarget);
  EXPECT_LT(ChooseJpegQuality(smooth, all), quality);
  EXPECT_EQ(kHighestQuality, ChooseJpegQuality(noisy, {0, 0, 7, 96}));  // too narrow to measure
}
