// Fitting the published pictures, one copy after another.
#include "host/verbs/fit_pictures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "host/pictures/fit_box.h"
#include "host/frame/host_files.h"
#include "host/frame/host_paths.h"
#include "host/pictures/picture_scaling.h"

namespace {

// Larger pictures are left as they are: decoding one would take more memory than a 32-bit host
// can count on.
const long long kMostPixels = 100LL * 1000 * 1000;

struct FitTally {
  int pictures = 0;
  int fitted = 0;
  long long before = 0;
  long long after = 0;
};

// The copy scaled to cover box, or nothing when it stays as it is.
std::optional<std::vector<BYTE>> FittedCopy(const std::vector<BYTE>& bytes, PixelSize box) {
  // stb counts a picture's bytes in an int.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  if (PictureFormatOf(bytes) == PictureFormat::other || LosesInReencoding(bytes)) return std::nullopt;
  const PixelSize size = PictureSize(bytes);
  if (size.width <= 0 || static_cast<long long>(size.width) * size.height > kMostPixels) return std::nullopt;
  const PixelSize target = CoverSize(size, box);
  if (target.width == size.width && target.height == size.height) return std::nullopt;
  std::vector<BYTE> fitted = ScalePicture(bytes, target);
  if (fitted.empty() || fitted.size() >= bytes.size()) return std::nullopt;
  return fitted;
}

// The tile's box in the fitting window: the base rules' box, or that of the narrowest stored
// breakpoint that the window's width also falls under, whose rules come last and win.
std::optional<TileBox> FittingWindowBox(const CZentaraExtension& object, int heightPx) {
  std::optional<int> applying;
  for (int width : StoredBreakpoints(object))  // widest first
    if (width >= kFitWindow.width) applying = width;
  return TileBoxFor(applying ? BreakpointLengthsOf(object, *applying, heightPx) : WallLengthsOf(object, heightPx), kFitWindow);
}

// The box in screen pixels, rounded up; a length beyond any picture's size is held there (no
// picture that is decoded is larger in either direction than kMostPixels).
PixelSize DeviceBox(const TileBox& box) {
  auto pixels = [](double css) { return static_cast<int>(std::min(std::ceil(css * kFitDensity), static_cast<double>(kMostPixels))); };
  return {pixels(box.width), pixels(box.height)};
}

}  // namespace

std::string FitPublishedPictures(const CZentaraExtension& object, const std::vector<PublishedPicture>& pictures,
                                 int heightPx) {
  const std::optional<TileBox> tile = FittingWindowBox(object, heightPx);
  if (!tile) return "Pictures left as they are: the tiles have no size of their own in a 1920 x 1080 window\n";
  const PixelSize box = DeviceBox(*tile);
  FitTally tally;
  std::set<std::string> done;
  for (const PublishedPicture& picture : pictures) {
    const std::string copy = DisplayPath(picture.copy);
    // A picture published onto itself is its own source.
    if (copy == DisplayPath(picture.source) || !done.insert(copy).second) continue;
    const CString path = StringFromUtf8(copy);
    const std::vector<BYTE> bytes = ReadWholeFile(path);
    const std::optional<std::vector<BYTE>> fitted = FittedCopy(bytes, box);
    ++tally.pictures;
    tally.before += static_cast<long long>(bytes.size());
    tally.after += static_cast<long long>(fitted ? fitted->size() : bytes.size());
    if (!fitted) continue;
    WriteWholeFile(path, *fitted);
    ++tally.fitted;
  }
  return "Fitted pictures to cover " + std::to_string(box.width) + " x " + std::to_string(box.height) +
         " pixels (a tile of a 1920 x 1080 window, twice over for high-density screens): " + std::to_string(tally.fitted) +
         " of " + std::to_string(tally.pictures) + " made smaller, " + std::to_string(tally.before) + " bytes to " +
         std::to_string(tally.after) + " bytes\n";
}
