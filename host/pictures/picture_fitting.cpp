// Decode, scale, encode.
#include "host/pictures/picture_fitting.h"

#include "host/pictures/jpeg_codec.h"
#include "host/pictures/jpeg_quality.h"
#include "host/pictures/picture_scaling.h"
#include "host/pictures/png_codec.h"

namespace {

std::optional<Pixels> Decode(const std::vector<BYTE>& bytes, const FittingPlan& plan) {
  if (plan.format == PictureFormat::jpeg) return DecodeJpeg(bytes.data(), bytes.size(), plan.jpegEighths);
  return DecodePng(bytes);
}

PictureBytes Encode(const Pixels& pixels, const FittingPlan& plan) {
  if (plan.format == PictureFormat::png) return EncodePng(pixels);
  const int quality = ChooseJpegQuality(pixels, ShownRegion(pixels.Size(), plan.box));
  return EncodeJpeg(pixels, quality, true);
}

}  // namespace

std::optional<PictureBytes> FitPicture(const std::vector<BYTE>& bytes, const FittingPlan& plan) {
  if (plan.kept != Kept::no) return std::nullopt;
  std::optional<Pixels> pixels = Decode(bytes, plan);
  // The header said one size and the data another: the picture is not what it claims.
  if (!pixels ||
      (plan.format == PictureFormat::png && (pixels->width != plan.size.width || pixels->height != plan.size.height)))
    return std::nullopt;
  if (pixels->width != plan.target.width || pixels->height != plan.target.height) {
    Pixels scaled = Resample(*pixels, plan.target);
    pixels.reset();  // the decoded samples go before the encoding's buffers come
    pixels = std::move(scaled);
  }
  PictureBytes encoded = Encode(*pixels, plan);
  if (encoded.empty() || !TakesThePlace(plan, bytes.size(), encoded.size())) return std::nullopt;
  return encoded;
}
