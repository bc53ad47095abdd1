// The base style sheet, exact to the character, in its four layout modes and with both write-backs.
#include <gtest/gtest.h>

#include <functional>

#include "extension/tests/testable_extension.h"
#include "output/tests/output_test_support.h"

namespace {

// Compares the text of GetCSS line by line with expected rules. Orientation and angle choose the
// layout: 0 without an angle is mode 0, 1 without an angle is mode 1, and with an angle they are
// modes 2 and 3. The default wall is held as a full text, and other expectations are made by
// changing single lines of it or by picking rules out by their selector. GetCSS also writes
// corrected values back into the extension, so each case starts with a new one, and members are
// read only after the call.
typedef std::vector<std::string> Text;

// The default wall (orientation 0 at 25 degrees: mode 2), without title or subtitle.
const Text kDefaultCss = {
    "#$ID$",
    "{",
    "   background: #000000;",
    "   height: 100vh;",
    "   position: relative;",
    "   overflow: hidden;",
    "}",
    "#$ID$ .tiles-wrapper",
    "{",
    "   position: absolute;",
    "   align-items: center;",
    "   display: flex;",
    "   height: 100vh;",
    "   justify-content: center;",
    "   left: 50%;",
    "   top: 50%;",
    "   transform: translate3d(-50%,-50%,0) rotate(25deg);",
    "   width: 150%;",
    "}",
    "#$ID$ .tile-column",
    "{",
    "   display: flex;",
    "   width: 16.6667%;",
    "   flex: none;",
    "   padding: 0 calc(20px / 2);",
    "   display: block;",
    "}",
    "#$ID$ .tile-image ",
    "{",
    "   flex: none;",
    "   position: relative;",
    "   background-size: cover;",
    "   background-position: 50% 50%;",
    "   border: 0px solid #000000;",
    "   border-radius: 0px;",
    "   opacity: 0.7;",
    "   margin: 20px 0;",
    "   width: 100%;",
    "   height: 250px;",
    "}",
    "#$ID$ .tile-image a",
    "{",
    "   position: absolute;",
    "   width: 100%;",
    "   height: 100%;",
    "   top: 0;",
    "   left: 0;",
    "   text-decoration: none;",
    "   z-index: 10;",
    "}",
};

// The default text with line `at` replaced by `with` (or removed when `with` is null).
Text DefaultWith(size_t at, const char* with) {
  Text t = kDefaultCss;
  // Works on a copy, so the shared default text stays as it is. Removing a line moves the later
  // ones up by one, so a further change to the result would need a lower index.
  if (with) t[at] = with;
  else t.erase(t.begin() + static_cast<long>(at));
  return t;
}

}  // namespace

TEST(StyleSheetTest, DefaultWallAndSingleLineChanges) {
  struct Case {
    const char* name;
    // Sets only what differs from a new extension; whatever it leaves alone must come out as in
    // the default text.
    std::function<void(TestableExtension&)> setup;
    Text css;
  };
  // Colours are held as 0xBBGGRR and written as #RRGGBB, so 0x3322FF becomes #FF2233 and 0xFF0000
  // becomes #0000FF. Opacity is a percentage written as a fraction, 1 giving 0.01, and is left out
  // at 100. A column is 100% divided by the count, so 3 gives 33.3333%. The spacing appears in
  // both the column's padding and the tile's margin, hence two changed lines.
  const Case cases[] = {
      {"defaults: 50 lines", [](TestableExtension&) {}, kDefaultCss},
      {"no background colour", [](TestableExtension& e) { e.m_crBackground = LV_NO_COLOR; }, DefaultWith(2, nullptr)},
      {"a background colour", [](TestableExtension& e) { e.m_crBackground = 0x3322FF; }, DefaultWith(2, "   background: #FF2233;")},
      {"opacity 100: no opacity line", [](TestableExtension& e) { e.m_nImageOpacity = 100; }, DefaultWith(35, nullptr)},
      {"opacity 0", [](TestableExtension& e) { e.m_nImageOpacity = 0; }, DefaultWith(35, "   opacity: 0;")},
      {"opacity 1", [](TestableExtension& e) { e.m_nImageOpacity = 1; }, DefaultWith(35, "   opacity: 0.01;")},
      {"angle -25", [](TestableExtension& e) { e.m_nAngle = -25; },
       DefaultWith(16, "   transform: translate3d(-50%,-50%,0) rotate(-25deg);")},
      {"spacing without unit", [](TestableExtension& e) { e.m_strSpacing = _T("8"); },
       [] { Text t = DefaultWith(24, "   padding: 0 calc(8px / 2);"); t[36] = "   margin: 8px 0;"; return t; }()},
      {"image height without unit", [](TestableExtension& e) { e.m_strImageHeight = _T("300"); },
       DefaultWith(38, "   height: 300px;")},
      {"three columns", [](TestableExtension& e) { e.m_nColumns = 3; }, DefaultWith(22, "   width: 33.3333%;")},
      {"columns 0 become 1", [](TestableExtension& e) { e.m_nColumns = 0; }, DefaultWith(22, "   width: 100%;")},
      {"border and radius", [](TestableExtension& e) { e.m_nBorderWidth = 3; e.m_crBorder = 0xFF0000; e.m_nBorderRadius = 12; },
       [] { Text t = DefaultWith(33, "   border: 3px solid #0000FF;"); t[34] = "   border-radius: 12px;"; return t; }()},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    c.setup(e);
    EXPECT_EQ(c.css, Lines(e.GetCSS())) << c.name;
  }
  EXPECT_EQ(50u, kDefaultCss.size());
}

TEST(StyleSheetTest, WrapperLinesAndTilesOfEachMode) {
  struct Case {
    const char* name;
    std::function<void(TestableExtension&)> setup;
    // Three whole rules, selector and braces included. The middle one is .tile-column for
    // orientation 0 and .tile-row otherwise, so its first line also tells the test which selector
    // to look up.
    Text wrapper, line, tile;
  };
  const Text tileHead = {"#$ID$ .tile-image ", "{", "   flex: none;", "   position: relative;", "   background-size: cover;",
                         "   background-position: 50% 50%;", "   border: 0px solid #000000;", "   border-radius: 0px;",
                         "   opacity: 0.7;"};
  // Puts a mode's own lines between the common head and the closing brace. With no lines, as for
  // an orientation of neither kind, the rule is just the head and the brace.
  auto tile = [&](Text mode) {
    Text t = tileHead;
    t.insert(t.end(), mode.begin(), mode.end());
    t.push_back("}");
    return t;
  };
  // With S as spacing, B as border width, R as rows and C as columns, the tiles of horizontal
  // walls give up 2 x B x R of the height and 2 x B x C of the width; for B = 1, R = 4, C = 6 that
  // is 8px and 12px. Without a border both terms are left out. Mode 1 takes off 4 x S / 2 in
  // height, mode 3 takes off (R - 1) x S / 2. An empty wall height leaves $HEIGHT$ for later
  // replacement.
  const Case cases[] = {
      {"mode 0 with an empty height",
       [](TestableExtension& e) { e.m_nAngle = 0; e.m_strHeight = _T(""); },
       {"#$ID$ .tiles-wrapper", "{", "   position: absolute;", "   height: calc($HEIGHT$px * 1.4);", "   display: flex;",
        "   left: 0;", "   top: 50%;", "   transform: translate3d(0,-50%,0);", "   width: 100%;", "}"},
       {"#$ID$ .tile-column", "{", "   display: flex;", "   width: 16.6667%;", "   padding: 0 calc(20px / 2);",
        "   display: block;", "}"},
       tile({"   margin: 20px 0;", "   width: 100%;", "   height: 250px;"})},
      {"mode 1, 4 rows, border 1, no image width",
       [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nAngle = 0; e.m_nBorderWidth = 1; e.m_strImageWidth = _T(""); },
       {"#$ID$ .tiles-wrapper", "{", "   position: absolute;", "   height: 100vh;", "   left: 50%;", "   top: 50%;",
        "   transform: translate3d(-50%,-50%, 0);", "   width: 150%;", "}"},
       {"#$ID$ .tile-row", "{", "   display: flex;", "}"},
       [&] {
         // In mode 1 the height comes before the width, while mode 3 writes them the other way
         // round. The lines are compared in order, so this matters.
         Text t = tile({"   margin: 20px;", "   height: calc(100vh / 4 - (4 * 20px / 2) - (8px));",
                        "   width: calc(16.6667% - 20px * 2 - (12px));"});
         t[6] = "   border: 1px solid #000000;";
         return t;
       }()},
      {"mode 1, border 0, no image width",
       [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nAngle = 0; e.m_strImageWidth = _T(""); },
       {"#$ID$ .tiles-wrapper", "{", "   position: absolute;", "   height: 100vh;", "   left: 50%;", "   top: 50%;",
        "   transform: translate3d(-50%,-50%, 0);", "   width: 150%;", "}"},
       {"#$ID$ .tile-row", "{", "   display: flex;", "}"},
       tile({"   margin: 20px;", "   height: calc(100vh / 4 - (4 * 20px / 2));", "   width: calc(16.6667% - 20px * 2);"})},
      {"mode 1 with an image width",
       [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nAngle = 0; e.m_nBorderWidth = 2; e.m_strImageWidth = _T("30vw"); },
       {"#$ID$ .tiles-wrapper", "{", "   position: absolute;", "   height: 100vh;", "   left: 50%;", "   top: 50%;",
        "   transform: translate3d(-50%,-50%, 0);", "   width: 150%;", "}"},
       {"#$ID$ .tile-row", "{", "   display: flex;", "}"},
       [&] {
         // A border of 2 on 4 rows takes 2 x 2 x 4 = 16px off the height. A given image width is
         // used as it is, with nothing taken off for border or spacing.
         Text t = tile({"   margin: 20px;", "   height: calc(100vh / 4 - (4 * 20px / 2) - (16px));", "   width: 30vw;"});
         t[6] = "   border: 2px solid #000000;";
         return t;
       }()},
      {"mode 3, image width set but unused",
       [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nAngle = 10; },
       {"#$ID$ .tiles-wrapper", "{", "   position: absolute;", "   height: calc(100vh * 1.8);", "   left: 50%;",
        "   top: 50%;", "   transform: translate3d(-50%,-50%, 0) rotate(10deg);", "   width: 150%;", "}"},
       {"#$ID$ .tile-row", "{", "   display: flex;", "}"},
       tile({"   margin: 20px;", "   width: calc(16.6667% - 20px * 2);", "   height: calc(100vh * 1.8 / 4 - (3 * 20px / 2));"})},
      {"mode 3 with a border",
       [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nBorderWidth = 1; },
       {"#$ID$ .tiles-wrapper", "{", "   position: absolute;", "   height: calc(100vh * 1.8);", "   left: 50%;",
        "   top: 50%;", "   transform: translate3d(-50%,-50%, 0) rotate(25deg);", "   width: 150%;", "}"},
       {"#$ID$ .tile-row", "{", "   display: flex;", "}"},
       [&] {
         // Mode 3 works from 1.8 times the wall's height, the same height its wrapper has, and
         // takes the same 8px and 12px for the border as mode 1.
         Text t = tile({"   margin: 20px;", "   width: calc(16.6667% - 20px * 2 - (12px));",
                        "   height: calc(100vh * 1.8 / 4 - (3 * 20px / 2) - (8px));"});
         t[6] = "   border: 1px solid #000000;";
         return t;
       }()},
      {"height 600 and 50vw",
       [](TestableExtension& e) { e.m_nAngle = 0; e.m_strHeight = _T("600"); },
       {"#$ID$ .tiles-wrapper", "{", "   position: absolute;", "   height: calc(600px * 1.4);", "   display: flex;",
        "   left: 0;", "   top: 50%;", "   transform: translate3d(0,-50%,0);", "   width: 100%;", "}"},
       {"#$ID$ .tile-column", "{", "   display: flex;", "   width: 16.6667%;", "   padding: 0 calc(20px / 2);",
        "   display: block;", "}"},
       tile({"   margin: 20px 0;", "   width: 100%;", "   height: 250px;"})},
      {"an orientation of neither kind",
       [](TestableExtension& e) { e.m_nOrientation = 4; },
       {"#$ID$ .tiles-wrapper", "{", "   position: absolute;", "}"},
       {"#$ID$ .tile-row", "{", "   display: flex;", "}"},
       tile({})},
  };
  // The wrapper, line and tile rules are compared in full; the list of selectors then shows that
  // the rules come in the right order and that no others slip in.
  for (const Case& c : cases) {
    TestableExtension e;
    c.setup(e);
    const CString css = e.GetCSS();
    // Selectors are compared as written, so the tile rule is asked for with its trailing space,
    // which keeps it apart from ".tile-image a".
    EXPECT_EQ(c.wrapper, Rule(css, "#$ID$ .tiles-wrapper")) << c.name;
    EXPECT_EQ(c.line, Rule(css, c.line.empty() ? "" : c.line[0])) << c.name;
    EXPECT_EQ(c.tile, Rule(css, "#$ID$ .tile-image ")) << c.name;
    EXPECT_EQ((Text{"#$ID$", "#$ID$ .tiles-wrapper", c.line[0], "#$ID$ .tile-image ", "#$ID$ .tile-image a"}), Selectors(css))
        << c.name;
  }
}

TEST(StyleSheetTest, EmptyHeightInTheOuterRule) {
  TestableExtension e;
  e.m_strHeight = _T("");
  // The unit stands outside the placeholder, so whatever replaces $HEIGHT$ has to be a bare
  // number.
  EXPECT_EQ((Text{"#$ID$", "{", "   background: #000000;", "   height: $HEIGHT$px;", "   position: relative;",
                  "   overflow: hidden;", "}"}),
            Rule(e.GetCSS(), "#$ID$"));
  e.m_strHeight = _T("50vw");
  EXPECT_EQ("   height: 50vw;", Rule(e.GetCSS(), "#$ID$")[3]);
}

// GetCSS changes the extension it is called on. Rows and columns below 1 become 1, and an empty
// image height is filled in for orientation 0, with 25vw without an angle and 400px with one. For
// orientation 1 it stays empty, as the tile height is calculated from the rows.
TEST(StyleSheetTest, WriteBacks) {
  struct Case {
    int orientation, angle, rows, columns;
    const WCHAR* imageHeight;
    int rowsAfter, columnsAfter;
    const char* imageHeightAfter;
    // Shows that the corrected values are used in the same call: rows of -1 divide by 1, and in
    // mode 3 a single row leaves 0 x S / 2 for the gaps.
    const char* tileHeightLine;
  };
  const Case cases[] = {
      {0, 0, 4, 6, _T(""), 4, 6, "25vw", "   height: 25vw;"},
      {0, 25, 4, 6, _T(""), 4, 6, "400px", "   height: 400px;"},
      {0, 25, 0, -5, _T("10vh"), 1, 1, "10vh", "   height: 10vh;"},
      {1, 0, -1, 0, _T(""), 1, 1, "", "   height: calc(100vh / 1 - (4 * 20px / 2));"},
      {1, 25, 0, 3, _T(""), 1, 3, "", "   height: calc(100vh * 1.8 / 1 - (0 * 20px / 2));"},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    e.m_nOrientation = c.orientation;
    e.m_nAngle = c.angle;
    e.m_nRows = c.rows;
    e.m_nColumns = c.columns;
    e.m_strImageHeight = c.imageHeight;
    // The call has to come before the members are read below, since it is what changes them.
    const CString first = e.GetCSS();
    Text tile = Rule(first, "#$ID$ .tile-image ");
    EXPECT_NE(tile.end(), std::find(tile.begin(), tile.end(), c.tileHeightLine)) << c.orientation << "/" << c.angle;
    EXPECT_EQ(c.rowsAfter, e.m_nRows);
    EXPECT_EQ(c.columnsAfter, e.m_nColumns);
    EXPECT_EQ(c.imageHeightAfter, Utf8FromString(e.m_strImageHeight));
    // The values written back have to lead to the same text again, so that building the style
    // sheet twice, as before and after a save, makes no difference.
    EXPECT_EQ(first, e.GetCSS()) << "a second call changes nothing";
  }
}

TEST(StyleSheetTest, TextRules) {
  struct Case {
    const char* name;
    std::function<void(TestableExtension&)> setup;
    // Empty when there is neither a title nor a subtitle. One of the two is enough to bring in the
    // overlay rule, which comes before the rules of the texts.
    Text overlayAndTexts;  // the lines after the tile link rule
  };
  // Lines changed by the cases: 4 vertical alignment, 7 padding, 8 colour, 9 font size, 11 text
  // alignment. The font size here is the title's, and it is written even when only a subtitle is
  // set.
  const Text overlay = {"#$ID$ .tiles-content", "{", "   display: flex;", "   flex-direction: column;",
                        "   justify-content: center;", "   height: 100%;", "   box-sizing: border-box;",
                        "   padding: 20px 20px;",
                        "   color: rgba(255,255,255,0.78);", "   font-size: 64px;", "   font-weight: bold;",
                        "   text-align: center;", "   z-index: 1;", "}"};
  const Text title = {"#$ID$ .tiles-title", "{", "   font-size: 64px;", "   font-weight: bold;",
                      "   margin: 0 0 2px 0;", "   white-space: nowrap;", "}"};
  const Text subtitle = {"#$ID$ .tiles-description", "{", "   font-size: 48px;", "   margin: 0 0 4px 0;",
                         "   white-space: nowrap;", "}"};
  auto join = [](std::initializer_list<Text> parts) {
    Text t;
    for (const Text& p : parts) t.insert(t.end(), p.begin(), p.end());
    return t;
  };
  // Replaces one line in a copy, so calls can be nested to change several lines of the same rule
  // without the indexes moving.
  auto with = [](Text t, size_t at, const char* line) { t[at] = line; return t; };
  const Case cases[] = {
      {"no texts", [](TestableExtension&) {}, {}},
      {"title alone", [](TestableExtension& e) { e.m_strTitle = _T("T"); }, join({overlay, title})},
      {"subtitle alone", [](TestableExtension& e) { e.m_strSubtitle = _T("S"); }, join({overlay, subtitle})},
      {"both", [](TestableExtension& e) { e.m_strTitle = _T("T"); e.m_strSubtitle = _T("S"); }, join({overlay, title, subtitle})},
      {"top, left, other colour, sizes, padding and spacing",
       [](TestableExtension& e) {
         e.m_strTitle = _T("T");
         e.m_strSubtitle = _T("S");
         // 0 is top and 2 is bottom, just as 0 is left and 2 is right for the text alignment;
         // other values centre.
         e.m_nVerticalAlign = 0;
         e.m_nTextAlign = 0;
         // Read as 0xBBGGRR this is red 0x30, green 0x20 and blue 0x10, which gives
         // rgba(48,32,16). The opacity runs to 255, which is written as 1.00.
         e.m_crText = 0x102030;
         e.m_nTextOpacity = 255;
         // Sizes are written in pixels as four thirds of the number, rounded: 7 gives 9.33,
         // written 9.3px, and 161 gives 214.67, written 215px.
         e.m_nTitleSize = 7;
         e.m_nSubtitleSize = 161;
         // The vertical padding comes first in the declaration, so 5 and 0 give "5px 0px".
         e.m_nTextPaddingV = 5;
         e.m_nTextPaddingH = 0;
         // The title's lower margin is the spacing itself and the subtitle's is twice that, so 10
         // gives 10px and 20px.
         e.m_nTextSpacing = 10;
       },
       join({with(with(with(with(with(overlay, 4, "   justify-content: flex-start;"), 7, "   padding: 5px 0px;"), 8,
                             "   color: rgba(48,32,16,1.00);"),
                        9, "   font-size: 9.3px;"),
                   11, "   text-align: left;"),
             with(with(title, 2, "   font-size: 9.3px;"), 4, "   margin: 0 0 10px 0;"),
             with(with(subtitle, 2, "   font-size: 215px;"), 3, "   margin: 0 0 20px 0;")})},
      {"bottom, right",
       [](TestableExtension& e) { e.m_strTitle = _T("T"); e.m_nVerticalAlign = 2; e.m_nTextAlign = 2; },
       join({with(with(overlay, 4, "   justify-content: flex-end;"), 11, "   text-align: right;"), title})},
      {"alignments outside 0 to 2 centre",
       [](TestableExtension& e) { e.m_strTitle = _T("T"); e.m_nVerticalAlign = 7; e.m_nTextAlign = -1; },
       join({overlay, title})},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    c.setup(e);
    Text lines = Lines(e.GetCSS());
    // Stops the test here if the text is too short, because the iterators at 50 below would
    // otherwise run past its end.
    ASSERT_GE(lines.size(), 50u) << c.name;
    // Texts only add rules at the end: the 50 lines of the wall must not change when a title or
    // subtitle is set.
    EXPECT_EQ(kDefaultCss, Text(lines.begin(), lines.begin() + 50)) << c.name;
    EXPECT_EQ(c.overlayAndTexts, Text(lines.begin() + 50, lines.end())) << c.name;
  }
}

TEST(StyleSheetTest, HorizontalTilesLeaveRoomForTheirMarginsWhateverTheRowCount) {
  // A tile's margin is S on each side, so its height is a row's share less 2 S, whatever R; the
  // rotated mode keeps its own formula.
  struct Case { int angle, rows; const char* height; };
  // Without an angle the part taken off is 4 x 20px / 2 = 40px, twice the spacing, for 1 row as
  // for 12. With an angle it grows with the rows: 6 rows give 5 x 20px / 2 = 50px.
  const Case cases[] = {
      {0, 1, "   height: calc(100vh / 1 - (4 * 20px / 2));"},   {0, 4, "   height: calc(100vh / 4 - (4 * 20px / 2));"},
      {0, 6, "   height: calc(100vh / 6 - (4 * 20px / 2));"},   {0, 12, "   height: calc(100vh / 12 - (4 * 20px / 2));"},
      {25, 6, "   height: calc(100vh * 1.8 / 6 - (5 * 20px / 2));"},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    e.m_nOrientation = 1;
    e.m_nAngle = c.angle;
    e.m_nRows = c.rows;
    const Text tile = Rule(e.GetCSS(), "#$ID$ .tile-image ");
    EXPECT_NE(tile.end(), std::find(tile.begin(), tile.end(), c.height)) << c.rows << " rows at " << c.angle;
  }
}

TEST(StyleSheetTest, ATypedLengthSpoilsNoMoreThanItsOwnDeclaration) {
  // The two orientations, each with and without an angle, cover all four modes, which put the
  // typed lengths into different declarations.
  for (int orientation : {0, 1}) {
    for (int angle : {0, 25}) {
      // The yardstick: same mode and title but untouched lengths. The title brings in the text
      // rules, so these are also checked for surviving a bad value further up.
      TestableExtension plain;
      plain.m_nOrientation = orientation;
      plain.m_nAngle = angle;
      plain.m_strTitle = _T("T");
      for (const WCHAR* value : HostileLengths()) {
        TestableExtension e;
        e.m_nOrientation = orientation;
        e.m_nAngle = angle;
        e.m_strTitle = _T("T");
        // All four typed lengths get the same value at once, so each place in the style sheet that
        // uses one of them is tried.
        e.m_strHeight = e.m_strSpacing = e.m_strImageWidth = e.m_strImageHeight = value;
        const CString css = e.GetCSS();
        // The same selectors in the same order mean that the value neither opened a rule of its
        // own nor swallowed one that follows it.
        EXPECT_EQ(Selectors(plain.GetCSS()), Selectors(css)) << Utf8FromString(value);
        EXPECT_EQ(Text(), LeakingDeclarations(css)) << Utf8FromString(value);
      }
    }
  }
}

TEST(StyleSheetTest, ProductsOfHugeValuesWrapAsIntsDo) {
  // 2 x 2147483647 x 4 and x 6 in 32-bit arithmetic: -8 and -12; the same text in both builds.
  TestableExtension e;
  e.m_nOrientation = 1;
  e.m_nAngle = 0;
  // The width is calculated only when no image width is given, and that calculation holds the
  // second product, the one with the columns.
  e.m_strImageWidth = _T("");
  // Twice this value wraps to -2; times 4 rows that is -8, and times 6 columns -12.
  e.m_nBorderWidth = 2147483647;
  // The subtitle's margin is twice the spacing, which wraps to -2 in the same way.
  e.m_nTextSpacing = 2147483647;
  e.m_strSubtitle = _T("S");
  const CString css = e.GetCSS();
  Text tile = Rule(css, "#$ID$ .tile-image ");
  ASSERT_EQ(13u, tile.size());
  EXPECT_EQ("   height: calc(100vh / 4 - (4 * 20px / 2) - (-8px));", tile[10]);
  EXPECT_EQ("   width: calc(16.6667% - 20px * 2 - (-12px));", tile[11]);
  EXPECT_EQ("   margin: 0 0 -2px 0;", Rule(css, "#$ID$ .tiles-description")[3]);
}
