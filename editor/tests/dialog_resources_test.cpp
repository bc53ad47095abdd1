// The property editor's resources as the built module carries them: the four dialog templates
// (every control's id, class, rectangle, style and text, in template order, which is the tab
// order), the combo items of their initialisation data, and the page picker's icons. The module
// is loaded as a data file from beside this program, so what is checked is what ships.
#include "editor/tests/dialog_template.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>

#include "res/resource.h"

namespace {

// These masks are compared whole with the style stored in the template, so a bit missing here
// fails just as an extra one in the resource would. Controls that start hidden can't build on
// kChild, because it carries WS_VISIBLE; their rows spell the style out.
const DWORD kChild = WS_CHILD | WS_VISIBLE;
const DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// UDS_AUTOBUDDY makes a spin adopt the control just before it in the template, so in the tables a
// spin row has to follow the row of its edit directly. WS_TABSTOP is left out: the edit takes the
// focus, and UDS_ARROWKEYS lets the arrow keys work from there.
const DWORD kSpin = kChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// For a drop-down list the template's height includes the opened list, which is why combo rows
// have a cy of 60 or 150 beside edits of 12.
const DWORD kList = kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
const DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// SS_LEFT is zero, as is BS_PUSHBUTTON, so they add no bits and just tell the reader what kind of
// control is meant.
const DWORD kLabel = kChild | SS_LEFT;
const DWORD kGroup = kChild | BS_GROUPBOX;

// One control row, filled by position: the four rectangle numbers are all plain ints, so a swapped
// pair compiles and shows up only as a failing test. The rectangle is in dialog units, and an id
// of -1 marks a label or group box that is not looked up by id.
struct Expected {
  int id;
  const wchar_t* className;
  int x, y, cx, cy;
  DWORD style;
  const wchar_t* text;
};

// The order of the controls is part of the expectation, because they are compared index by index.
// An empty items list is a claim too: CheckInitData then requires that the dialog has no
// initialisation data.
struct ExpectedDialog {
  int id;
  DWORD style;
  int cx, cy;
  const wchar_t* caption;
  int pointSize;
  const wchar_t* faceName;
  std::vector<Expected> controls;
  std::vector<DialogInitItem> items;
};

// A spin starts where its edit ends: the Columns edit at x 79 is 40 wide, and its spin stands at
// 119. The order of the combo items matters because the page stores the selected index: "vertical"
// must be 0 and "horizontal" 1 to match the orientation presets. That is why the orientation list
// has no CBS_SORT, which would swap the two; the font list can be sorted because it is handled by
// text.
const ExpectedDialog kStylePage = {
    IDD_STYLE_PAGE, 0x58C02040, 380, 340, L"Style", 8, L"MS Sans Serif",
    {
        {-1, L"BUTTON", 6, 4, 366, 100, kGroup, L"General"},
        {-1, L"STATIC", 12, 18, 64, 8, kLabel, L"Rows:"},
        {148, L"EDIT", 79, 16, 40, 12, kEdit, L""},
        {5095, L"MSCTLS_UPDOWN32", 119, 16, 10, 12, kSpin, L""},
        {-1, L"STATIC", 12, 35, 64, 8, kLabel, L"Columns:"},
        {1074, L"EDIT", 79, 33, 40, 12, kEdit, L""},
        {5076, L"MSCTLS_UPDOWN32", 119, 33, 10, 12, kSpin, L""},
        {-1, L"STATIC", 12, 52, 64, 8, kLabel, L"Orientation:"},
        {5024, L"COMBOBOX", 79, 50, 85, 60, kList, L""},
        {-1, L"STATIC", 197, 52, 80, 8, kLabel, L"Angle:"},
        {1080, L"EDIT", 279, 50, 40, 12, kEdit, L""},
        {5081, L"MSCTLS_UPDOWN32", 319, 50, 10, 12, kSpin, L""},
        {-1, L"STATIC", 12, 69, 64, 8, kLabel, L"Parallax speeds:"},
        {1078, L"EDIT", 79, 67, 85, 12, kEdit, L""},
        {-1, L"STATIC", 12, 86, 64, 8, kLabel, L"Height:"},
        {1081, L"EDIT", 79, 84, 85, 12, kEdit, L""},
        {-1, L"STATIC", 197, 86, 80, 8, kLabel, L"Spacing:"},
        {1082, L"EDIT", 279, 84, 40, 12, kEdit, L""},
        {-1, L"BUTTON", 6, 108, 366, 68, kGroup, L"Image"},
        {-1, L"STATIC", 12, 123, 64, 8, kLabel, L"Image width:"},
        {1083, L"EDIT", 79, 121, 40, 12, kEdit, L""},
        {-1, L"STATIC", 197, 123, 80, 8, kLabel, L"Image height:"},
        {1085, L"EDIT", 279, 121, 40, 12, kEdit, L""},
        {-1, L"STATIC", 12, 140, 64, 8, kLabel, L"Border width:"},
        {1075, L"EDIT", 79, 138, 40, 12, kEdit, L""},
        {5077, L"MSCTLS_UPDOWN32", 119, 138, 10, 12, kSpin, L""},
        {-1, L"STATIC", 197, 140, 80, 8, kLabel, L"Border radius:"},
        {1079, L"EDIT", 279, 138, 40, 12, kEdit, L""},
        {5080, L"MSCTLS_UPDOWN32", 319, 138, 10, 12, kSpin, L""},
        {-1, L"STATIC", 12, 157, 64, 8, kLabel, L"Border color:"},
        {157, L"BUTTON", 79, 155, 85, 12, kPush, L"Border"},
        {-1, L"STATIC", 197, 157, 80, 8, kLabel, L"Opacity:"},
        {1086, L"EDIT", 279, 155, 40, 12, kEdit, L""},
        {5082, L"MSCTLS_UPDOWN32", 319, 155, 10, 12, kSpin, L""},
        {-1, L"BUTTON", 6, 180, 366, 154, kGroup, L"Text"},
        {-1, L"STATIC", 12, 194, 64, 8, kLabel, L"Title:"},
        {286, L"EDIT", 79, 192, 285, 12, kEdit, L""},
        {-1, L"STATIC", 12, 211, 64, 8, kLabel, L"Subtitle:"},
        {287, L"EDIT", 79, 209, 285, 12, kEdit, L""},
        {-1, L"STATIC", 12, 228, 64, 8, kLabel, L"Font family:"},
        {5043, L"COMBOBOX", 79, 226, 85, 150, kList | CBS_SORT, L""},
        {-1, L"STATIC", 12, 245, 64, 8, kLabel, L"Title size:"},
        {5042, L"COMBOBOX", 79, 243, 40, 150, kList, L""},
        {-1, L"STATIC", 197, 245, 80, 8, kLabel, L"Title parallax speed:"},
        {1076, L"EDIT", 279, 243, 40, 12, kEdit, L""},
        {5078, L"MSCTLS_UPDOWN32", 319, 243, 10, 12, kSpin, L""},
        {-1, L"STATIC", 12, 262, 64, 8, kLabel, L"Subtitle size:"},
        {5045, L"COMBOBOX", 79, 260, 40, 150, kList, L""},
        {-1, L"STATIC", 197, 262, 80, 8, kLabel, L"Subtitle parallax speed:"},
        {1077, L"EDIT", 279, 260, 40, 12, kEdit, L""},
        {5079, L"MSCTLS_UPDOWN32", 319, 260, 10, 12, kSpin, L""},
        // The background colour comes after the subtitle speed in the tab order.
        {-1, L"STATIC", 197, 18, 80, 8, kLabel, L"Background:"},
        {155, L"BUTTON", 279, 16, 85, 12, kPush, L"Background"},
        {-1, L"STATIC", 12, 279, 64, 8, kLabel, L"Color:"},
        {151, L"BUTTON", 79, 277, 85, 12, kPush, L"Text"},
        {-1, L"STATIC", 197, 279, 80, 8, kLabel, L"Opacity:"},
        {1073, L"EDIT", 279, 277, 40, 12, kEdit, L""},
        {5075, L"MSCTLS_UPDOWN32", 319, 277, 10, 12, kSpin, L""},
        {-1, L"STATIC", 12, 296, 64, 8, kLabel, L"Spacing:"},
        {1084, L"EDIT", 79, 294, 40, 12, kEdit, L""},
        {5087, L"MSCTLS_UPDOWN32", 119, 294, 10, 12, kSpin, L""},
        {-1, L"STATIC", 12, 313, 64, 8, kLabel, L"Text alignment:"},
        {5044, L"COMBOBOX", 79, 311, 40, 60, kList, L""},
        {-1, L"STATIC", 197, 313, 80, 8, kLabel, L"Vertical alignment:"},
        {5047, L"COMBOBOX", 279, 311, 40, 60, kList, L""},
        // The padding row comes last.
        {-1, L"STATIC", 197, 296, 80, 8, kLabel, L"Padding:"},
        {149, L"EDIT", 279, 294, 40, 12, kEdit, L""},
        {5099, L"MSCTLS_UPDOWN32", 319, 294, 10, 12, kSpin, L""},
        {152, L"EDIT", 324, 294, 40, 12, kEdit, L""},
        {5098, L"MSCTLS_UPDOWN32", 364, 294, 10, 12, kSpin, L""},
    },
    {
        {5024, 0x403, "vertical"}, {5024, 0x403, "horizontal"},
        {5044, 0x403, "left"}, {5044, 0x403, "center"}, {5044, 0x403, "right"},
        {5047, 0x403, "top"}, {5047, 0x403, "middle"}, {5047, 0x403, "bottom"},
    }};

// The list has id 287, which the Style page uses for its subtitle edit. That is no clash, since a
// control is looked up within its own dialog; ids need to be unique per template, not across them.
const ExpectedDialog kSlidesPage = {
    IDD_SLIDES_PAGE, WS_CHILD | WS_VISIBLE | WS_CAPTION | DS_SETFONT, 380, 340, L"Slides", 8, L"MS Sans Serif",
    {
        {287, L"SYSLISTVIEW32", 13, 16, 292, 310,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, L"List1"},
        {1239, L"BUTTON", 313, 16, 50, 14, kPush, L"&Add..."},
        {5013, L"BUTTON", 313, 34, 50, 14, kPush, L"&Edit..."},
        {1347, L"BUTTON", 313, 52, 50, 14, kPush, L"&Remove"},
        {303, L"BUTTON", 313, 70, 50, 14, kPush, L"Re&move All"},
        {291, L"BUTTON", 313, 106, 50, 14, kPush, L"Move &Up"},
        {292, L"BUTTON", 313, 124, 50, 14, kPush, L"Move &Down"},
        {-1, L"BUTTON", 6, 4, 366, 331, kGroup, L""},
    },
    {}};

// The URL combo (149) and the read-only page edit (434) share the position 60, 72. The edit and
// the Select button (192) lack WS_VISIBLE, so the dialog opens showing the URL side; making both
// visible in the template would draw one over the other. The target combo is CBS_DROPDOWN, so its
// four items are suggestions and other text can be typed.
const ExpectedDialog kSlideEditor = {
    IDD_SLIDE_EDITOR, 0x90C800C8, 350, 140, L"Image", 8, L"MS Shell Dlg",
    {
        {-1, L"BUTTON", 6, 4, 338, 34, kGroup, L"Image"},
        {-1, L"STATIC", 12, 16, 47, 12, kLabel, L"Image:"},
        {285, L"EDIT", 61, 16, 218, 12, kEdit, L""},
        {128, L"BUTTON", 283, 16, 50, 14, kPush, L"Browse..."},
        {-1, L"BUTTON", 6, 41, 338, 70, kGroup, L"Link"},
        {-1, L"STATIC", 11, 54, 38, 12, kLabel, L"Link to:"},
        {5024, L"COMBOBOX", 60, 54, 100, 50, kList, L""},
        {205, L"STATIC", 11, 72, 47, 12, kLabel, L"URL:"},
        {149, L"COMBOBOX", 60, 72, 272, 72, kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, L""},
        {434, L"EDIT", 60, 72, 218, 12, WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, L""},
        {192, L"BUTTON", 282, 72, 50, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, L"&Select..."},
        {426, L"STATIC", 11, 90, 24, 12, kLabel, L"Target:"},
        {150, L"COMBOBOX", 60, 90, 100, 67, kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, L""},
        {IDOK, L"BUTTON", 238, 120, 50, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, L"OK"},
        {IDCANCEL, L"BUTTON", 293, 120, 50, 14, kPush, L"Cancel"},
    },
    {
        {5024, 0x403, "External web address"}, {5024, 0x403, "Page in this project"},
        {150, 0x403, "_blank"}, {150, 0x403, "_self"}, {150, 0x403, "_parent"}, {150, 0x403, "_top"},
    }};

// The styles are given as plain numbers here but are compared bit for bit like the named ones. The
// empty item list makes the init data test expect none for this dialog.
const ExpectedDialog kPagePicker = {
    IDD_PAGE_PICKER, 0x80CD0048, 300, 254, L"Select Page", 8, L"MS Shell Dlg",
    {
        {1006, L"SYSTREEVIEW32", 7, 8, 285, 221, 0x50810027, L"Tree1"},
        {IDOK, L"BUTTON", 187, 234, 50, 14, 0x50010001, L"OK"},
        {IDCANCEL, L"BUTTON", 242, 234, 50, 14, 0x50010000, L"Cancel"},
    },
    {}};

// Holds one module handle for the whole suite. The tests only read resources through it, so they
// can share it and run in any order.
class ModuleResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The returned length leaves out the terminating zero, so the string holds exactly the path.
    std::wstring folder(path, n);
    // Cuts the program's name but keeps the backslash, so the module name can be appended
    // directly. Without a backslash, npos + 1 wraps to 0 and the folder becomes empty, which
    // leaves a bare file name.
    folder.resize(folder.find_last_of(L'\\') + 1);
    // Loading as a data file runs no module code and resolves no imports, so the handle serves for
    // reading resources but not for calling functions. A failed load leaves null, which SetUp
    // reports.
    s_module = LoadLibraryExW((folder + L"Lumivane.uzex").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite() {
    // This also runs when the load failed, hence the test for null.
    if (s_module) FreeLibrary(s_module);
    s_module = nullptr;
  }
  // A fatal failure in SetUp makes the framework skip the test body, so the tests below can use
  // the handle without checking it.
  void SetUp() override { ASSERT_NE(s_module, nullptr) << "Lumivane.uzex is not beside the test program"; }

  // Compares the header fields first, then the controls one by one. The ASSERT checks leave just
  // this function, while the EXPECT checks carry on, so one run lists all the differing fields of
  // a control.
  static void CheckDialog(const ExpectedDialog& want) {
    SCOPED_TRACE("dialog " + std::to_string(want.id));
    std::vector<BYTE> bytes = LoadResourceBytes(s_module, MAKEINTRESOURCEW(want.id), RT_DIALOG);
    // Empty bytes are how a missing resource shows up here, so this is reported before the parser
    // is blamed.
    ASSERT_FALSE(bytes.empty());
    DialogTemplate got;
    ASSERT_TRUE(ParseDialogTemplate(bytes, got));
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.exStyle, 0u);
    EXPECT_EQ(got.x, 0);
    EXPECT_EQ(got.y, 0);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.pointSize, want.pointSize);
    EXPECT_EQ(got.faceName, want.faceName);
    // Must stop the check on a mismatch: the loop runs over the expected rows and indexes the
    // parsed ones, so a shorter template would be read past its end.
    ASSERT_EQ(got.controls.size(), want.controls.size());
    for (size_t i = 0; i < want.controls.size(); ++i) {
      const Expected& w = want.controls[i];
      const TemplateControl& g = got.controls[i];
      // The index is in the trace because the id alone doesn't identify a row: labels and group
      // boxes share -1.
      SCOPED_TRACE("control #" + std::to_string(i) + " id " + std::to_string(w.id));
      EXPECT_EQ(g.id, w.id);
      EXPECT_EQ(g.className, w.className);
      EXPECT_EQ(g.x, w.x);
      EXPECT_EQ(g.y, w.y);
      EXPECT_EQ(g.cx, w.cx);
      EXPECT_EQ(g.cy, w.cy);
      // std::hex stays in force for the rest of the message, so both styles print in hexadecimal
      // and the differing bits are easy to spot.
      EXPECT_EQ(g.style, w.style) << std::hex << g.style << " != " << w.style;
      EXPECT_EQ(g.exStyle, 0u);
      EXPECT_EQ(g.text, w.text);
    }
  }

  // Checks the list items stored beside a template. Their order counts, since it decides the index
  // an item gets in an unsorted list.
  static void CheckInitData(const ExpectedDialog& want) {
    SCOPED_TRACE("init data " + std::to_string(want.id));
    // RT_DIALOG_INIT is a plain number, unlike RT_DIALOG, so it has to be wrapped to be passed as
    // a resource type.
    std::vector<BYTE> bytes = LoadResourceBytes(s_module, MAKEINTRESOURCEW(want.id), MAKEINTRESOURCEW(RT_DIALOG_INIT));
    if (want.items.empty()) {
      EXPECT_TRUE(bytes.empty()) << "this template has no list items";
      return;
    }
    std::vector<DialogInitItem> got;
    ASSERT_TRUE(ParseDialogInit(bytes, got));
    // Equal sizes are needed before the loop, which indexes both lists with the same i.
    ASSERT_EQ(got.size(), want.items.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].controlId, want.items[i].controlId) << i;
      EXPECT_EQ(got[i].message, want.items[i].message) << i;
      EXPECT_EQ(got[i].text, want.items[i].text) << i;
    }
  }

  static HMODULE s_module;
};
// Static because the framework creates a new fixture object for each test, while the module stays
// loaded between them.
HMODULE ModuleResources::s_module = nullptr;

TEST_F(ModuleResources, StylePageTemplate) { CheckDialog(kStylePage); }
TEST_F(ModuleResources, SlidesPageTemplate) { CheckDialog(kSlidesPage); }
TEST_F(ModuleResources, SlideEditorTemplate) { CheckDialog(kSlideEditor); }
TEST_F(ModuleResources, PagePickerTemplate) { CheckDialog(kPagePicker); }

TEST_F(ModuleResources, ComboItemsOfEachTemplate) {
  // The Slides page and the page picker are included although they have no items: they take the
  // branch that fails if init data turns up.
  for (const ExpectedDialog* d : {&kStylePage, &kSlidesPage, &kSlideEditor, &kPagePicker}) CheckInitData(*d);
}

// Every interactive control of the Style page takes part in the tab order and no id repeats,
// so the pages' data exchange finds exactly one control per field.
TEST_F(ModuleResources, StylePageIdsAreUniqueAndFieldsAreTabStops) {
  DialogTemplate got;
  ASSERT_TRUE(ParseDialogTemplate(LoadResourceBytes(s_module, MAKEINTRESOURCEW(IDD_STYLE_PAGE), RT_DIALOG), got));
  std::set<int> ids;
  for (const TemplateControl& c : got.controls) {
    // Labels and group boxes share -1 and would count as repeats. Skipping them also keeps group
    // boxes, which are of class BUTTON but are not tab stops, out of the check below.
    if (c.id == -1) continue;
    // The second member of insert's result is false when the id was already in the set.
    EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " repeats";
    // Spins are counted among the ids but are not required to be tab stops, in line with kSpin.
    if (c.className == L"EDIT" || c.className == L"COMBOBOX" || c.className == L"BUTTON") {
      EXPECT_TRUE(c.style & WS_TABSTOP) << "id " << c.id;
    }
  }
  // The sum of 19 edits, 12 spins, 6 combos and 3 colour buttons. Adding or removing a control
  // with an id means changing this number along with the table.
  EXPECT_EQ(ids.size(), 40u);
}

// The malformed forms the reader must refuse, so that a truncated resource cannot pass.
TEST(DialogTemplateReader, RefusesTruncatedData) {
  // A single record with the text "left" and nothing after it. The same buffer is extended and
  // then cut below, so the order of these steps matters.
  std::vector<BYTE> init = {0xA0, 0x13, 0x03, 0x04, 0x05, 0x00, 0x00, 0x00, 'l', 'e', 'f', 't', 0};
  std::vector<DialogInitItem> items;
  EXPECT_FALSE(ParseDialogInit(init, items)) << "no terminating zero";
  // Two zero bytes form the word that ends the list; the same record is now accepted, which shows
  // that the refusal above was due to the missing end alone.
  init.push_back(0);
  init.push_back(0);
  EXPECT_TRUE(ParseDialogInit(init, items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "left");
  // Ten bytes keep the eight before the text and just "le" of it, so the cut falls inside the text
  // rather than between records.
  init.resize(10);
  EXPECT_FALSE(ParseDialogInit(init, items)) << "text cut short";

  DialogTemplate t;
  // Five bytes are fewer than the fixed header of a dialog template, so the reader has to notice
  // the end before it reaches any control.
  EXPECT_FALSE(ParseDialogTemplate({0x01, 0x00, 0xFF, 0xFF, 0x00}, t));
}

// Icons: 16, 24 and 32 pixel images in 32-bit colour, each with transparent and opaque pixels,
// and each accepted by the system as an icon of its size.
TEST_F(ModuleResources, TreeIconsHaveThreeSizesWithAlpha) {
  for (int id : {IDI_SITE_HOUSE, IDI_SITE_PAGE, IDI_SITE_FOLDER}) {
    SCOPED_TRACE("icon " + std::to_string(id));
    std::vector<BYTE> group = LoadResourceBytes(s_module, MAKEINTRESOURCEW(id), RT_GROUP_ICON);
    // The count is read from offset 4 and is two bytes long, so the group must hold at least the
    // 6-byte header first.
    ASSERT_GE(group.size(), 6u);
    WORD count = *reinterpret_cast<const WORD*>(&group[4]);
    ASSERT_EQ(count, 3);
    // Three entries of 14 bytes after the header make exactly 48 bytes; this also keeps the entry
    // reads in the loop within the buffer.
    ASSERT_EQ(group.size(), 6u + 14u * count);
    std::set<int> sizes;
    for (int i = 0; i < count; ++i) {
      const BYTE* entry = &group[6 + 14 * i];
      // Width and height are single bytes in an icon group. A 256 pixel image would be stored as
      // 0, so this reading suits smaller sizes such as those expected here.
      int size = entry[0];
      WORD bits = *reinterpret_cast<const WORD*>(entry + 6);
      // The group holds no pixels, just the id of a separate RT_ICON resource for each image.
      WORD imageId = *reinterpret_cast<const WORD*>(entry + 12);
      EXPECT_EQ(entry[1], size);
      EXPECT_EQ(bits, 32);
      sizes.insert(size);

      std::vector<BYTE> image = LoadResourceBytes(s_module, MAKEINTRESOURCEW(imageId), RT_ICON);
      // Guards the pixel loop: at 16 pixels the header's 40 bytes and 16 * 16 * 4 = 1024 bytes of
      // colour make at least 1064. It is a lower bound because the mask follows the colour data.
      ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER) + size * size * 4u);
      const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
      EXPECT_EQ(header->biWidth, size);
      // An icon's header counts the colour rows and the mask rows together, so a 16 pixel image
      // states a height of 32.
      EXPECT_EQ(header->biHeight, size * 2);
      EXPECT_EQ(header->biBitCount, 32);
      int transparent = 0, opaque = 0;
      // There is no palette at 32 bits, so the pixels start right after the header.
      const BYTE* pixels = image.data() + header->biSize;
      for (int p = 0; p < size * size; ++p) {
        // Pixels are stored as blue, green, red, alpha. Rows of four-byte pixels need no padding,
        // so one running index covers the whole image, and the bottom-up row order makes no
        // difference to a count.
        BYTE alpha = pixels[p * 4 + 3];
        transparent += alpha == 0;
        opaque += alpha == 255;
      }
      EXPECT_GT(transparent, 0) << size;
      // More than a quarter of the image must be fully opaque: for 16 pixels that is over 64 of
      // 256. Partly transparent edge pixels count for neither side.
      EXPECT_GT(opaque, size * size / 4) << size;

      HICON icon = CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000, size,
                                            size, LR_DEFAULTCOLOR);
      ASSERT_NE(icon, nullptr) << size;
      ICONINFO info = {};
      // GetIconInfo hands out new copies of both bitmaps, which the caller has to delete apart
      // from the icon itself.
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP bm = {};
      GetObjectW(info.hbmColor, sizeof bm, &bm);
      EXPECT_EQ(bm.bmWidth, size);
      EXPECT_EQ(bm.bmHeight, size);
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      DestroyIcon(icon);
    }
    // A set drops repeats, so with exactly three entries this holds only if each size occurs once;
    // their order in the group doesn't matter.
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32}));
  }
}

}  // namespace
