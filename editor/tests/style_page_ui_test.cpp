// The Style page on a real property sheet, driven by real input: OK without a change, every
// field edited, the orientation presets both ways, a refused integer, and the font family and
// title size a list cannot show, and choices the lists do not offer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/properties.h"
#include "editor/tests/property_sheet_driver.h"
#include "res/resource.h"
#include "tests/ui/window_test.h"

namespace {

// Each test builds a fresh object, gives it to RunSheet with a lambda that works the open sheet,
// and checks the object once RunSheet has returned. What can be seen only while the sheet is open,
// such as box texts, list selections and the focus, is copied by the lambda into locals of the
// test and checked afterwards as well. An ASSERT_TRUE inside a lambda leaves just that lambda, so
// the checks after RunSheet still run. Every lambda ends with a click on OK or Cancel; a new one
// needs the same, since the sheet waits for the user.
const int kStylePage = 1;

// The 28 settings the sheet edits, copied out of an object for comparison.
struct StyleSettings {
  CString m_strHeight, m_strSpacing, m_strImageWidth, m_strImageHeight, m_strParallaxSpeeds, m_strTitle,
      m_strSubtitle, m_strFontFamily;
  // The numbers and colours need their zeros, because a local StyleSettings would otherwise start
  // with indeterminate values; the CString members start empty by themselves.
  int m_nRows = 0, m_nColumns = 0, m_nTextSpacing = 0, m_nOrientation = 0, m_nAngle = 0, m_nSubtitleSpeed = 0,
      m_nTitleSpeed = 0, m_nImageOpacity = 0, m_nTextOpacity = 0, m_nSubtitleSize = 0, m_nTitleSize = 0,
      m_nTextAlign = 0, m_nTextPaddingV = 0, m_nVerticalAlign = 0, m_nTextPaddingH = 0, m_nBorderRadius = 0,
      m_nBorderWidth = 0;
  COLORREF m_crBackground = 0, m_crText = 0, m_crBorder = 0;
};

// All 28 as one line of text, so a difference shows which field it is.
std::string SettingsOf(const CZentaraExtension& object) {
  StyleSettings s;
  CopyStyleSettings(object, s);
  CString text;
  // Format takes variable arguments, so nothing ties an argument to its name in the text: a new
  // field must be added at the same place in both lists. The strings go in through GetString to
  // match %ls. The colours are printed with eight hex digits so that the top byte, which is zero
  // in a plain RGB value, shows too.
  text.Format(L"height=%ls spacing=%ls width=%ls imgheight=%ls speeds=%ls title=%ls subtitle=%ls font=%ls "
              L"rows=%d columns=%d textspacing=%d orientation=%d angle=%d subspeed=%d titlespeed=%d "
              L"imgopacity=%d textopacity=%d subsize=%d titlesize=%d align=%d padv=%d valign=%d padh=%d "
              L"radius=%d borderwidth=%d background=%08X text=%08X border=%08X",
              s.m_strHeight.GetString(), s.m_strSpacing.GetString(), s.m_strImageWidth.GetString(),
              s.m_strImageHeight.GetString(), s.m_strParallaxSpeeds.GetString(), s.m_strTitle.GetString(),
              s.m_strSubtitle.GetString(), s.m_strFontFamily.GetString(), s.m_nRows, s.m_nColumns, s.m_nTextSpacing,
              s.m_nOrientation, s.m_nAngle, s.m_nSubtitleSpeed, s.m_nTitleSpeed, s.m_nImageOpacity, s.m_nTextOpacity,
              s.m_nSubtitleSize, s.m_nTitleSize, s.m_nTextAlign, s.m_nTextPaddingV, s.m_nVerticalAlign,
              s.m_nTextPaddingH, s.m_nBorderRadius, s.m_nBorderWidth, s.m_crBackground, s.m_crText, s.m_crBorder);
  return Utf8FromString(text);
}


// A missing key gives "(none)", which keeps it apart from a key stored with an empty string.
CString Lookup(const CMapStringToString& map, LPCWSTR key) {
  CString value;
  return map.Lookup(key, value) ? value : CString(L"(none)");
}

class StylePageTest : public ::testing::Test {
 protected:
  // The pump comes first, so that whatever the pending messages still add to the temporary maps is
  // deleted with the rest.
  void TearDown() override {
    PumpPending();
    AfxDeleteTempMaps();
  }
};

TEST_F(StylePageTest, OkWithoutAChangeGivesTheSameValuesAndStoresTheBreakpoint) {
  ModuleObject object = NewModuleObject();
  object->LoadBreakpointData(768, 0);  // no entry yet: the settings stay those of the base
  // Taken after LoadBreakpointData, so the comparison at the end covers only what the sheet and
  // its OK do.
  std::string before = SettingsOf(*object);
  // Both start at the value the checks refuse, so a lambda that never got this far cannot pass.
  bool applyShown = true, helpEnabled = false;
  RunSheet(*object, [&](HWND hSheet) {
    // For a control that does not exist GetDlgItem gives null and IsWindowVisible gives FALSE, so
    // a hidden button and an absent one both count as not shown.
    applyShown = ::IsWindowVisible(::GetDlgItem(hSheet, 0x3021)) != FALSE;
    helpEnabled = ::IsWindowEnabled(::GetDlgItem(hSheet, IDHELP)) != FALSE;
    Shoot(hSheet, L"1_sheet_opens_on_slides");
    // A property sheet normally creates a page when it is first shown. Without this step OK would
    // have no Style page to read, and unchanged settings would say nothing about it.
    ASSERT_TRUE(ShowPage(hSheet, kStylePage));
    ::Sleep(200);
    Shoot(hSheet, L"2_style_page_defaults");
    ClickSheetButton(hSheet, IDOK);
  });
  EXPECT_FALSE(applyShown) << "no Apply button";
  EXPECT_TRUE(helpEnabled);
  EXPECT_EQ(before, SettingsOf(*object));
  // The six parts are title size, subtitle size, height, spacing, image width and image height,
  // here with the values of a new object. OK writes the entry even though nothing was edited.
  EXPECT_EQ(CString(L"48|36|100vh|20px|350px|250px"), Lookup(object->m_mapBreakpoints, L"768"));
}

// The whole numbers typed into the boxes all differ from one another, as do the four lengths, so
// two fields swapped on the way to the object would fail the checks.
TEST_F(StylePageTest, EveryFieldEditedComesBackAfterOk) {
  ModuleObject object = NewModuleObject();
  object->LoadBreakpointData(1024, 0);
  // Which colour a click in the palette hits is not known beforehand, so the old ones are kept and
  // the test asks only for a change.
  COLORREF oldBackground = object->m_crBackground, oldBorder = object->m_crBorder, oldText = object->m_crText;
  CString font;
  struct Typed {
    int nID;
    LPCWSTR text;
  };
  // The negative numbers check that a sign survives, and \x00E9 that a character outside ASCII
  // does.
  const Typed typed[] = {
      {IDC_STYLE_ROWS, L"7"},          {IDC_STYLE_COLUMNS, L"5"},          {IDC_STYLE_ANGLE, L"-30"},
      {IDC_STYLE_PARALLAX_SPEEDS, L"2,-2"}, {IDC_STYLE_HEIGHT, L"80vh"},   {IDC_STYLE_SPACING, L"5px"},
      {IDC_STYLE_IMAGE_WIDTH, L"300px"}, {IDC_STYLE_IMAGE_HEIGHT, L"200px"}, {IDC_STYLE_BORDER_WIDTH, L"3"},
      {IDC_STYLE_BORDER_RADIUS, L"12"}, {IDC_STYLE_IMAGE_OPACITY, L"55"},  {IDC_STYLE_TITLE, L"Hello wall"},
      {IDC_STYLE_SUBTITLE, L"Sub \x00E9"}, {IDC_STYLE_TITLE_SPEED, L"4"},  {IDC_STYLE_SUBTITLE_SPEED, L"-2"},
      {IDC_STYLE_TEXT_OPACITY, L"180"}, {IDC_STYLE_TEXT_SPACING, L"6"},    {IDC_STYLE_PADDING_V, L"11"},
      {IDC_STYLE_PADDING_H, L"13"},
  };
  RunSheet(*object, [&](HWND hSheet) {
    ASSERT_TRUE(ShowPage(hSheet, kStylePage));
    // The orientation first: its presets would replace the lengths typed before it.
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_ORIENTATION), 1);
    for (const Typed& t : typed) ReplaceText(PageItem(hSheet, t.nID), t.text);
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_TEXT_ALIGN), 2);
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_VERTICAL_ALIGN), 0);
    HWND hFont = PageItem(hSheet, IDC_STYLE_FONT_FAMILY);
    // The -1 starts the search before the first entry, so the whole list is covered. With no exact
    // match the result is CB_ERR, which is negative, and the next line takes entry 0; the test
    // therefore runs without this font installed.
    int nFont = static_cast<int>(::SendMessageW(hFont, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(L"Liberation Mono")));
    if (nFont < 0) nFont = 0;
    // Remembers the name really chosen, since it depends on the fonts of the machine; the check
    // after OK compares with this and not with a fixed name.
    font = ListEntry(hFont, nFont);
    ChooseListEntry(hFont, nFont);
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_TITLE_SIZE), 23);     // 72
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_SUBTITLE_SIZE), 12);  // 20
    // Each colour button: its palette opened by a click, a colour of the middle rows clicked.
    const struct {
      int nID;
      // Fractions keep the click independent of the palette's size in pixels. For a palette 200
      // wide and 150 high, 0.40 and 0.45 give left + 80 and top + 67, as the cast drops the half
      // of 67.5.
      double x, y;  // where in the palette, as parts of its width and height
    } colours[] = {{IDC_STYLE_BACKGROUND, 0.40, 0.45}, {IDC_STYLE_BORDER_COLOR, 0.55, 0.55}, {IDC_STYLE_TEXT_COLOR, 0.30, 0.35}};
    for (const auto& c : colours) {
      ClickWindow(PageItem(hSheet, c.nID));
      HWND hPalette = nullptr;
      // The palette is recognised as the visible foreground window that is not the sheet. The null
      // test matters because there may be no foreground window for a moment while activation
      // moves.
      WaitUntil([&] {
        hPalette = ::GetForegroundWindow();
        return hPalette && hPalette != hSheet && ::IsWindowVisible(hPalette);
      });
      ::Sleep(200);
      if (c.nID == IDC_STYLE_BACKGROUND) Shoot(hPalette, L"3_background_palette");
      RECT r;
      ::GetWindowRect(hPalette, &r);
      ClickAt({r.left + static_cast<LONG>((r.right - r.left) * c.x), r.top + static_cast<LONG>((r.bottom - r.top) * c.y)});
      // The palette must be gone before the next round, or that round's wait could take the
      // closing palette for the new one.
      WaitForWindowGone(hPalette, 2000);
    }
    Shoot(hSheet, L"4_style_page_edited");
    ClickSheetButton(hSheet, IDOK);
  });
  const CZentaraExtension& o = *object;
  EXPECT_EQ(1, o.m_nOrientation);
  EXPECT_EQ(7, o.m_nRows);
  EXPECT_EQ(5, o.m_nColumns);
  EXPECT_EQ(-30, o.m_nAngle);
  EXPECT_EQ(CString(L"2,-2"), o.m_strParallaxSpeeds);
  EXPECT_EQ(CString(L"80vh"), o.m_strHeight);
  EXPECT_EQ(CString(L"5px"), o.m_strSpacing);
  EXPECT_EQ(CString(L"300px"), o.m_strImageWidth);
  EXPECT_EQ(CString(L"200px"), o.m_strImageHeight);
  EXPECT_EQ(3, o.m_nBorderWidth);
  EXPECT_EQ(12, o.m_nBorderRadius);
  EXPECT_EQ(55, o.m_nImageOpacity);
  EXPECT_EQ(CString(L"Hello wall"), o.m_strTitle);
  EXPECT_EQ(CString(L"Sub \x00E9"), o.m_strSubtitle);
  EXPECT_EQ(4, o.m_nTitleSpeed);
  EXPECT_EQ(-2, o.m_nSubtitleSpeed);
  EXPECT_EQ(180, o.m_nTextOpacity);
  EXPECT_EQ(6, o.m_nTextSpacing);
  EXPECT_EQ(11, o.m_nTextPaddingV);
  EXPECT_EQ(13, o.m_nTextPaddingH);
  EXPECT_EQ(2, o.m_nTextAlign);
  EXPECT_EQ(0, o.m_nVerticalAlign);
  // Without this an empty name on both sides would satisfy the next check.
  EXPECT_FALSE(font.IsEmpty());
  EXPECT_EQ(font, o.m_strFontFamily);
  // The sizes are stored as the number in the entry, 72 for index 23, whereas alignment and
  // orientation are stored as the index itself.
  EXPECT_EQ(72, o.m_nTitleSize);
  EXPECT_EQ(20, o.m_nSubtitleSize);
  EXPECT_NE(oldBackground, o.m_crBackground);
  EXPECT_NE(oldBorder, o.m_crBorder);
  EXPECT_NE(oldText, o.m_crText);
  // A plain RGB COLORREF has a zero top byte. A special value such as CLR_NONE, 0xFFFFFFFF, would
  // leave 0xFF000000 here.
  for (COLORREF cr : {o.m_crBackground, o.m_crBorder, o.m_crText}) EXPECT_EQ(0u, cr & 0xFF000000) << "a colour, not none";
  // The entry follows the edits: title size 72, subtitle size 20, then the four lengths as typed.
  // It goes under 1024 because that breakpoint was loaded before the sheet opened.
  EXPECT_EQ(CString(L"72|20|80vh|5px|300px|200px"), Lookup(o.m_mapBreakpoints, L"1024"));
  EXPECT_EQ(CString(L"48|36|100vh|20px|350px|250px"), Lookup(o.m_mapBreakpoints, L"0")) << "other breakpoints stay";
}

TEST_F(StylePageTest, TheOrientationSetsItsPresetLengthsEveryTimeItChanges) {
  ModuleObject object = NewModuleObject();
  CString horizontal[4], vertical[4];
  // The order fixes the meaning of the indexes in horizontal and vertical: 0 height, 1 spacing, 2
  // image width, 3 image height.
  const int lengths[4] = {IDC_STYLE_HEIGHT, IDC_STYLE_SPACING, IDC_STYLE_IMAGE_WIDTH, IDC_STYLE_IMAGE_HEIGHT};
  RunSheet(*object, [&](HWND hSheet) {
    ASSERT_TRUE(ShowPage(hSheet, kStylePage));
    ReplaceText(PageItem(hSheet, IDC_STYLE_ROWS), L"9");
    // Horizontal goes first so that the return to 0 below is a real change of the selection. The
    // boxes are read after each choice, before OK, which shows that the choice itself fills them.
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_ORIENTATION), 1);
    for (int i = 0; i < 4; ++i) horizontal[i] = TextOf(PageItem(hSheet, lengths[i]));
    Shoot(hSheet, L"1_horizontal_presets");
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_ORIENTATION), 0);
    for (int i = 0; i < 4; ++i) vertical[i] = TextOf(PageItem(hSheet, lengths[i]));
    Shoot(hSheet, L"2_vertical_presets");
    ClickSheetButton(hSheet, IDOK);
  });
  EXPECT_EQ(CString(L"50vw"), horizontal[0]);
  EXPECT_EQ(CString(L"2vw"), horizontal[1]);
  // The preset clears both image lengths; a box left alone would still show the object's earlier
  // length.
  EXPECT_EQ(CString(L""), horizontal[2]);
  EXPECT_EQ(CString(L""), horizontal[3]);
  EXPECT_EQ(CString(L"100vh"), vertical[0]);
  EXPECT_EQ(CString(L"2vw"), vertical[1]);
  EXPECT_EQ(CString(L"100%"), vertical[2]);
  // A new object has 250px here, so 25vw can only come from the preset and not from a restored old
  // value.
  EXPECT_EQ(CString(L"25vw"), vertical[3]);
  EXPECT_EQ(0, object->m_nOrientation);
  EXPECT_EQ(9, object->m_nRows) << "what was typed before the change stays";
  EXPECT_EQ(CString(L"25vw"), object->m_strImageHeight);
}

TEST_F(StylePageTest, ANonIntegerInRowsIsRefusedWithTheFocusOnRows) {
  ModuleObject object = NewModuleObject();
  CString message;
  bool focusOnRows = false;
  bool stillOpen = false;
  RunSheet(*object, [&](HWND hSheet) {
    ASSERT_TRUE(ShowPage(hSheet, kStylePage));
    HWND hRows = PageItem(hSheet, IDC_STYLE_ROWS);
    ReplaceText(hRows, L"abc");
    ClickSheetButton(hSheet, IDOK);
    // The message box has to be answered before the focus is examined, because it holds the sheet
    // up until it closes.
    message = AnswerMessageBox(L"1_integer_refused");
    focusOnRows = WaitForFocus(hSheet, hRows);
    // Read before Cancel, which is needed afterwards to end the sheet, as OK was refused.
    stillOpen = ::IsWindowVisible(hSheet) != FALSE;
    Shoot(hSheet, L"2_focus_back_on_rows");
    ClickSheetButton(hSheet, IDCANCEL);
  });
  EXPECT_EQ(CString(L"Please enter an integer."), message);
  EXPECT_TRUE(focusOnRows);
  EXPECT_TRUE(stillOpen) << "OK is refused while the box holds no integer";
  // 4 is the row count of a new object.
  EXPECT_EQ(4, object->m_nRows);
}

TEST_F(StylePageTest, AnOrientationChosenWhileABoxIsRefusedStillSetsItsPresetOnly) {
  ModuleObject object = NewModuleObject();
  CString message, rowsText, heightText, widthText;
  // -1 stands for no selection, so the check for 1 fails if the list was never read.
  int orientationShown = -1;
  RunSheet(*object, [&](HWND hSheet) {
    ASSERT_TRUE(ShowPage(hSheet, kStylePage));
    HWND hRows = PageItem(hSheet, IDC_STYLE_ROWS);
    ReplaceText(hRows, L"abc");
    // This choice alone brings up the message, since its handler reads the page and meets the
    // "abc" in rows; OK has not been clicked yet.
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_ORIENTATION), 1);
    message = AnswerMessageBox();
    WaitForFocus(hSheet, hRows);
    rowsText = TextOf(hRows);
    heightText = TextOf(PageItem(hSheet, IDC_STYLE_HEIGHT));
    widthText = TextOf(PageItem(hSheet, IDC_STYLE_IMAGE_WIDTH));
    orientationShown = ListSelection(PageItem(hSheet, IDC_STYLE_ORIENTATION));
    Shoot(hSheet, L"orientation_with_refused_rows");
    // A valid number lets OK through, so the checks on the object can show that the preset set
    // during the refusal is also stored.
    ReplaceText(hRows, L"5");
    ClickSheetButton(hSheet, IDOK);
  });
  EXPECT_EQ(CString(L"Please enter an integer."), message);
  EXPECT_EQ(CString(L"abc"), rowsText) << "what the user is mending stays";
  EXPECT_EQ(1, orientationShown) << "the new choice stays";
  EXPECT_EQ(CString(L"50vw"), heightText);
  EXPECT_EQ(CString(L""), widthText);
  EXPECT_EQ(1, object->m_nOrientation);
  EXPECT_EQ(5, object->m_nRows);
  EXPECT_EQ(CString(L"50vw"), object->m_strHeight);
  EXPECT_EQ(CString(L""), object->m_strImageWidth);
}

TEST_F(StylePageTest, ListsShowWhatTheyCanAndTheStoredValuesStay) {
  // The expected entries rely on Arial and Liberation Serif being in the font list. A family that
  // is not there shows Arial, the beginning of a name selects the family it starts, and a size
  // that is not offered leaves the size list without a selection.
  struct Case {
    const char* name;
    LPCWSTR stored;
    int titleSize;
    LPCWSTR shown;       // the font list's selected entry
    int titleSelection;  // the index in the title size list, -1 for none
  } cases[] = {
      {"family not installed", L"No Such Family", 48, L"Arial", 20},
      {"beginning of an installed family", L"Liberation Se", 48, L"Liberation Serif", 20},
      {"title size not offered", L"Arial", 30, L"Arial", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleObject object = NewModuleObject();
    object->m_strFontFamily = c.stored;
    object->m_nTitleSize = c.titleSize;
    CString shown;
    // -2 is neither an index nor the -1 that the last case expects, so a selection never read
    // cannot pass.
    int titleSelection = -2;
    RunSheet(*object, [&](HWND hSheet) {
      ASSERT_TRUE(ShowPage(hSheet, kStylePage));
      HWND hFont = PageItem(hSheet, IDC_STYLE_FONT_FAMILY);
      shown = ListEntry(hFont, ListSelection(hFont));
      titleSelection = ListSelection(PageItem(hSheet, IDC_STYLE_TITLE_SIZE));
      // The first 12 characters are enough to keep the file names apart: "family not i",
      // "beginning of" and "title size n". A new case needs a name that differs within them.
      Shoot(hSheet, CString(L"lists_") + StringFromUtf8(c.name).Left(12));
      ClickSheetButton(hSheet, IDOK);
    });
    EXPECT_EQ(CString(c.shown), shown);
    EXPECT_EQ(c.titleSelection, titleSelection);
    // In the first two cases the list shows another name than the stored one, so this fails if OK
    // writes back what is shown.
    EXPECT_EQ(CString(c.stored), object->m_strFontFamily) << "written back unchanged";
    EXPECT_EQ(c.titleSize, object->m_nTitleSize);
  }
}

TEST_F(StylePageTest, ChoicesTheListsDoNotOfferStayAsStored) {
  // OK reads every list; choosing an orientation reads the page as well (its handler's read).
  struct Case {
    const char* name;
    LPCWSTR screenshot;
    int chooseOrientation;  // -1: none chosen
    int orientation;        // after OK
  } cases[] = {{"OK only", L"choices_not_offered_ok", -1, 2},
               {"horizontal chosen", L"choices_not_offered_horizontal_chosen", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleObject object = NewModuleObject();
    // The three stored values have no entry in their lists, and none of them is -1, so storing the
    // index of an empty selection would be noticed.
    object->m_nOrientation = 2;
    object->m_nTextAlign = 9;
    object->m_nVerticalAlign = -2;
    int selections[3] = {};
    RunSheet(*object, [&](HWND hSheet) {
      ASSERT_TRUE(ShowPage(hSheet, kStylePage));
      if (c.chooseOrientation >= 0) ChooseListEntry(PageItem(hSheet, IDC_STYLE_ORIENTATION), c.chooseOrientation);
      const int lists[3] = {IDC_STYLE_ORIENTATION, IDC_STYLE_TEXT_ALIGN, IDC_STYLE_VERTICAL_ALIGN};
      for (int i = 0; i < 3; ++i) selections[i] = ListSelection(PageItem(hSheet, lists[i]));
      Shoot(hSheet, c.screenshot);
      ClickSheetButton(hSheet, IDOK);
    });
    // The -1 of the first case serves twice: it means that no orientation is chosen, and it is
    // also what the list reports without a selection.
    EXPECT_EQ(c.chooseOrientation, selections[0]) << "the orientation list shows no selection until one is chosen";
    EXPECT_EQ(-1, selections[1]);
    EXPECT_EQ(-1, selections[2]);
    EXPECT_EQ(c.orientation, object->m_nOrientation);
    // In the second case the page is read twice, by the orientation handler and by OK, and neither
    // read may replace these two.
    EXPECT_EQ(9, object->m_nTextAlign);
    EXPECT_EQ(-2, object->m_nVerticalAlign);
  }
}

}  // namespace
