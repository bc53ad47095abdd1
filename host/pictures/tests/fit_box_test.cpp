// The tiles' box in a 1920 x 1080 window, from the lengths of each layout mode's rules.
#include <gtest/gtest.h>

#include "host/pictures/fit_box.h"

namespace {

// Lengths are compared as text, so a missing value compares as "none" and failures print readably.
// std::to_string keeps six decimals, which hides floating-point noise: 1920 * 12.5 / 100 only has
// to read 240.000000.
std::string Text(const std::optional<double>& value) { return value ? std::to_string(*value) : "none"; }

// Both sides go into one string, so a single comparison checks the box and its absence alike. A
// width such as 300.8, which has no exact binary form, still matches to six decimals.
std::string Text(const std::optional<TileBox>& box) {
  return box ? std::to_string(box->width) + " x " + std::to_string(box->height) : "none";
}

}  // namespace

// A bare number counts as pixels, vw and vh are hundredths of the window (50vh of 1080 is 540),
// and spaces may surround a length but not split it. Units in capitals, signs, exponents,
// font-relative units and calc() give no value rather than a guess.
TEST(FitBoxTest, LengthsResolveForTheWindow) {
  // percentBase is what a percentage is taken of: 10% of 300 is 30, and without a base the same
  // text has no value. An empty px expects that absence, which differs from the valid length 0.
  struct Case { const WCHAR* text; std::optional<double> percentBase; std::optional<double> px; };
  const Case cases[] = {
      {_T("20"), {}, 20},        {_T("20px"), {}, 20},          {_T(" 12.5vw "), {}, 240},  {_T("50vh"), {}, 540},
      {_T("0px"), {}, 0},        {_T("10%"), 300.0, 30},        {_T("100vw"), {}, 1920},    {_T("10%"), {}, {}},
      {_T("2em"), {}, {}},       {_T("1rem"), {}, {}},          {_T("5PX"), {}, {}},        {_T("-5px"), {}, {}},
      {_T("1e3px"), {}, {}},     {_T(""), {}, {}},              {_T("."), {}, {}},          {_T("1.2.3px"), {}, {}},
      {_T("calc(10px)"), {}, {}}, {_T("20 px"), {}, {}},        {_T("2\u00b5px"), {}, {}},
  };
  // The wide text is converted to UTF-8 so that a failure names the length that caused it.
  for (const Case& c : cases)
    EXPECT_EQ(Text(c.px), Text(ResolveLength(c.text, kFitWindow, c.percentBase))) << Utf8FromString(c.text);
}

// Widths start from the window or the wrapper divided by the columns. Mode 2: 1920 * 1.5 / 6 =
// 480. Mode 0: 1920 / 6 = 320, less the 20 of spacing, is 300; with 1% spacing it loses 19.2 and
// gives 300.8. Mode 1: 480 less 40 is 440, and borders of 1 take 12 more, two for each of the 6
// columns. Mode 3 with an empty wall height uses the last number: 600 * 1.8 / 4 = 270, less 30, is
// 240.
TEST(FitBoxTest, TileBoxOfEachMode) {
  struct Case {
    const char* what;
    // Filled by position, so the order of the initializers must follow the order of the fields in
    // WallLengths.
    WallLengths wall;
    // Empty where no box can be settled: a length that does not resolve but is needed, no columns
    // to divide by, no height left over, or an unknown mode. An unresolved length that the mode's
    // tiles do not depend on leaves the box intact.
    std::optional<TileBox> box;
  };
  // mode, rows, columns, height, spacing, image width, image height, border width, $HEIGHT$
  const Case cases[] = {
      // Mode 2, the default wall: columns of a wrapper half as wide again as the window.
      {"default wall", {2, 4, 6, _T("100vh"), _T("20px"), _T(""), _T("250px"), 0, 600}, TileBox{480, 250}},
      {"rotated columns, image height by default", {2, 4, 6, _T("100vh"), _T("20px"), _T(""), _T(""), 0, 600}, TileBox{480, 400}},
      {"rotated columns in vw", {2, 4, 5, _T("100vh"), _T("20px"), _T(""), _T("20vw"), 3, 600}, TileBox{576, 384}},
      {"rotated columns: % of an open height", {2, 4, 6, _T("100vh"), _T("20px"), _T(""), _T("30%"), 0, 600}, {}},
      // Mode 0: the columns share the window and each loses a spacing to its padding.
      {"vertical", {0, 4, 6, _T("100vh"), _T("20px"), _T(""), _T(""), 0, 600}, TileBox{300, 480}},
      {"vertical, % of the stretched column", {0, 4, 6, _T("600px"), _T("20px"), _T(""), _T("50%"), 0, 600}, TileBox{300, 420}},
      {"vertical, spacing in %", {0, 4, 6, _T("600px"), _T("1%"), _T(""), _T("300px"), 0, 600}, TileBox{300.8, 300}},
      {"vertical, no spacing", {0, 4, 4, _T("600px"), _T(""), _T(""), _T("300px"), 0, 600}, TileBox{480, 300}},
      // Mode 1: rows of the wide wrapper, the height shared by the rows.
      {"horizontal", {1, 4, 6, _T("100vh"), _T("20px"), _T(""), _T(""), 0, 600}, TileBox{440, 230}},
      {"horizontal with borders", {1, 4, 6, _T("100vh"), _T("20px"), _T(""), _T(""), 1, 600}, TileBox{428, 222}},
      {"horizontal, image width in px", {1, 3, 6, _T("900"), _T("10px"), _T("300px"), _T(""), 0, 600}, TileBox{300, 285}},
      {"horizontal, image width in % of the row", {1, 4, 6, _T("100vh"), _T("20px"), _T("10%"), _T(""), 0, 600}, TileBox{288, 230}},
      {"horizontal, image width in em", {1, 4, 6, _T("100vh"), _T("20px"), _T("12em"), _T(""), 0, 600}, {}},
      {"horizontal without spacing: the calc lines fail", {1, 4, 6, _T("100vh"), _T(""), _T(""), _T(""), 0, 600}, {}},
      {"horizontal, spacing in % of a height", {1, 4, 6, _T("100vh"), _T("2%"), _T(""), _T(""), 0, 600}, {}},
      {"horizontal, rows that leave no height", {1, 20, 6, _T("400px"), _T("20px"), _T(""), _T(""), 0, 600}, {}},
      // Mode 3: the rotated rows' wrapper is 1.8 times the wall's height.
      {"rotated rows", {3, 4, 6, _T("100vh"), _T("20px"), _T("300px"), _T(""), 0, 600}, TileBox{440, 456}},
      {"rotated rows, $HEIGHT$", {3, 4, 6, _T(""), _T("20px"), _T(""), _T(""), 0, 600}, TileBox{440, 240}},
      // Heights the window does not settle, and modes without tile rules.
      {"wall height in %, rows", {1, 4, 6, _T("50%"), _T("20px"), _T(""), _T(""), 0, 600}, {}},
      {"wall height in %, rotated rows", {3, 4, 6, _T("50%"), _T("20px"), _T(""), _T(""), 0, 600}, {}},
      {"wall height in %, vertical with image height in %", {0, 4, 6, _T("50%"), _T("20px"), _T(""), _T("50%"), 0, 600}, {}},
      {"wall height in %: the columns' tiles do not depend on it", {2, 4, 6, _T("50%"), _T("20px"), _T(""), _T("250px"), 0, 600}, TileBox{480, 250}},
      {"wall height in %, vertical with image height in px", {0, 4, 6, _T("50%"), _T("20px"), _T(""), _T("250px"), 0, 600}, TileBox{300, 250}},
      {"wall height in em", {1, 4, 6, _T("40em"), _T("20px"), _T(""), _T(""), 0, 600}, {}},
      {"wall height as calc", {1, 4, 6, _T("calc(100vh - 10px)"), _T("20px"), _T(""), _T(""), 0, 600}, {}},
      {"another orientation", {5, 4, 6, _T("100vh"), _T("20px"), _T(""), _T("250px"), 0, 600}, {}},
      {"no columns", {2, 4, 0, _T("100vh"), _T("20px"), _T(""), _T("250px"), 0, 600}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.box), Text(TileBoxFor(c.wall, kFitWindow))) << c.what;
}
