// The box a wall's tiles show their pictures in, in CSS pixels, for one browser window: what the
// style sheets' rules give a tile's width and height, each layout mode with its own rules.
#pragma once

#include <optional>

#include "afx/afx.h"

class CZentaraExtension;

// The window pictures are fitted for, in CSS pixels, and the screens' pixels per CSS pixel.
struct FitWindow {
  double width;
  double height;
};
const FitWindow kFitWindow = {1920, 1080};
const int kFitDensity = 2;

// The settings the tile's size depends on, as the style sheets read them.
struct WallLengths {
  int mode = 2;                // LayoutMode: 0 vertical, 1 horizontal, 2 and 3 their rotated forms
  int rows = 4;
  int columns = 6;
  CString height;              // the wall's height; empty: heightPx
  CString spacing;
  CString imageWidth;          // mode 1 only; empty: the column's share of the row
  CString imageHeight;         // modes 0 and 2; empty: the mode's default (25vw, 400px)
  int borderWidth = 0;         // pixels
  int heightPx = 600;          // what "$HEIGHT$" stands for
};

struct TileBox {
  double width;
  double height;
};

// A CSS length as the style sheets write it (a number with px, vw, vh or %, or without a unit,
// which is pixels) in CSS pixels for window; % of percentBase, and nothing without one. Nothing
// for any other text (another unit, a sign, a calc).
std::optional<double> ResolveLength(const CString& text, const FitWindow& window, std::optional<double> percentBase);

// The tile's size for window; nothing when a length it depends on cannot be resolved there (a
// unit other than px, vw, vh and %, a % of a height the page leaves open, a mode without tile
// rules) or when it comes to nothing.
std::optional<TileBox> TileBoxFor(const WallLengths& wall, const FitWindow& window);

// The object's lengths as they stand (the breakpoint last loaded), for a wall heightPx high.
WallLengths WallLengthsOf(const CZentaraExtension& object, int heightPx);

// The lengths that the style text of a stored breakpoint gives the tiles: its entry's height,
// spacing and image sizes, each empty one with that text's default (heightPx, the wall's own
// spacing, the calc form, the mode's image height), and no border terms, which that text's tile
// lines do not carry.
WallLengths BreakpointLengthsOf(const CZentaraExtension& object, int breakpoint, int heightPx);
