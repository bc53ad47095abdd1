// Fitting the published pictures: the copies read and written here, fitted by the workers.
#include "host/verbs/fit_pictures.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "afx/file_ops.h"
#include "host/frame/host_files.h"
#include "host/frame/host_paths.h"
#include "host/pictures/fit_box.h"
#include "host/pictures/fitting_workers.h"

namespace {

// The box's sides are held at this many pixels: no decoder here reads a picture as long (stb
// reads at most 2^24 pixels a side, libjpeg 65 500), so a longer side covers any picture.
const int kLongestSide = 100 * 1000 * 1000;

struct FitTally {
  int pictures = 0;
  int fitted = 0;
  long long before = 0;
  long long after = 0;
};

// The tile's box in the fitting window: the base rules' box, or that of the narrowest stored
// breakpoint that the window's width also falls under, whose rules come last and win.
std::optional<TileBox> FittingWindowBox(const CZentaraExtension& object, int heightPx) {
  std::optional<int> applying;
  for (int width : StoredBreakpoints(object))  // widest first
    if (width >= kFitWindow.width) applying = width;
  return TileBoxFor(applying ? BreakpointLengthsOf(object, *applying, heightPx) : WallLengthsOf(object, heightPx), kFitWindow);
}

// The box in screen pixels, rounded up, each side held at kLongestSide.
PixelSize DeviceBox(const TileBox& box) {
  auto pixels = [](double css) {
    return static_cast<int>(std::min(std::ceil(css * kFitDensity), static_cast<double>(kLongestSide)));
  };
  return {pixels(box.width), pixels(box.height)};
}

}  // namespace

std::string FitPublishedPictures(const CZentaraExtension& object, const PublishCheck& published, int heightPx) {
  const std::optional<TileBox> tile = FittingWindowBox(object, heightPx);
  if (!tile) return "Pictures left as they are: the tiles have no size of their own in a 1920 x 1080 window\n";
  const PixelSize box = DeviceBox(*tile);
  FitTally tally;
  std::vector<HostFile> files;
  const auto finished = [&](FittingTask& task) {
    tally.before += static_cast<long long>(task.size);
    tally.after += static_cast<long long>(task.fitted ? task.fitted->size() : task.size);
    if (!task.fitted) return;
    WriteWholeFile(files[task.index], std::vector<BYTE>(task.fitted->begin(), task.fitted->end()));
    ++tally.fitted;
  };
  FittingWorkers workers(FittingThreads(), kMostDecodedBytes);
  const std::set<LvFileIdentity> sources = published.Sources();
  std::set<LvFileIdentity> done;
  for (const PublishedPicture& picture : published.Pictures()) {
    // Each copy once, however many spellings reach it; and never a file that a slide shows (a
    // picture published onto itself, by another letter case or through a link, is its own source).
    LvFileIdentity copy;
    if (!AfxGetFileIdentity(picture.copy, copy) || sources.count(copy) || !done.insert(copy).second) continue;
    files.push_back(HostFile::At(picture.copy));
    FittingTask task;
    task.index = files.size() - 1;
    task.bytes = ReadWholeFile(files.back());
    task.size = task.bytes.size();
    task.plan = PlanFitting(task.bytes, box);
    ++tally.pictures;
    if (task.plan.kept == Kept::no)
      workers.Add(std::move(task), finished);
    else
      finished(task);
  }
  workers.Finish(finished);
  return "Fitted pictures to cover " + std::to_string(box.width) + " x " + std::to_string(box.height) +
         " pixels (a tile of a 1920 x 1080 window, twice over for high-density screens): " + std::to_string(tally.fitted) +
         " of " + std::to_string(tally.pictures) + " made smaller, " + std::to_string(tally.before) + " bytes to " +
         std::to_string(tally.after) + " bytes\n";
}
