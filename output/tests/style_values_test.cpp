// The style value helpers, exact to the character.
#include <gtest/gtest.h>

#include "output/style_values.h"

// Pins down the text that the style helpers produce for numbers, point sizes, colours and CSS
// lengths, and how they read numbers and fields back. The tests share no state and can run in any
// order. Most walk a table of inputs and expected results, and stream the input on failure so that
// the broken row can be identified. Comparisons are on whole strings, so a changed digit, letter
// case or trailing zero fails.
TEST(StyleValuesTest, FormatIntAndExtractField) {
  EXPECT_EQ(CString(_T("48")), FormatInt(48));
  EXPECT_EQ(CString(_T("-1")), FormatInt(-1));
  EXPECT_EQ(CString(_T("0")), FormatInt(0));
  // INT32_MIN has no positive counterpart in 32 bits, so negating the value before converting its
  // digits would overflow.
  EXPECT_EQ(CString(_T("-2147483648")), FormatInt(INT32_MIN));
  // Fields count from zero, and an index past the last one gives an empty string.
  EXPECT_EQ(CString(), ExtractField(_T("48|36|100vh"), 5, '|'));
  // Adjacent separators enclose an empty field that keeps its index, so "b" is field 2, not 1.
  EXPECT_EQ(CString(), ExtractField(_T("a||b"), 1, '|'));
  EXPECT_EQ(CString(_T("b")), ExtractField(_T("a||b"), 2, '|'));
}

TEST(StyleValuesTest, FormatDecimal) {
  struct Case { float value; int decimals; const WCHAR* text; };
  // The second argument is a maximum: the value is rounded to that many decimals, then trailing
  // zeros and a bare point go. 100/6 at four decimals gives 16.6667, while 100 stays "100".
  const Case cases[] = {
      {100.0f, 4, _T("100")}, {12.5f, 4, _T("12.5")}, {0.0f, 3, _T("0")}, {0.7f, 3, _T("0.7")}, {0.05f, 3, _T("0.05")},
      {100.0f / 6, 4, _T("16.6667")},
  };
  for (const Case& c : cases) EXPECT_EQ(CString(c.text), FormatDecimal(c.value, c.decimals)) << c.value;
  // The column widths and opacities the style sheets pass, computed as 32-bit floats.
  const WCHAR* const widths[] = {_T("100"), _T("50"), _T("33.3333"), _T("25"), _T("20"), _T("16.6667"), _T("14.2857"),
                                 _T("12.5"), _T("11.1111"), _T("10"), _T("9.0909"), _T("8.3333")};
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(CString(widths[n - 1]), FormatDecimal(100.0f / static_cast<float>(n), 4)) << n;
  EXPECT_EQ(CString(_T("6.25")), FormatDecimal(100.0f / 16.0f, 4));
  // The nearest float to 0.7 lies slightly below it, so cutting off digits instead of rounding
  // would give 0.699.
  EXPECT_EQ(CString(_T("0.7")), FormatDecimal(70 * 0.01f, 3));
  EXPECT_EQ(CString(_T("0.01")), FormatDecimal(1 * 0.01f, 3));
  EXPECT_EQ(CString(_T("1")), FormatDecimal(100 * 0.01f, 3));
  for (int opacity = 0; opacity <= 100; ++opacity) {
    CString text = FormatDecimal(static_cast<float>(opacity) * 0.01f, 3);
    // The tolerance is tighter than float error: 0.7f is about 1.2e-8 away from 0.7, so printing
    // the float's own digits would fail.
    EXPECT_NEAR(opacity / 100.0, std::stod(Utf8FromString(text)), 1e-9) << opacity;
  }
}

TEST(StyleValuesTest, PointSizeToPixels) {
  struct Case { int size; const WCHAR* text; };
  // Sizes of 6 and below, negative ones included, give 8. Up to 160 the results are not a plain
  // 4/3 ratio: 100 gives 139, not 133, and 17 and 18 share 24. INT32_MAX gives a result beyond
  // 32-bit signed range.
  const Case cases[] = {
      {INT32_MIN, _T("8")}, {-5, _T("8")}, {0, _T("8")}, {6, _T("8")}, {7, _T("9.3")}, {8, _T("11")}, {9, _T("12")},
      {11, _T("15")}, {16, _T("21")}, {17, _T("24")}, {18, _T("24")}, {28, _T("37")}, {29, _T("43")}, {36, _T("48")},
      {48, _T("64")}, {72, _T("96")}, {100, _T("139")}, {152, _T("203")}, {160, _T("213")},
      // Above the table: size * 4 / 3 rounded, without overflow.
      {161, _T("215")}, {162, _T("216")}, {200, _T("267")}, {1000, _T("1333")}, {INT32_MAX, _T("2863311529")},
  };
  for (const Case& c : cases) EXPECT_EQ(CString(c.text), PointSizeToPixels(c.size)) << c.size;
}

TEST(StyleValuesTest, Colours) {
  EXPECT_EQ(CString(_T("#000000")), ColorToHex(0x000000));
  EXPECT_EQ(CString(_T("#FFFFFF")), ColorToHex(0xFFFFFF));
  EXPECT_EQ(CString(_T("#FF0000")), ColorToHex(0x0000FF));
  EXPECT_EQ(CString(_T("#0000FF")), ColorToHex(0x00FF0000));
  // A COLORREF holds red in its lowest byte, so 0x123456 has red 0x56, green 0x34 and blue 0x12,
  // and the hex text reverses the bytes.
  EXPECT_EQ(CString(_T("#563412")), ColorToHex(0x123456));
  // The top byte is not part of the colour and must not reach the text.
  EXPECT_EQ(CString(_T("#000000")), ColorToHex(0xFF000000));
  // Alpha is divided by 255 and keeps two decimals: 200/255 is 0.784, written 0.78.
  EXPECT_EQ(CString(_T("rgba(255,255,255,0.78)")), ColorToRgba(0xFFFFFF, 200));
  EXPECT_EQ(CString(_T("rgba(0,0,255,1.00)")), ColorToRgba(0xFF0000, 255));
  EXPECT_EQ(CString(_T("rgba(18,52,86,0.50)")), ColorToRgba(0x563412, 128));
  EXPECT_EQ(CString(_T("rgba(0,0,0,0.00)")), ColorToRgba(0, 0));
}

TEST(StyleValuesTest, UnitsAndLengths) {
  for (const WCHAR* t : {_T("100vh"), _T("20px"), _T("25vw"), _T("50%"), _T("1.5em"), _T("$HEIGHT$px"),
                         _T("calc(100% - 2px)"), _T("3em"), _T("2rem"), _T("12pt")})
    EXPECT_TRUE(HasCssUnit(t)) << Utf8FromString(t);
  // The marker search is case-sensitive and does not know every unit. False alone does not mean
  // "px" is added: CssLength still leaves "10cm", "3EM" and "auto" as typed.
  for (const WCHAR* t : {_T("20"), _T("0"), _T("auto"), _T("10cm"), _T("20PX"), _T("3EM"), _T("")})
    EXPECT_FALSE(HasCssUnit(t)) << Utf8FromString(t);
  struct Case { const WCHAR* in; const WCHAR* out; };
  // An "e" followed by digits is an exponent, so "1e3" has no unit and gets "px", while in "1e"
  // the letter itself counts as the unit. A point needs a digit after it, which is why "10.cm" is
  // not taken as a number with a unit.
  const Case cases[] = {
      // A unit marker anywhere: as typed.
      {_T("20px"), _T("20px")}, {_T("100vh"), _T("100vh")}, {_T("calc(100% - 2px)"), _T("calc(100% - 2px)")},
      {_T("$HEIGHT$px"), _T("$HEIGHT$px")},
      // A keyword or a function: as typed.
      {_T("auto"), _T("auto")}, {_T("inherit"), _T("inherit")}, {_T("min(10cm, 5in)"), _T("min(10cm, 5in)")},
      {_T(" \t auto"), _T(" \t auto")}, {_T("Z"), _T("Z")},
      // A number with a unit of letters and nothing else: as typed, whatever the unit's case.
      {_T("10cm"), _T("10cm")}, {_T("3EM"), _T("3EM")}, {_T("80VH"), _T("80VH")}, {_T("20PX"), _T("20PX")},
      {_T("-1.5in"), _T("-1.5in")}, {_T("+.5Q"), _T("+.5Q")}, {_T("1e3cm"), _T("1e3cm")}, {_T("2E-2mm"), _T("2E-2mm")},
      {_T("2ex"), _T("2ex")}, {_T("1e"), _T("1e")},
      // Everything else gets "px".
      {_T("20"), _T("20px")}, {_T(""), _T("px")}, {_T(" 20"), _T(" 20px")}, {_T("1e3"), _T("1e3px")},
      {_T("$HEIGHT$"), _T("$HEIGHT$px")}, {_T("-"), _T("-px")}, {_T(".cm"), _T(".cmpx")}, {_T("10.cm"), _T("10.cmpx")},
      {_T("10cm "), _T("10cm px")}, {_T("10 cm"), _T("10 cmpx")}, {_T("1e+cm"), _T("1e+cmpx")}, {_T("10c2"), _T("10c2px")},
      {_T("\u00e910"), _T("\u00e910px")}, {_T("10\u00e9"), _T("10\u00e9px")},
  };
  for (const Case& c : cases) EXPECT_EQ(CString(c.out), CssLength(c.in)) << Utf8FromString(c.in);
}

TEST(StyleValuesTest, ReadDecimalIntReadsLikeWtoi) {
  struct Case { const WCHAR* text; int value; };
  // Leading blanks and one sign are accepted, reading stops at the first non-digit, no digits give
  // 0, and values out of range clamp to the nearest limit.
  const Case cases[] = {{_T("48"), 48},   {_T("  -7x"), -7}, {_T("+3"), 3},          {_T("x"), 0},
                        {_T(""), 0},      {_T("12 3"), 12},  {_T("99999999999"), INT32_MAX}, {_T("-99999999999"), INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(c.value, ReadDecimalInt(c.text)) << Utf8FromString(c.text);
}
