// The palette's colour table and geometry without a window: scaling at several densities, the
// layout with and without boxes, cells, mouse targets, every arrow-key rule and the screen fit.
#include <gtest/gtest.h>

#include <set>

#include "afx/afxstring.h"
#include "controls/color_layout.h"
#include "controls/color_table.h"

namespace {

// Pins down numbers the palette relies on: the entries of g_namedColors and the rectangles,
// neighbours and hit targets PaletteLayout works out from them. A layout takes a density and an
// edge width, which settle cell size and inset in the constructor; Layout then adds the text size
// and the two box flags, and has to run before rectangles, popup size or key moves are asked for.
// Cases sit in tables walked by a loop, and the streamed values tell which row failed. The tests
// share no state.
TEST(ColorTableTest, HoldsEachColourAndEachNameOnce) {
  std::set<COLORREF> colours;
  std::set<CString> names;
  for (const NamedColor& entry : g_namedColors) {
    // A COLORREF is 0x00BBGGRR, so a plain colour leaves the top byte zero.
    EXPECT_EQ(0u, entry.crColor & 0xFF000000) << Utf8FromString(CString(entry.pszName));
    colours.insert(entry.crColor);
    names.insert(CString(entry.pszName));
  }
  // The sets drop repeats: in a table of 140 entries one doubled colour or name would leave 139.
  // The number is the grid's 14 columns times 10 rows.
  EXPECT_EQ(140u, colours.size());
  EXPECT_EQ(140u, names.size());
}

// An index here is also a cell number, row * 14 + column, so 57 (Blue) is row 4, column 1. Values
// are blue-green-red: 0xFF0000 is Blue and 0x0000FF is Red. Fuchsia and Aqua lie one step below
// Magenta and Cyan, because equal values would break the rule that a colour occurs once.
TEST(ColorTableTest, KeepsTheGridOrderAndTheMovedValues) {
  struct Case {
    int index;
    COLORREF colour;
    LPCWSTR name;
  } cases[] = {
      {0, 0x000000, L"Black"},          {1, 0x701919, L"Midnight Blue"},   {4, 0x000080, L"Maroon"},
      {13, 0x8515C7, L"Medium Violet Red"},
      {14, 0x4F4F4F, L"Dark Slate Gray"}, {28, 0x696969, L"Dim Gray"},     {40, 0xFE00FE, L"Fuchsia"},
      {42, 0x808080, L"Gray"},          {54, 0xFF00FF, L"Magenta"},        {57, 0xFF0000, L"Blue"},
      {61, 0x0000FF, L"Red"},           {63, 0xD2FAFA, L"Light Goldenrod Yellow"},
      {84, 0xD3D3D3, L"Light Gray"},    {112, 0xF5F5F5, L"White Smoke"},   {123, 0xFEFE00, L"Aqua"},
      {126, 0xFFFFFF, L"White"},        {134, 0x2FFFAD, L"Green Yellow"},  {137, 0xFFFF00, L"Cyan"},
      {139, 0xEEF5FF, L"Sea Shell"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.colour, g_namedColors[c.index].crColor) << c.index;
    // Wrapped in CString so that the texts are compared; two bare LPCWSTR would be compared by
    // address.
    EXPECT_EQ(CString(c.name), CString(g_namedColors[c.index].pszName)) << c.index;
  }
}

TEST(PaletteLayoutTest, ScalesFrom96PixelsPerInch) {
  struct Case {
    // v is a length at 96 dpi. Halves round up: 18 * 120 / 96 = 22.5 gives 23, and 5 * 144 / 96 =
    // 7.5 gives 8. At 106 the ratio is 1.104, just past the threshold, and 19.875 gives 20. A
    // density under 96 does not shrink anything.
    int dpi, v, scaled;
  } cases[] = {
      {96, 18, 18}, {120, 18, 23}, {144, 18, 27}, {192, 18, 36}, {100, 18, 18},
      {105, 18, 18},  // below 1.1 times 96: unchanged
      {106, 18, 20}, {120, 2, 3}, {144, 2, 3}, {144, 5, 8}, {72, 18, 18},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.scaled, PaletteLayout::ScaleForDpi(c.dpi, c.v)) << c.dpi << " dpi, " << c.v;
}

TEST(PaletteLayoutTest, GridWithoutBoxesAtEachDensity) {
  struct Case {
    // Width is 14 cells and two insets, height 10 cells and two insets: at 96 dpi 14 * 18 + 4 =
    // 256 and 10 * 18 + 4 = 184, at 120 dpi 14 * 23 + 6 = 328 and 10 * 23 + 6 = 236.
    int dpi, cell, inset, width, height;
  } cases[] = {{96, 18, 2, 256, 184}, {120, 23, 3, 328, 236}, {144, 27, 3, 384, 276}};
  for (const Case& c : cases) {
    PaletteLayout layout(c.dpi, 2);
    // With no text and no boxes the grid alone decides the popup's size.
    layout.Layout(CSize(0, 0), false, false);
    EXPECT_EQ(c.cell, layout.m_nCellSize) << c.dpi;
    EXPECT_EQ(c.inset, layout.m_nInset) << c.dpi;
    EXPECT_EQ(14, layout.m_nGridColumns);
    EXPECT_EQ(10, layout.m_nGridRows);
    EXPECT_EQ(CSize(c.width, c.height), layout.PopupSize()) << c.dpi;
    EXPECT_EQ(CRect(c.inset, c.inset, c.inset + c.cell, c.inset + c.cell), layout.CellRect(0));
    // Cell 139 is row 9, column 13. At 96 dpi it runs from 2 + 13 * 18 = 236 to 254 across, and
    // from 164 to 182 down.
    EXPECT_EQ(CRect(c.inset + 13 * c.cell, c.inset + 9 * c.cell, c.width - c.inset, c.height - c.inset),
              layout.CellRect(139))
        << "the last cell ends one inset before the popup's corner";
  }
}

TEST(PaletteLayoutTest, WideEdgesEnlargeTheCellsToKeepASwatch) {
  PaletteLayout layout(96, 6);  // 18 - 2*6 - 2 leaves 4, below 5
  EXPECT_EQ(6, layout.m_nInset);
  // The smallest swatch of 5, the 2 and both edges of 6 taken off above make 19, one more than the
  // usual 18.
  EXPECT_EQ(5 + 2 + 12, layout.m_nCellSize);
  PaletteLayout fits(96, 5);  // 18 - 10 - 2 leaves 6
  EXPECT_EQ(18, fits.m_nCellSize);
}

TEST(PaletteLayoutTest, BoxesStackAboveAndBelowTheGrid) {
  const CSize text(69, 13);  // "More Colors..." in the message font
  // 23 for this text. A box is h + 2 = 25 high: the default box runs from 2 to 27 and the first
  // cell starts at 29. With both boxes the custom box runs from 213 to 238 in a popup 242 high.
  const int h = 13 + 4 * 2 + 2;
  struct Case {
    bool bDefault, bCustom;
    CRect defaultBox, customBox;
    int height, firstCellTop;
  } cases[] = {
      {false, false, CRect(), CRect(), 184, 2},
      {true, false, CRect(2, 2, 254, h + 4), CRect(), 184 + 4 + h + 2, 2 + h + 2 + 2},
      {false, true, CRect(), CRect(2, 184, 254, 184 + 2 + h), 184 + 4 + 2 + h, 2},
      {true, true, CRect(2, 2, 254, h + 4), CRect(2, 213, 254, 213 + 2 + h), 213 + 4 + 2 + h, 29},
  };
  for (const Case& c : cases) {
    PaletteLayout layout(96, 2);
    layout.Layout(text, c.bDefault, c.bCustom);
    EXPECT_EQ(c.bDefault, layout.HasDefaultBox());
    EXPECT_EQ(c.bCustom, layout.HasCustomBox());
    // A box that was not asked for has an empty rectangle, which is what the CRect() entries
    // expect.
    EXPECT_EQ(c.defaultBox, layout.CellRect(CELL_DEFAULT)) << c.bDefault << c.bCustom;
    EXPECT_EQ(c.customBox, layout.CellRect(CELL_CUSTOM)) << c.bDefault << c.bCustom;
    EXPECT_EQ(CSize(256, c.height), layout.PopupSize()) << c.bDefault << c.bCustom;
    // Only the default box pushes the grid down, by 27 pixels; the custom box is placed below it.
    EXPECT_EQ(c.firstCellTop, layout.CellRect(0).top) << c.bDefault << c.bCustom;
  }
}

TEST(PaletteLayoutTest, AWideTextWidensThePopupAndItsBoxes) {
  PaletteLayout layout(96, 2);
  layout.Layout(CSize(300, 13), true, true);
  // The text's 300 plus an inset of 2 on both sides beats the grid's 256. The boxes stretch to
  // 302, while the last column still ends at 2 + 14 * 18 = 254.
  EXPECT_EQ(304, layout.PopupSize().cx);
  EXPECT_EQ(302, layout.CellRect(CELL_DEFAULT).right);
  EXPECT_EQ(302, layout.CellRect(CELL_CUSTOM).right);
  EXPECT_EQ(254, layout.CellRect(13).right) << "the grid keeps its size";
}

TEST(PaletteLayoutTest, RowsColumnsAndPlaces) {
  PaletteLayout both(96, 2);
  both.Layout(CSize(69, 13), true, true);
  PaletteLayout none(96, 2);
  none.Layout(CSize(), false, false);
  struct Case {
    const PaletteLayout* layout;
    // Cell 139 is 9 * 14 + 13. A box that is laid out gives its own id as both row and column; a
    // missing box, CELL_NONE and the first number past the grid give -1.
    int cell, row, column;
  } places[] = {
      {&none, 0, 0, 0},          {&none, 13, 0, 13},   {&none, 14, 1, 0},
      {&none, 139, 9, 13},       {&none, 140, -1, -1}, {&none, CELL_NONE, -1, -1},
      {&none, CELL_CUSTOM, -1, -1}, {&none, CELL_DEFAULT, -1, -1},
      {&both, CELL_CUSTOM, CELL_CUSTOM, CELL_CUSTOM}, {&both, CELL_DEFAULT, CELL_DEFAULT, CELL_DEFAULT},
  };
  for (const Case& c : places) {
    EXPECT_EQ(c.row, c.layout->RowOf(c.cell)) << c.cell;
    EXPECT_EQ(c.column, c.layout->ColumnOf(c.cell)) << c.cell;
  }
  struct At {
    const PaletteLayout* layout;
    // The way back from RowOf and ColumnOf. A box id in either place names that box if it is laid
    // out, and the custom box wins when both ids are given. Column 14 of row 0 must be refused:
    // plain arithmetic would turn it into cell 14, the start of the next row.
    int row, column, cell;
  } ats[] = {
      {&none, 0, 0, 0},   {&none, 9, 13, 139}, {&none, 10, 0, CELL_NONE}, {&none, 0, 14, CELL_NONE},
      {&none, -1, 0, CELL_NONE}, {&none, 0, CELL_CUSTOM, CELL_NONE}, {&both, 3, CELL_CUSTOM, CELL_CUSTOM},
      {&both, CELL_DEFAULT, 2, CELL_DEFAULT}, {&both, CELL_DEFAULT, CELL_CUSTOM, CELL_CUSTOM},
  };
  for (const At& c : ats) EXPECT_EQ(c.cell, c.layout->CellAt(c.row, c.column)) << c.row << "," << c.column;
  EXPECT_TRUE(none.CellRect(CELL_NONE).IsRectEmpty());
  EXPECT_TRUE(none.CellRect(140).IsRectEmpty());
  EXPECT_TRUE(none.CellRect(CELL_CUSTOM).IsRectEmpty());
}

TEST(PaletteLayoutTest, ThePointerFindsBoxesAndCells) {
  PaletteLayout none(96, 2);
  none.Layout(CSize(), false, false);
  PaletteLayout both(96, 2);
  both.Layout(CSize(69, 13), true, true);  // default box 2..27, cells drawn from 29, custom box 213..238
  struct Case {
    const PaletteLayout* layout;
    CPoint point;
    // Cell 0 covers 2 to 19, so 20 is already the next column. At the far side (253 - 2) / 18 = 13
    // and (181 - 2) / 18 = 9 give cell 139, while (255 - 2) / 18 = 14 is a column too far. Points
    // just left of the popup need a check of their own, since integer division would round -3 / 18
    // to column 0.
    int cell;
  } cases[] = {
      {&none, CPoint(2, 2), 0},         {&none, CPoint(19, 19), 0},     {&none, CPoint(20, 2), 1},
      {&none, CPoint(0, 0), 0},  // the margin left of and above the first cell counts as it
      // Outside the popup nothing is pointed at, though the capture reports such points: not
      // the button above it, nor left of it.
      {&none, CPoint(10, -5), CELL_NONE}, {&none, CPoint(-1, 5), CELL_NONE}, {&none, CPoint(-17, -17), CELL_NONE},
      {&none, CPoint(256, 10), CELL_NONE}, {&none, CPoint(10, 184), CELL_NONE},
      {&none, CPoint(253, 181), 139},   {&none, CPoint(255, 2), CELL_NONE}, {&none, CPoint(2, 183), CELL_NONE},
      {&both, CPoint(10, 4), CELL_DEFAULT}, {&both, CPoint(10, 28), CELL_DEFAULT},
      {&both, CPoint(10, 29), 0},
      {&both, CPoint(10, 45), 14},  // below a default box the rows are found one inset higher than drawn
      {&both, CPoint(10, 215), CELL_CUSTOM}, {&both, CPoint(10, 240), CELL_NONE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.cell, c.layout->CellFromPoint(c.point)) << c.point.x << "," << c.point.y;
}

// The values index the layouts array in the next test, so the order of both has to match.
enum Boxes { kNone, kDefaultOnly, kCustomOnly, kBoth };

TEST(PaletteLayoutTest, ArrowKeysFollowTheirTable) {
  PaletteLayout layouts[4] = {PaletteLayout(96, 2), PaletteLayout(96, 2), PaletteLayout(96, 2), PaletteLayout(96, 2)};
  layouts[kNone].Layout(CSize(69, 13), false, false);
  layouts[kDefaultOnly].Layout(CSize(69, 13), true, false);
  layouts[kCustomOnly].Layout(CSize(69, 13), false, true);
  layouts[kBoth].Layout(CSize(69, 13), true, true);
  const int D = CELL_DEFAULT, C = CELL_CUSTOM, N = CELL_NONE;
  struct Case {
    Boxes boxes;
    UINT key;
    // The keys go round a ring of default box, grid and custom box, leaving out a box that is
    // absent. Down adds 14 (5 to 19) and Right adds 1, even across a row's end. Leaving the grid
    // forgets the column: without boxes Down from 130 gives 0, not 4. From no cell, Down and Right
    // act as from cell 139, Up and Left as from cell 0.
    int from, to;
  } cases[] = {
      // Down
      {kBoth, VK_DOWN, D, 0},      {kBoth, VK_DOWN, C, D},        {kCustomOnly, VK_DOWN, C, 0},
      {kBoth, VK_DOWN, 5, 19},     {kBoth, VK_DOWN, 130, C},      {kDefaultOnly, VK_DOWN, 130, D},
      {kNone, VK_DOWN, 130, 0},    {kBoth, VK_DOWN, N, C},        {kDefaultOnly, VK_DOWN, N, D},
      {kNone, VK_DOWN, N, 0},
      // Up
      {kBoth, VK_UP, D, C},        {kDefaultOnly, VK_UP, D, 139}, {kBoth, VK_UP, C, 139},
      {kBoth, VK_UP, 19, 5},       {kBoth, VK_UP, 5, D},          {kCustomOnly, VK_UP, 5, C},
      {kNone, VK_UP, 5, 139},      {kBoth, VK_UP, N, D},          {kCustomOnly, VK_UP, N, C},
      {kNone, VK_UP, N, 139},
      // Right
      {kBoth, VK_RIGHT, D, 0},     {kBoth, VK_RIGHT, C, D},       {kCustomOnly, VK_RIGHT, C, 0},
      {kBoth, VK_RIGHT, 5, 6},     {kBoth, VK_RIGHT, 13, 14},     {kBoth, VK_RIGHT, 139, C},
      {kDefaultOnly, VK_RIGHT, 139, D}, {kNone, VK_RIGHT, 139, 0}, {kBoth, VK_RIGHT, N, C},
      {kNone, VK_RIGHT, N, 0},
      // Left
      {kBoth, VK_LEFT, D, C},      {kDefaultOnly, VK_LEFT, D, 139}, {kBoth, VK_LEFT, C, 139},
      {kBoth, VK_LEFT, 6, 5},      {kBoth, VK_LEFT, 14, 13},      {kBoth, VK_LEFT, 0, D},
      {kCustomOnly, VK_LEFT, 0, C}, {kNone, VK_LEFT, 0, 139},     {kBoth, VK_LEFT, N, D},
      {kNone, VK_LEFT, N, 139},
      // Not an arrow
      {kBoth, VK_HOME, 5, N},      {kBoth, VK_RETURN, 5, N},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.to, layouts[c.boxes].CellAfterKey(c.key, c.from))
        << "boxes " << c.boxes << ", key " << c.key << ", from " << c.from;
}

TEST(PaletteLayoutTest, ThePopupFitsTheScreen) {
  const CSize screen(1024, 768);
  const int picker = 20;
  struct Case {
    // The popup keeps its size and the two directions are settled separately. Right edge 1156 is
    // 132 too far, so left 900 becomes 768. A popup too low ends at the picker's top instead: 700
    // - 20 = 680, and 680 - 240 = 440.
    CRect in, out;
  } cases[] = {
      {CRect(100, 100, 356, 340), CRect(100, 100, 356, 340)},
      {CRect(900, 100, 1156, 340), CRect(768, 100, 1024, 340)},       // past the right edge: shifted left
      {CRect(-30, 100, 226, 340), CRect(0, 100, 256, 340)},          // past the left edge
      {CRect(100, 700, 356, 940), CRect(100, 440, 356, 680)},        // below: above the picker
      {CRect(900, 700, 1156, 940), CRect(768, 440, 1024, 680)},      // both
      {CRect(100, 528, 356, 768), CRect(100, 528, 356, 768)},        // touching the bottom still fits
  };
  for (const Case& c : cases) {
    CRect got = PaletteLayout::FitToScreen(c.in, screen, picker);
    EXPECT_EQ(c.out, got) << c.in.left << "," << c.in.top;
  }
}

}  // namespace
