// One picture fitted, and many at once on the workers within their budget of memory.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/pictures/fitting_workers.h"
#include "host/pictures/picture_fitting.h"
#include "host/pictures/tests/picture_fixtures.h"

using namespace fixtures;

namespace {

const PixelSize kBox = {96, 50};

PictureFacts Facts(const PictureBytes& bytes) { return ReadPictureFacts(Bytes(bytes)); }

std::optional<PictureBytes> Fit(const std::vector<BYTE>& bytes, PixelSize box = kBox) {
  return FitPicture(bytes, PlanFitting(bytes, box));
}

}  // namespace

TEST(FittingTest, APictureScaledToCoverTheBox) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    PictureFormat format;
    int channels;
  };
  const Case cases[] = {
      {"JPEG", Jpeg(300, 200, 3, 95, true), PictureFormat::jpeg, 3},
      {"grey JPEG", Jpeg(300, 200, 1, 95, true), PictureFormat::jpeg, 1},
      {"PNG with alpha", Png(300, 200, 4), PictureFormat::png, 4},
      {"PNG", Png(300, 200, 3), PictureFormat::png, 3},
  };
  for (const Case& c : cases) {
    const std::optional<PictureBytes> fitted = Fit(c.bytes);
    ASSERT_TRUE(fitted) << c.what;
    const PictureFacts facts = Facts(*fitted);
    EXPECT_EQ(c.format, facts.format) << c.what;
    EXPECT_EQ(96, facts.width) << c.what;
    EXPECT_EQ(64, facts.height) << c.what;
    EXPECT_EQ(c.channels, facts.channels) << c.what;
    EXPECT_LT(fitted->size(), c.bytes.size()) << c.what;
  }
}

// Pictures that need no scaling are encoded again where that makes them smaller: a 16-bit PNG
// as 8 bits, a JPEG of a quality beyond what its likeness needs; one already encoded lightly
// stays as it is, and so does every picture the rules keep.
TEST(FittingTest, APictureThatNeedsNoScaling) {
  std::vector<BYTE> wide = {};
  for (int y = 0; y < 40; ++y) {
    wide.push_back(0);
    for (int x = 0; x < 80 * 3; ++x) wide.insert(wide.end(), {static_cast<BYTE>(x + y), static_cast<BYTE>(x * y)});
  }
  const std::vector<BYTE> sixteenBit = RawPng(80, 40, 16, 2, wide);
  const std::optional<PictureBytes> eightBit = Fit(sixteenBit);
  ASSERT_TRUE(eightBit);
  EXPECT_EQ(80, Facts(*eightBit).width);
  EXPECT_EQ(1, Facts(*eightBit).bytesPerSample);

  const std::vector<BYTE> fine = Jpeg(90, 60, 3, 100, true), light = Jpeg(90, 60, 3, 60, true, true);
  const std::optional<PictureBytes> again = Fit(fine);
  ASSERT_TRUE(again);
  EXPECT_EQ(90, Facts(*again).width);
  EXPECT_LE(again->size(), fine.size() - fine.size() / 10);
  EXPECT_FALSE(Fit(light));
  EXPECT_FALSE(Fit(WithSegment(fine, 0xE1, Exif(6, true))));
  EXPECT_FALSE(Fit(WithChunk(sixteenBit, "gAMA", Numbers32({100000}))));
}

TEST(FittingTest, APictureWhoseDataIsNotWhatItsHeaderSays) {
  std::vector<BYTE> png = Png(300, 200, 3);
  png[8 + 8 + 3] = 150;  // the header's width, low byte: 300 becomes 406; stb reads what the header says
  EXPECT_FALSE(Fit(png));
  std::vector<BYTE> jpeg = Jpeg(300, 200, 3, 95, true);
  jpeg.resize(jpeg.size() - 100);
  EXPECT_FALSE(Fit(jpeg));
}

// The workers hand every task back on the calling thread, never run more decoded bytes at once
// than the budget (one task larger than it runs alone), and give the bytes one thread gives.
TEST(FittingTest, WorkersShareTheBudget) {
  std::vector<std::vector<BYTE>> pictures;
  for (int i = 0; i < 12; ++i)
    pictures.push_back(i % 3 == 0 ? Png(200 + 10 * i, 150, 4) : Jpeg(300 + 20 * i, 200, 3, 95, true));
  const std::thread::id caller = std::this_thread::get_id();
  auto run = [&](int threads, long long budget, long long* most) {
    std::vector<std::optional<PictureBytes>> results(pictures.size());
    size_t handed = 0;
    {
      FittingWorkers workers(threads, budget);
      const auto done = [&](FittingTask& task) {
        EXPECT_EQ(caller, std::this_thread::get_id());
        EXPECT_TRUE(task.bytes.empty());  // the copy's bytes go as soon as it is fitted
        results[task.index] = std::move(task.fitted);
        ++handed;
      };
      for (size_t i = 0; i < pictures.size(); ++i) {
        FittingTask task;
        task.index = i;
        task.bytes = pictures[i];
        task.size = pictures[i].size();
        task.plan = PlanFitting(task.bytes, kBox);
        workers.Add(std::move(task), done);
      }
      workers.Finish(done);
      *most = workers.MostInWork();
    }
    EXPECT_EQ(pictures.size(), handed);
    return results;
  };
  long long alone = 0, shared = 0, tight = 0;
  const auto one = run(1, kMostDecodedBytes, &alone);
  const auto many = run(8, kMostDecodedBytes, &shared);
  // A budget that holds one picture at a time: each then runs alone.
  const auto single = run(8, 1, &tight);
  long long largest = 0;
  for (const std::vector<BYTE>& picture : pictures)
    largest = std::max(largest, PlanFitting(picture, kBox).decodedBytes);
  EXPECT_EQ(largest, tight);
  EXPECT_LE(shared, kMostDecodedBytes);
  for (size_t i = 0; i < pictures.size(); ++i) {
    ASSERT_TRUE(one[i] && many[i] && single[i]) << i;
    EXPECT_TRUE(*one[i] == *many[i]) << i;
    EXPECT_TRUE(*one[i] == *single[i]) << i;
  }
}
