// The rules of fitting, applied to a picture's facts.
#include "host/pictures/picture_plan.h"

#include <climits>

#include "host/pictures/jpeg_codec.h"
#include "host/pictures/picture_scaling.h"

namespace {

Kept KeptFor(const PictureFacts& facts) {
  if (facts.format == PictureFormat::other) return Kept::otherFormat;
  if (!facts.readable) return Kept::unreadable;
  if (facts.colourProfile) return Kept::colourProfile;
  if (facts.colourChunks) return Kept::colourChunks;
  if (facts.turned) return Kept::turned;
  if (facts.animated) return Kept::animated;
  if (facts.cmyk) return Kept::cmyk;
  return Kept::no;
}

}  // namespace

FittingPlan PlanFitting(const std::vector<BYTE>& bytes, PixelSize box) {
  const PictureFacts facts = ReadPictureFacts(bytes);
  FittingPlan plan;
  plan.format = facts.format;
  plan.kept = KeptFor(facts);
  if (plan.kept != Kept::no) return plan;
  plan.size = {facts.width, facts.height};
  plan.box = box;
  plan.target = CoverSize(plan.size, box);
  PixelSize decoded = plan.size;
  if (facts.format == PictureFormat::jpeg) {
    plan.jpegEighths = JpegEighthsFor(plan.size, plan.target);
    decoded = JpegScaledSize(plan.size, plan.jpegEighths);
  }
  // Each side is below 2^31: the count of pixels fits, and a count past the limit stops there.
  const long long pixels = static_cast<long long>(decoded.width) * decoded.height;
  plan.decodedBytes =
      pixels > kMostDecodedBytes ? pixels : pixels * facts.channels * facts.bytesPerSample + facts.jpegCoefficientBytes;
  // stb's PNG decoder counts the file's bytes in an int.
  if (plan.decodedBytes > kMostDecodedBytes ||
      (facts.format == PictureFormat::png && bytes.size() > static_cast<size_t>(INT_MAX)))
    plan.kept = Kept::tooLarge;
  return plan;
}

bool TakesThePlace(const FittingPlan& plan, size_t before, size_t after) {
  if (after >= before) return false;
  if (plan.format == PictureFormat::jpeg && !plan.Scaled()) return after <= before - before / 10;
  return true;
}
