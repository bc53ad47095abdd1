// The tile's box: the lengths of the base and breakpoint style sheets, resolved for one window.
#include "host/pictures/fit_box.h"

#include "extension/extension_object.h"

namespace {

// The wrapper is as wide as the wall in the vertical mode and half as wide again in the others.
const double kWideWrapper = 1.5;
const double kVerticalWrapperHeight = 1.4;
const double kRotatedRowsWrapperHeight = 1.8;

// The text without the blanks around it, or nothing when it holds a character outside ASCII.
std::optional<std::string> TrimmedAscii(const CString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] > 0x7F) return std::nullopt;
    out += static_cast<char>(text[i]);
  }
  const size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return out.substr(first, out.find_last_not_of(" \t") - first + 1);
}

// Every length is scaled to CSS pixels once: the value's digits as one whole number over a
// power of ten, so both builds read the same double.
std::optional<double> ParseNumber(const std::string& digits) {
  long long whole = 0, scale = 1;
  bool point = false, any = false;
  for (char c : digits) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9' || whole > 100000000000LL) return std::nullopt;
    whole = whole * 10 + (c - '0');
    if (point) scale *= 10;
    any = true;
  }
  if (!any) return std::nullopt;
  return static_cast<double>(whole) / static_cast<double>(scale);
}

std::optional<double> Positive(std::optional<double> value) {
  if (value && *value > 0) return value;
  return std::nullopt;
}

}  // namespace

std::optional<double> ResolveLength(const CString& text, const FitWindow& window, std::optional<double> percentBase) {
  const std::optional<std::string> trimmed = TrimmedAscii(text);
  if (!trimmed) return std::nullopt;
  const std::string& s = *trimmed;
  const size_t unitAt = s.find_first_not_of("0123456789.");
  const std::string unit = unitAt == std::string::npos ? std::string() : s.substr(unitAt);
  const std::optional<double> number = ParseNumber(s.substr(0, unitAt));
  if (!number) return std::nullopt;
  if (unit.empty() || unit == "px") return *number;
  if (unit == "vw") return *number * window.width / 100;
  if (unit == "vh") return *number * window.height / 100;
  if (unit == "%" && percentBase) return *number * *percentBase / 100;
  return std::nullopt;
}

std::optional<TileBox> TileBoxFor(const WallLengths& wall, const FitWindow& window) {
  if (wall.rows < 1 || wall.columns < 1) return std::nullopt;
  const double rows = wall.rows, columns = wall.columns, border = 2.0 * wall.borderWidth;
  // The wall is a block of the page, as wide as the window; a height in % has an open height
  // above it. Only the rows' modes and a tile height in % depend on it.
  const std::optional<double> height =
      wall.height.IsEmpty() ? static_cast<double>(wall.heightPx) : ResolveLength(wall.height, window, std::nullopt);
  const double wrapperWidth = (wall.mode == 0 ? 1.0 : kWideWrapper) * window.width;
  // Spacing is a margin and a padding, whose % is of the wrapper's width; in the rows' modes it
  // also stands in a height's calc, where % has no height to go by.
  // An empty spacing leaves the margin and padding out (0), and the calc lines of the rows' modes,
  // which carry it, too: those tiles have no size.
  const bool columnsMode = wall.mode == 0 || wall.mode == 2;
  const std::optional<double> spacing =
      wall.spacing.IsEmpty() ? (columnsMode ? std::optional<double>(0.0) : std::nullopt)
                             : ResolveLength(wall.spacing, window, columnsMode ? std::optional<double>(wrapperWidth) : std::nullopt);
  if (!spacing) return std::nullopt;
  std::optional<double> width, tileHeight;
  switch (wall.mode) {
    case 0: {
      // The columns shrink to share the wrapper: each loses its padding, a spacing in all.
      width = Positive(wrapperWidth / columns - *spacing);
      const CString image = wall.imageHeight.IsEmpty() ? CString(_T("25vw")) : wall.imageHeight;
      const std::optional<double> column = height ? std::optional<double>(kVerticalWrapperHeight * *height) : std::nullopt;
      tileHeight = Positive(ResolveLength(image, window, column));  // the columns stretch to the wrapper
      break;
    }
    case 2: {
      width = Positive(wrapperWidth / columns);  // the columns keep their share and are centred
      const CString image = wall.imageHeight.IsEmpty() ? CString(_T("400px")) : wall.imageHeight;
      tileHeight = Positive(ResolveLength(image, window, std::nullopt));
      break;
    }
    case 1:
      if (!height) return std::nullopt;
      width = wall.imageWidth.IsEmpty() ? Positive(wrapperWidth / columns - 2 * *spacing - border * columns)
                                        : Positive(ResolveLength(wall.imageWidth, window, wrapperWidth));
      tileHeight = Positive(*height / rows - rows * *spacing / 2 - border * rows);
      break;
    case 3:
      if (!height) return std::nullopt;
      width = Positive(wrapperWidth / columns - 2 * *spacing - border * columns);
      tileHeight = Positive(kRotatedRowsWrapperHeight * *height / rows - (rows - 1) * *spacing / 2 - border * rows);
      break;
    default:
      return std::nullopt;
  }
  if (!width || !tileHeight) return std::nullopt;
  return TileBox{*width, *tileHeight};
}

WallLengths WallLengthsOf(const CZentaraExtension& object, int heightPx) {
  WallLengths wall;
  const bool turned = object.m_nAngle != 0 && (object.m_nOrientation == 0 || object.m_nOrientation == 1);
  wall.mode = turned ? object.m_nOrientation + 2 : object.m_nOrientation;
  wall.rows = object.m_nRows;
  wall.columns = object.m_nColumns;
  wall.height = object.m_strHeight;
  wall.spacing = object.m_strSpacing;
  wall.imageWidth = object.m_strImageWidth;
  wall.imageHeight = object.m_strImageHeight;
  wall.borderWidth = object.m_nBorderWidth;
  wall.heightPx = heightPx;
  return wall;
}

WallLengths BreakpointLengthsOf(const CZentaraExtension& object, int breakpoint, int heightPx) {
  WallLengths wall = WallLengthsOf(object, heightPx);
  CString entry;
  object.m_mapBreakpoints.Lookup(StringFromUtf8(std::to_string(breakpoint)), entry);
  AfxExtractSubString(wall.height, entry, 2, '|');
  CString spacing;
  AfxExtractSubString(spacing, entry, 3, '|');
  if (!spacing.IsEmpty()) wall.spacing = spacing;
  AfxExtractSubString(wall.imageWidth, entry, 4, '|');
  AfxExtractSubString(wall.imageHeight, entry, 5, '|');
  wall.borderWidth = 0;
  return wall;
}
