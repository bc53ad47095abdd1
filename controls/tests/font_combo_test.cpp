// CFontCombo on real windows, against the UI tests' prefix (Wine's fonts, "Arial" as Liberation
// Sans, and whatever TrueType fonts the machine has): the list holds each TrueType, non-symbol
// face once, sorted; symbol and bitmap fonts are left out; every entry's LOGFONTW copy is freed
// when the control goes; the owner-draw operations paint as described; a user picks a face with
// the mouse and keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/font_combo.h"
#include "controls/tests/font_history_support.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

const UINT kComboId = 5043;

// The using declarations make the owner-draw handlers callable from outside, so tests can pass
// them hand-filled structures without waiting for Windows to send the messages.
class CTestableFontCombo : public CFontCombo {
 public:
  using CFontCombo::DrawItem;
  using CFontCombo::MeasureItem;
};

std::string U8(const CString& s) { return Utf8FromString(s); }

// What an enumeration of every face and character set says about each face name.
struct FaceReport {
  bool trueType = false;
  // Set only when a single report is both TrueType and not symbol. It can't be derived from the
  // other flags, because a face reported under several character sets may have symbol set by one
  // report and this by another.
  bool nonSymbolTrueType = false;
  bool symbol = false;
  bool raster = false;
};

// Runs once per reported face and character set. The map's operator[] makes an all-false report at
// a name's first appearance, and later calls only switch flags on, so the result doesn't depend on
// the order of enumeration.
int CALLBACK CollectFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM lParam) {
  FaceReport& r = (*reinterpret_cast<std::map<CString, FaceReport>*>(lParam))[CString(lf->lfFaceName)];
  if (type & TRUETYPE_FONTTYPE) {
    r.trueType = true;
    if (lf->lfCharSet != SYMBOL_CHARSET) r.nonSymbolTrueType = true;
  }
  if (lf->lfCharSet == SYMBOL_CHARSET) r.symbol = true;
  if (type & RASTER_FONTTYPE) r.raster = true;
  // Any nonzero value keeps the enumeration going; 0 would end it after the first face.
  return 1;
}

// The faces of the system by EnumFontFamiliesEx, every character set: an enumeration of its own,
// not the one the control makes.
std::map<CString, FaceReport> AllFaces() {
  std::map<CString, FaceReport> faces;
  HDC dc = ::GetDC(nullptr);
  LOGFONTW lf = {};
  // Together with the empty face name left by the zeroed structure, this asks for all faces in all
  // character sets.
  lf.lfCharSet = DEFAULT_CHARSET;
  ::EnumFontFamiliesExW(dc, &lf, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ::ReleaseDC(nullptr, dc);
  return faces;
}

// Unlike CollectFace, this keeps duplicates and the order of the reports, which the sorting test
// depends on. The lParam must point to a vector of CString.
int CALLBACK CollectInOrder(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM lParam) {
  if (type == TRUETYPE_FONTTYPE && lf->lfCharSet != SYMBOL_CHARSET)
    reinterpret_cast<std::vector<CString>*>(lParam)->push_back(lf->lfFaceName);
  return 1;
}

bool Contains(const std::vector<CString>& list, LPCWSTR face) {
  return std::find(list.begin(), list.end(), CString(face)) != list.end();
}

// SetUp makes only the host window. Each test then calls Bind, or makes a combo of its own, so
// that a HeapWatch can be started before the list is filled and its allocations are seen.
class FontComboTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.CreateHost(40, 40, 320, 260, L"Font list")); }
  void TearDown() override {
    // The handle is null if the test never bound the combo or has already destroyed its window.
    if (combo.m_hWnd) combo.DestroyWindow();
    host.DestroyWindow();
    PumpPending();
    AfxDeleteTempMaps();
  }
  // A sorted drop-down list as the Style page's template makes it, bound as its data exchange
  // binds it.
  void Bind(DWORD extraStyle = 0) {
    // For a drop-down combo box the height of 200 includes the opened list, not just the closed
    // field.
    HWND h = host.CreateChild(L"COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | extraStyle,
                              RECT{10, 10, 190, 210}, kComboId);
    ASSERT_NE(nullptr, h);
    // Subclassing is also what fills the list: the tests read entries right after Bind, with no
    // loading call between.
    ASSERT_TRUE(combo.SubclassWindow(h));
  }
  CControlHost host;
  CTestableFontCombo combo;
};

TEST_F(FontComboTest, ListsEveryTrueTypeFaceThatIsNoSymbolFontOnce) {
  Bind();
  std::vector<CString> entries = ComboEntries(combo);
  std::set<CString> listed(entries.begin(), entries.end());
  // The set collapses equal names, so the sizes match only if no name occurs twice.
  EXPECT_EQ(entries.size(), listed.size()) << "a face is listed twice";
  std::set<CString> expected;
  for (const auto& face : AllFaces())
    if (face.second.nonSymbolTrueType) expected.insert(face.first);
  // Comparing whole sets catches both a face that is missing and one that should not be there.
  EXPECT_EQ(expected, listed);
  for (LPCWSTR face : {L"Arial", L"Liberation Sans", L"Tahoma"}) EXPECT_TRUE(listed.count(face)) << U8(face);
  // Wine reports most faces once per character set; the list still has one entry for each.
  std::vector<CString> reported;
  HDC dc = ::GetDC(nullptr);
  ::EnumFontsW(dc, nullptr, &CollectInOrder, reinterpret_cast<LPARAM>(&reported));
  ::ReleaseDC(nullptr, dc);
  // Printed for information only; nothing is asserted about the number of reports.
  std::printf("font list: %d entries; the enumeration reported %d TrueType non-symbol fonts\n",
              static_cast<int>(entries.size()), static_cast<int>(reported.size()));
}

TEST_F(FontComboTest, LeavesOutSymbolAndBitmapFonts) {
  std::map<CString, FaceReport> faces = AllFaces();
  // The prefix has Wine's symbol fonts (TrueType, symbol character set) and its bitmap fonts.
  for (LPCWSTR face : {L"Symbol", L"Wingdings", L"Webdings", L"Marlett"}) {
    // Checks that the font is installed before its absence from the list is tested; otherwise the
    // later checks would pass on a machine that simply lacks it.
    ASSERT_TRUE(faces.count(face)) << U8(face) << " is not installed in the prefix";
    EXPECT_TRUE(faces[face].trueType && faces[face].symbol && !faces[face].nonSymbolTrueType) << U8(face);
  }
  for (LPCWSTR face : {L"MS Sans Serif", L"System"}) {
    ASSERT_TRUE(faces.count(face)) << U8(face) << " is not installed in the prefix";
    EXPECT_TRUE(faces[face].raster) << U8(face);
  }
  Bind();
  std::vector<CString> entries = ComboEntries(combo);
  for (LPCWSTR face : {L"Symbol", L"Wingdings", L"Webdings", L"Marlett", L"MS Sans Serif", L"System"})
    EXPECT_FALSE(Contains(entries, face)) << U8(face);
}

TEST_F(FontComboTest, EntriesAreSortedAsTheListComparesThoughTheyAreNotEnumeratedSo) {
  std::vector<CString> reported;
  HDC dc = ::GetDC(nullptr);
  ::EnumFontsW(dc, nullptr, &CollectInOrder, reinterpret_cast<LPARAM>(&reported));
  ::ReleaseDC(nullptr, dc);
  auto before = [](const CString& a, const CString& b) { return ::lstrcmpiW(a, b) < 0; };
  // If the system already reported the faces in order, a list that merely kept that order would
  // pass, and the test would prove nothing about sorting.
  ASSERT_FALSE(std::is_sorted(reported.begin(), reported.end(), before)) << "the enumeration is sorted already";
  Bind();
  std::vector<CString> entries = ComboEntries(combo);
  ASSERT_GT(entries.size(), 3u);
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), before));
}

TEST_F(FontComboTest, EveryEntryCarriesItsOwnCopyOfItsFontsRecord) {
  Bind();
  // Holds addresses, not contents: two entries sharing one record would leave the set smaller than
  // the list.
  std::set<const void*> copies;
  for (int i = 0; i < combo.GetCount(); ++i) {
    const LOGFONTW* lf = static_cast<const LOGFONTW*>(combo.GetItemDataPtr(i));
    ASSERT_NE(nullptr, lf);
    CString text;
    combo.GetLBText(i, text);
    // Ties each record to its row. In a sorted list the row is chosen at insertion, so data
    // attached to a wrong index would show up here as a different name.
    EXPECT_EQ(text, CString(lf->lfFaceName));
    EXPECT_NE(SYMBOL_CHARSET, lf->lfCharSet) << U8(text);
    copies.insert(lf);
  }
  EXPECT_EQ(static_cast<size_t>(combo.GetCount()), copies.size());
}

TEST_F(FontComboTest, DestroyingTheControlFreesExactlyOneCopyPerEntry) {
  // Must start before Bind, since only blocks allocated while watching are recorded. A LOGFONTW
  // takes 92 bytes: five 4-byte numbers, eight single bytes and a name of 32 two-byte characters.
  HeapWatch watch(sizeof(LOGFONTW));
  Bind();
  int count = combo.GetCount();
  ASSERT_GT(count, 0);
  std::vector<const void*> copies;
  // The pointers are collected while the list exists; after DestroyWindow there is no item left to
  // ask.
  for (int i = 0; i < count; ++i) copies.push_back(combo.GetItemDataPtr(i));
  EXPECT_EQ(count, watch.LiveCount()) << "one record allocated per entry, no more";
  for (const void* p : copies) EXPECT_TRUE(watch.IsLive(p));
  combo.DestroyWindow();
  // Only the addresses are looked up in the watch's table. The records themselves must not be read
  // any more at this point.
  int stillLive = 0;
  for (const void* p : copies) stillLive += watch.IsLive(p) ? 1 : 0;
  EXPECT_EQ(0, stillLive);
  EXPECT_EQ(0, watch.LiveCount());
  std::printf("font list: %d copies of %d bytes allocated and freed\n", count, static_cast<int>(sizeof(LOGFONTW)));
}

TEST_F(FontComboTest, AListCreatedByTheObjectFillsItselfAndMeasuresItsOwnerDrawnItems) {
  CFontCombo created;
  // The parent is the host, and the object leaves scope before TearDown runs, so its window goes
  // while the host still exists.
  ASSERT_TRUE(created.Create(CBS_DROPDOWNLIST | CBS_SORT | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_VISIBLE,
                             RECT{10, 10, 190, 210}, &host, kComboId));
  std::vector<CString> entries = ComboEntries(created);
  EXPECT_TRUE(Contains(entries, L"Arial"));
  EXPECT_EQ(14, created.GetItemHeight(0)) << "asked of MeasureItem while the list was made";
}

TEST_F(FontComboTest, AnObjectDeletedWithItsWindowStillThereFreesTheCopiesToo) {
  HeapWatch watch(sizeof(LOGFONTW));
  std::vector<const void*> copies;
  {
    // The inner scope makes the destructor run with the window still alive, without the
    // DestroyWindow call that the previous freeing test makes.
    CFontCombo local;
    HWND h = host.CreateChild(L"COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, RECT{10, 10, 190, 210}, kComboId);
    ASSERT_TRUE(local.SubclassWindow(h));
    for (int i = 0; i < local.GetCount(); ++i) copies.push_back(local.GetItemDataPtr(i));
    // With no entries the checks after the scope would pass without testing anything.
    ASSERT_FALSE(copies.empty());
  }
  int stillLive = 0;
  for (const void* p : copies) stillLive += watch.IsLive(p) ? 1 : 0;
  EXPECT_EQ(0, stillLive);
  EXPECT_EQ(0, watch.LiveCount());
}

TEST_F(FontComboTest, AUserDropsTheListAndPicksAFaceByItsFirstLetter) {
  Bind();
  PumpMessages(100);
  RECT r;
  ::GetWindowRect(combo.m_hWnd, &r);
  // The click lands 40 pixels from the left edge and halfway down. In a drop-down list without an
  // edit field the whole field opens the list, not just the arrow.
  RunScript([&] { ClickAt(POINT{r.left + 40, (r.top + r.bottom) / 2}); });
  EXPECT_TRUE(combo.SendMessage(CB_GETDROPPEDSTATE)) << "the click did not drop the list";
  SaveScreenshot(CaptureScreen(), L"font-list-dropped");
  RunScript([] {
    TypeText(L"T");
    PressKey(VK_RETURN);
  });
  EXPECT_FALSE(combo.SendMessage(CB_GETDROPPEDSTATE));
  int selected = combo.GetCurSel();
  ASSERT_GE(selected, 0);
  CString text;
  combo.GetLBText(selected, text);
  std::vector<CString> entries = ComboEntries(combo);
  // Setting bit 0x20 turns 'T' (0x54) into 't' (0x74), so either letter case matches. The search
  // follows the list's own order, so it finds the entry that the typed letter should reach first.
  auto firstT = std::find_if(entries.begin(), entries.end(), [](const CString& e) { return (e[0] | 0x20) == 't'; });
  ASSERT_NE(entries.end(), firstT) << "Wine's Tahoma at least begins with T";
  EXPECT_EQ(*firstT, text) << "the first face beginning with T";
  SaveScreenshot(CaptureWindow(host.m_hWnd), L"font-list-picked");
}

TEST_F(FontComboTest, MeasureItemGivesEveryItemTheSameHeight) {
  Bind();
  // The cast turns -1 into the largest UINT, so the height is also checked for an index that no
  // entry has.
  for (UINT item : {0u, 3u, static_cast<UINT>(-1)}) {
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = kComboId;
    mis.itemID = item;
    // A value other than the expected 14, so a handler that leaves the field alone fails the
    // check.
    mis.itemHeight = 99;
    combo.MeasureItem(&mis);
    EXPECT_EQ(14u, mis.itemHeight);
  }
}

// Paints one item into a canvas: its index (-1 for none) and whether it is selected.
Pixels DrawOne(CTestableFontCombo& combo, int index, bool selected, RECT& rect) {
  // The canvas colour differs from the colours set on the device context below, and the item
  // covers only rows 2 to 17 of 20. Painting outside the item therefore shows in the rows above
  // and below it.
  MemoryCanvas canvas(160, 20, RGB(1, 2, 3));
  rect = RECT{0, 2, 160, 18};
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = kComboId;
  dis.itemID = static_cast<UINT>(index);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = selected ? ODS_SELECTED : 0;
  dis.hwndItem = combo.m_hWnd;
  dis.hDC = canvas.Dc();
  dis.rcItem = rect;
  ::SetBkMode(canvas.Dc(), OPAQUE);
  ::SetTextColor(canvas.Dc(), RGB(7, 8, 9));
  ::SetBkColor(canvas.Dc(), RGB(4, 5, 6));
  // The font handle and the object count are taken just before the call, so the checks after it
  // compare against the state that DrawItem was given.
  HGDIOBJ font = ::GetCurrentObject(canvas.Dc(), OBJ_FONT);
  int gdiObjects = GdiObjectCount();
  combo.DrawItem(&dis);
  AfxDeleteTempMaps();
  EXPECT_EQ(gdiObjects, GdiObjectCount()) << "the face's font is deleted";
  EXPECT_EQ(OPAQUE, ::GetBkMode(canvas.Dc())) << "the mode is put back";
  EXPECT_EQ(RGB(7, 8, 9), ::GetTextColor(canvas.Dc())) << "the text colour is put back";
  EXPECT_EQ(RGB(4, 5, 6), ::GetBkColor(canvas.Dc())) << "the background colour is put back";
  EXPECT_EQ(font, ::GetCurrentObject(canvas.Dc(), OBJ_FONT)) << "the font is put back";
  return canvas.Read();
}

TEST_F(FontComboTest, DrawItemPaintsTheFaceInItselfOnTheSelectionOrWindowColours) {
  Bind();
  int arial = combo.FindStringExact(-1, L"Arial");
  ASSERT_GE(arial, 0);
  // Each case pairs an item state with the system colours expected for the background and the
  // text. The colours are looked up when the case runs, so the test follows the current colour
  // scheme.
  struct Case {
    bool selected;
    int fill;
    int text;
    LPCWSTR shot;
  } cases[] = {{false, COLOR_WINDOW, COLOR_WINDOWTEXT, L"draw-item-plain"},
               {true, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, L"draw-item-selected"}};
  for (const Case& c : cases) {
    RECT rect;
    Pixels px = DrawOne(combo, arial, c.selected, rect);
    SaveScreenshot(px, c.shot);
    COLORREF fill = ::GetSysColor(c.fill), ink = ::GetSysColor(c.text);
    RECT above = {0, 0, 160, 2};
    // Rows 0 and 1 lie above the item, so all 320 of their pixels must still have the canvas
    // colour.
    EXPECT_EQ(160 * 2, px.Count(above, RGB(1, 2, 3))) << "nothing outside the item";
    int inked = px.ColumnsWith(rect, ink);
    EXPECT_GT(inked, 10) << "the face's name is written";
    // The item has 160 * 16 = 2560 pixels, and more than 1280 must have the fill colour; the rest
    // leaves room for the letters.
    EXPECT_GT(px.Count(rect, fill), 160 * 16 / 2) << "the item is filled";
    EXPECT_LT(px.FirstColumnWith(rect, ink), 4) << "left-aligned";
    // 9 points at 96 dpi: capitals about 9 pixels high, centred in the 16-pixel item.
    int top = -1, bottom = -1;
    // Finds the first and last row with text colour. If there is none, top stays -1 and the check
    // against rect.top + 1 = 3 fails.
    for (int y = rect.top; y < rect.bottom; ++y) {
      RECT row = {0, y, 160, y + 1};
      if (px.Count(row, ink) > 0) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
    EXPECT_GE(top, rect.top + 1);
    EXPECT_LE(bottom, rect.bottom - 1);
    // Counts both end rows: text from row 5 to row 13 is 9 rows high.
    EXPECT_GE(bottom - top + 1, 7);
  }
}

TEST_F(FontComboTest, DrawItemForNoItemDrawsOnlyAFocusRectangle) {
  Bind();
  RECT rect;
  Pixels px = DrawOne(combo, -1, false, rect);
  COLORREF window = ::GetSysColor(COLOR_WINDOW);
  // The frame's dots: the edge rows hold pixels that are not the fill; the inside is all fill.
  RECT inside = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  // The frame is one pixel wide, so the inside is 158 * 14 = 2212 pixels, all of which must be the
  // window colour.
  int insidePixels = (inside.right - inside.left) * (inside.bottom - inside.top);
  EXPECT_EQ(insidePixels, px.Count(inside, window));
  RECT topEdge = {rect.left, rect.top, rect.right, rect.top + 1};
  // A dotted line changes about every second pixel, so roughly 80 of the 160 differ from the fill.
  // The limit of 40 leaves room for another dot pattern.
  EXPECT_GT(160 - px.Count(topEdge, window), 40) << "dotted frame on the top edge";
}

TEST_F(FontComboTest, AnOwnerDrawnListShowsEachFaceInItself) {
  Bind(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  std::vector<CString> entries = ComboEntries(combo);
  ASSERT_FALSE(entries.empty()) << "the face names stay readable with CBS_HASSTRINGS";
  // Selected before the list is opened, so that the open list has a highlighted row to count.
  combo.SetCurSel(combo.FindStringExact(-1, L"Arial"));
  PumpMessages(100);
  RECT r;
  ::GetWindowRect(combo.m_hWnd, &r);
  RunScript([&] { ClickAt(POINT{r.left + 40, (r.top + r.bottom) / 2}); });
  ASSERT_TRUE(combo.SendMessage(CB_GETDROPPEDSTATE));
  COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
  // The opened list is a window of its own, so capturing the combo's window would not show it.
  // This call supplies its handle.
  ASSERT_TRUE(::GetComboBoxInfo(combo.m_hWnd, &info));
  Pixels list = CaptureWindow(info.hwndList);
  SaveScreenshot(list, L"owner-drawn-list");
  RECT all = {0, 0, list.Width(), list.Height()};
  EXPECT_GT(list.Count(all, ::GetSysColor(COLOR_HIGHLIGHT)), 100) << "the selected face is drawn highlighted";
  // Closes the list again before TearDown destroys the window.
  RunScript([] { PressKey(VK_ESCAPE); });
}

}  // namespace
