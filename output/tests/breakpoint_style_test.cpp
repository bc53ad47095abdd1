// The style sheet of one breakpoint, exact to the character.
#include <gtest/gtest.h>

#include <functional>

#include "extension/tests/testable_extension.h"
#include "output/style_values.h"
#include "output/tests/output_test_support.h"

namespace {

// Checks the sheet GetBreakPointCSS writes for one breakpoint. Prepare stores an entry in the
// object's map, a case then changes orientation, counts or texts, and the returned sheet is
// compared line by line. Many expected texts are cut from kEntryCss by index with Part and put
// together with Join, so the order and number of its lines matter. The later tests cover what the
// call leaves untouched, the tile height for several row counts, and typed lengths that could
// disturb the sheet.
typedef std::vector<std::string> Text;

// Mode 2 (the default orientation at 25 degrees), 4 rows, 6 columns, title and subtitle set,
// entry "32|24|60vh|10px|200px|150px".
const Text kEntryCss = {
    "#$ID$ .tiles-title", "{", "   font-size: 43px;", "}",
    "#$ID$ .tiles-description", "{", "   font-size: 32px;", "}",
    "#$ID$", "{", "   height: 60vh;", "}",
    "#$ID$ .tiles-wrapper", "{", "   height: 60vh;", "}",
    "#$ID$ .tile-column", "{", "   padding: 0 calc(10px / 2);", "}",
    "#$ID$ .tile-image ", "{", "   margin: 10px 0;", "   height: 150px;", "}",
};

const int kBreakpoint = 768;

// The fields of an entry are title size, subtitle size, height, spacing, image width and image
// height. A null entry stores nothing, which leaves the sheet to the height argument and the
// wall's own settings.
void Prepare(TestableExtension& e, const WCHAR* entry) {
  e.m_strTitle = _T("Title");
  e.m_strSubtitle = _T("Subtitle");
  if (entry) e.m_mapBreakpoints.SetAt(FormatInt(kBreakpoint), entry);
}

Text Join(std::initializer_list<Text> parts) {
  Text t;
  for (const Text& p : parts) t.insert(t.end(), p.begin(), p.end());
  return t;
}

// The end index is exclusive: Part(4, 8) is the subtitle rule with its closing brace. Neither
// index is checked, so both must stay within the 25 lines.
Text Part(size_t from, size_t to) { return Text(kEntryCss.begin() + static_cast<long>(from), kEntryCss.begin() + static_cast<long>(to)); }

}  // namespace

// Point sizes 32 and 24 come out as 43px and 32px through the table in PointSizeToPixels. A title
// size of 0 or a subtitle size that is no number drops both font rules, not just its own.
TEST(BreakpointStyleTest, ExactTexts) {
  struct Case {
    const char* name;
    const WCHAR* entry;  // null: none stored for the breakpoint
    std::function<void(TestableExtension&)> setup;
    Text css;
  };
  // The font part holds two rules of four lines, the next three parts one such rule each; the five
  // lines of the tile rule fill 20 to 24.
  const Text fonts = Part(0, 8), outer = Part(8, 12), wrapper = Part(12, 16), column = Part(16, 20);
  const Case cases[] = {
      {"mode 2: the 25 lines", _T("32|24|60vh|10px|200px|150px"), [](TestableExtension&) {}, kEntryCss},
      {"mode 1", _T("32|24|60vh|10px|200px|150px"), [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nAngle = 0; },
       Join({fonts, outer, wrapper,
             {"#$ID$ .tile-image ", "{", "   margin: 10px;", "   height: calc(60vh / 4 - (4 * 10px / 2));", "   width: 200px;", "}"}})},
      {"mode 1 without an image width", _T("32|24|60vh|10px||150px"),
       [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nAngle = 0; },
       Join({fonts, outer, wrapper,
             {"#$ID$ .tile-image ", "{", "   margin: 10px;", "   height: calc(60vh / 4 - (4 * 10px / 2));",
              "   width: calc(16.6667% - 10px * 2);", "}"}})},
      {"mode 3", _T("32|24|60vh|10px|200px|150px"), [](TestableExtension& e) { e.m_nOrientation = 1; },
       Join({fonts, outer, {"#$ID$ .tiles-wrapper", "{", "   height: calc(60vh * 1.8);", "}"},
             {"#$ID$ .tile-image ", "{", "   margin: 10px;", "   width: calc(16.6667% - 10px * 2);",
              "   height: calc(60vh * 1.8 / 4 - (3 * 10px / 2));", "}"}})},
      {"mode 0 without an image height", _T("32|24|60vh|10px|200px|"), [](TestableExtension& e) { e.m_nAngle = 0; },
       Join({fonts, outer, {"#$ID$ .tiles-wrapper", "{", "   height: calc(60vh * 1.4);", "}"}, column,
             {"#$ID$ .tile-image ", "{", "   margin: 10px 0;", "   height: 25vw;", "}"}})},
      {"mode 2 without an image height", _T("32|24|60vh|10px|200px|"), [](TestableExtension&) {},
       Join({fonts, outer, wrapper, column, {"#$ID$ .tile-image ", "{", "   margin: 10px 0;", "   height: 400px;", "}"}})},
      {"another orientation", _T("32|24|60vh|10px|200px|150px"), [](TestableExtension& e) { e.m_nOrientation = 5; },
       Join({fonts, outer, {"#$ID$ .tiles-wrapper", "{", "}"}, {"#$ID$ .tile-image ", "{", "}"}})},
      {"title size 0: no font rules", _T("0|24|60vh|10px|200px|150px"), [](TestableExtension&) {}, Part(8, 25)},
      {"subtitle size not a number: no font rules", _T("32|x|60vh|10px|200px|150px"), [](TestableExtension&) {}, Part(8, 25)},
      {"no title: the subtitle rule alone", _T("32|24|60vh|10px|200px|150px"),
       [](TestableExtension& e) { e.m_strTitle = _T(""); }, Join({Part(4, 25)})},
      {"no texts", _T("32|24|60vh|10px|200px|150px"),
       [](TestableExtension& e) { e.m_strTitle = _T(""); e.m_strSubtitle = _T(""); }, Part(8, 25)},
      {"a height without unit", _T("32|24|500|10px|200px|150px"), [](TestableExtension&) {},
       Join({fonts, {"#$ID$", "{", "   height: 500px;", "}"}, {"#$ID$ .tiles-wrapper", "{", "   height: 500px;", "}"},
             Part(16, 25)})},
      {"a border changes nothing", _T("32|24|60vh|10px|200px|150px"),
       [](TestableExtension& e) { e.m_nBorderWidth = 4; }, kEntryCss},
      {"no height stored: the height argument in pixels", _T("32|24||10px|200px|150px"), [](TestableExtension&) {},
       Join({fonts, {"#$ID$", "{", "   height: 600px;", "}"}, {"#$ID$ .tiles-wrapper", "{", "   height: 600px;", "}"},
             Part(16, 25)})},
      {"no entry: argument height, the wall's spacing, the mode's image height", nullptr,
       [](TestableExtension& e) { e.m_strSpacing = _T("7"); },
       {"#$ID$", "{", "   height: 600px;", "}", "#$ID$ .tiles-wrapper", "{", "   height: 600px;", "}",
        "#$ID$ .tile-column", "{", "   padding: 0 calc(7px / 2);", "}", "#$ID$ .tile-image ", "{", "   margin: 7px 0;",
        "   height: 400px;", "}"}},
      {"an empty spacing field takes the wall's spacing", _T("32|24|60vh||200px|150px"),
       [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nAngle = 0; },
       Join({fonts, outer, wrapper,
             {"#$ID$ .tile-image ", "{", "   margin: 20px;", "   height: calc(60vh / 4 - (4 * 20px / 2));", "   width: 200px;", "}"}})},
      {"rows and columns below 1 count as 1", _T("32|24|60vh|10px||150px"),
       [](TestableExtension& e) { e.m_nOrientation = 1; e.m_nRows = 0; e.m_nColumns = -2; },
       Join({fonts, outer, {"#$ID$ .tiles-wrapper", "{", "   height: calc(60vh * 1.8);", "}"},
             {"#$ID$ .tile-image ", "{", "   margin: 10px;", "   width: calc(100% - 10px * 2);",
              "   height: calc(60vh * 1.8 / 1 - (0 * 10px / 2));", "}"}})},
  };
  // Each case gets a new object, since its changes would carry over. The setup runs after Prepare,
  // so that a case can clear the title Prepare has set.
  for (const Case& c : cases) {
    TestableExtension e;
    Prepare(e, c.entry);
    c.setup(e);
    // 600 is the height to fall back on: it shows up as 600px in the two cases without a stored
    // height.
    EXPECT_EQ(c.css, Lines(e.GetBreakPointCSS(0, 600, kBreakpoint, 0))) << c.name;
  }
  EXPECT_EQ(25u, kEntryCss.size());
}

// The sheet must come from the entry of the breakpoint asked for and leave the object as it was,
// unlike GetCSS, which raises zero counts to 1 in the object itself.
TEST(BreakpointStyleTest, ReadsTheStoreAndChangesNothing) {
  TestableExtension e;
  Prepare(e, _T("32|24|60vh|10px|200px|150px"));
  e.m_nRows = 0;
  e.m_nColumns = 0;
  e.m_mapBreakpoints.SetAt(_T("1024"), _T("24|18|50vh|5px|100px|80px"));
  // The current breakpoint (0) holds the defaults; the other two are read from the map whatever
  // breakpoint is current.
  const CString at768 = e.GetBreakPointCSS(0, 600, 768, 0);
  // Loading 1024 must not let its values, such as 50vh, reach the sheet of 768.
  e.LoadBreakpointData(1024, 0);
  // The height 999 has no effect because the entry brings its own 60vh; the other two changed
  // arguments make no difference either.
  EXPECT_EQ(at768, e.GetBreakPointCSS(1, 999, 768, 1));
  EXPECT_EQ(kEntryCss.size(), Lines(at768).size());
  EXPECT_EQ(0, e.m_nRows);
  EXPECT_EQ(0, e.m_nColumns);
  // 768 and 1024 were stored by this test; the third is the entry of breakpoint 0, checked below.
  EXPECT_EQ(3, e.m_mapBreakpoints.GetCount());
  EXPECT_EQ(CString(_T("32|24|60vh|10px|200px|150px")), MapValue(e.m_mapBreakpoints, _T("768")));
  EXPECT_EQ(CString(_T("24|18|50vh|5px|100px|80px")), MapValue(e.m_mapBreakpoints, _T("1024")));
  EXPECT_EQ(CString(_T("48|36|100vh|20px|350px|250px")), MapValue(e.m_mapBreakpoints, _T("0")));
}

// At angle 0 the deduction stays at four half spacings, 20px here, for 1 row as for 12. At 25
// degrees it grows with the rows: 6 rows deduct five halves.
TEST(BreakpointStyleTest, HorizontalTilesLeaveRoomForTheirMarginsWhateverTheRowCount) {
  struct Case { int angle, rows; const char* height; };
  const Case cases[] = {
      {0, 1, "   height: calc(60vh / 1 - (4 * 10px / 2));"},  {0, 4, "   height: calc(60vh / 4 - (4 * 10px / 2));"},
      {0, 6, "   height: calc(60vh / 6 - (4 * 10px / 2));"},  {0, 12, "   height: calc(60vh / 12 - (4 * 10px / 2));"},
      {25, 6, "   height: calc(60vh * 1.8 / 6 - (5 * 10px / 2));"},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    Prepare(e, _T("32|24|60vh|10px||150px"));
    e.m_nOrientation = 1;
    e.m_nAngle = c.angle;
    e.m_nRows = c.rows;
    const Text tile = Rule(e.GetBreakPointCSS(0, 600, kBreakpoint, 0), "#$ID$ .tile-image ");
    // Finding the line anywhere in the tile rule is enough, as ExactTexts already fixes the order
    // of the declarations.
    EXPECT_NE(tile.end(), std::find(tile.begin(), tile.end(), c.height)) << c.rows << " rows at " << c.angle;
  }
}

// The two orientations and two angles give modes 0, 2, 1 and 3. In each, a wall with ordinary
// lengths supplies the selectors to compare with; a value that opened or closed a rule would
// change that list.
TEST(BreakpointStyleTest, ATypedLengthSpoilsNoMoreThanItsOwnDeclaration) {
  for (int orientation : {0, 1}) {
    for (int angle : {0, 25}) {
      TestableExtension plain;
      Prepare(plain, _T("32|24|60vh|10px|200px|150px"));
      plain.m_nOrientation = orientation;
      plain.m_nAngle = angle;
      for (const WCHAR* value : HostileLengths()) {
        TestableExtension e;
        const CString v(value);
        // One value fills height, spacing, image width and image height together, so it reaches
        // whichever of them the mode writes; the font sizes stay valid.
        Prepare(e, _T("32|24|") + v + _T("|") + v + _T("|") + v + _T("|") + v);
        e.m_nOrientation = orientation;
        e.m_nAngle = angle;
        const CString css = e.GetBreakPointCSS(0, 600, kBreakpoint, 0);
        EXPECT_EQ(Selectors(plain.GetBreakPointCSS(0, 600, kBreakpoint, 0)), Selectors(css)) << Utf8FromString(value);
        EXPECT_EQ(Text(), LeakingDeclarations(css)) << Utf8FromString(value);
      }
    }
  }
}

// The wall's members feed GetCSS and the entry feeds GetBreakPointCSS, so both ways into a sheet
// are tried in the four modes. Looking for a bare "<" is stricter than looking for the whole
// closing tag.
TEST(BreakpointStyleTest, NoTypedLengthCanEndTheStyleElement) {
  // Every typed length of the wall and of its breakpoint entry holds "</style>".
  const WCHAR* const kHostile = _T("1px</style><script>alert(1)</script>");
  for (int orientation : {0, 1}) {
    for (int angle : {0, 25}) {
      TestableExtension e;
      Prepare(e, _T("32|24|1px</style>|2px</style>|3px</style>|4px</style>"));
      e.m_nOrientation = orientation;
      e.m_nAngle = angle;
      e.m_strHeight = e.m_strSpacing = e.m_strImageWidth = e.m_strImageHeight = kHostile;
      const std::string base = Utf8FromString(e.GetCSS());
      const std::string entry = Utf8FromString(e.GetBreakPointCSS(0, 600, kBreakpoint, 0));
      EXPECT_EQ(std::string::npos, base.find('<')) << orientation << "/" << angle << "\n" << base;
      EXPECT_EQ(std::string::npos, entry.find('<')) << orientation << "/" << angle << "\n" << entry;
      // The escape is CSS's own, so the browser reads the same characters back.
      EXPECT_NE(std::string::npos, base.find("1px\\3c /style>\\3c script>alert(1)\\3c /script>")) << base;
      // 2px is the entry's spacing, which the tile margin carries in each of the four modes. The
      // blank after 3c ends the escape and is not part of the value.
      EXPECT_NE(std::string::npos, entry.find("2px\\3c /style>")) << entry;
    }
  }
}
