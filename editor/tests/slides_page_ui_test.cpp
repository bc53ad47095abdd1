// The Slides page on a real property sheet, driven by real input: the rows as the slides give
// them, moving, removing, adding through the slide editor and through the file dialog with
// Shift held, editing by double-click, and the entries OK writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/tests/property_sheet_driver.h"
#include "res/resource.h"
#include "tests/ui/window_test.h"

namespace {


std::vector<CString> Slides(const CZentaraExtension& object) {
  std::vector<CString> slides;
  for (int i = 0; i < object.m_arrSlides.GetSize(); ++i) slides.push_back(object.m_arrSlides[i]);
  return slides;
}

std::vector<CString> Column(HWND hList, int nColumn) {
  std::vector<CString> texts;
  for (int i = 0; i < RowCount(hList); ++i) texts.push_back(RowText(hList, i, nColumn));
  return texts;
}

void SetSlides(CZentaraExtension& object, std::initializer_list<LPCWSTR> slides) {
  object.m_arrSlides.RemoveAll();
  for (LPCWSTR s : slides) object.m_arrSlides.Add(s);
}

// A folder of empty files for the file dialog; its Windows path, ending with a backslash.
CString MakeFiles(LPCWSTR folderName, const std::vector<CString>& names) {
  WCHAR temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  CString folder = CString(temp) + folderName + L"\\";
  ::CreateDirectoryW(folder, nullptr);
  for (const CString& name : names) {
    HANDLE h = ::CreateFileW(folder + name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  return folder;
}

// Opens the names (in the dialog's folder) given as the name box's text: typed, or, for
// thousands of characters, set as its text and then opened by the user's Enter.
void OpenInFileDialog(HWND hDialog, const CString& names, bool typeNames) {
  HWND hName = ::GetDlgItem(hDialog, 0x47C);
  ::Sleep(300);
  if (typeNames) {
    TypeText(names);
  } else {
    HWND hEdit = ::FindWindowExW(::FindWindowExW(hName, nullptr, L"ComboBox", nullptr), nullptr, L"Edit", nullptr);
    ::SendMessageW(hEdit ? hEdit : hName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(names.GetString()));
  }
  Shoot(hDialog, typeNames ? L"file_dialog_five_names" : L"file_dialog_too_many_names");
  PressKey(VK_RETURN);
}

// The file dialog opens in the process's current folder (the page gives it none of its own).
class CurrentFolder {
 public:
  explicit CurrentFolder(const CString& folder) {
    ::GetCurrentDirectoryW(MAX_PATH, m_previous);
    ::SetCurrentDirectoryW(folder);
  }
  ~CurrentFolder() { ::SetCurrentDirectoryW(m_previous); }

 private:
  WCHAR m_previous[MAX_PATH] = {};
};

class SlidesPageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    PumpPending();
    AfxDeleteTempMaps();
  }
};

TEST_F(SlidesPageTest, RowsMoveWithTheirSelectionAndOkWritesThreeFields) {
  ModuleObject object = NewModuleObject();
  SetSlides(*object, {L"Z:\\img\\a.png|http://a.example/|_blank", L"Z:\\img\\b.png", L"Z:\\img\\c.png|./c.html|_self|x|y|z"});
  std::vector<CString> shown, links, targets, afterFirstUp, afterLastDown, afterDown;
  bool movedSelected = false, firstStillSelected = false;
  int columnWidths[3] = {};
  RunSheet(*object, [&](HWND hSheet) {
    HWND hList = PageItem(hSheet, IDC_SLIDES_LIST);
    shown = Column(hList, 0);
    links = Column(hList, 1);
    targets = Column(hList, 2);
    for (int i = 0; i < 3; ++i) columnWidths[i] = static_cast<int>(::SendMessageW(hList, LVM_GETCOLUMNWIDTH, i, 0));
    Shoot(hSheet, L"1_slides_page");
    ClickRow(hList, 0);
    ClickWindow(PageItem(hSheet, IDC_SLIDES_MOVE_UP));
    afterFirstUp = Column(hList, 0);
    firstStillSelected = RowSelected(hList, 0);
    ClickRow(hList, 2);
    ClickWindow(PageItem(hSheet, IDC_SLIDES_MOVE_DOWN));
    afterLastDown = Column(hList, 0);
    ClickRow(hList, 0);
    ClickWindow(PageItem(hSheet, IDC_SLIDES_MOVE_DOWN));
    afterDown = Column(hList, 0);
    movedSelected = RowSelected(hList, 1) && !RowSelected(hList, 0);
    Shoot(hSheet, L"2_first_row_moved_down");
    ClickSheetButton(hSheet, IDOK);
  });
  EXPECT_EQ((std::vector<CString>{L"Z:\\img\\a.png", L"Z:\\img\\b.png", L"Z:\\img\\c.png"}), shown);
  EXPECT_EQ((std::vector<CString>{L"http://a.example/", L"", L"./c.html"}), links);
  EXPECT_EQ((std::vector<CString>{L"_blank", L"", L"_self"}), targets);
  EXPECT_GT(columnWidths[0], 100);
  EXPECT_EQ(0, columnWidths[1]);
  EXPECT_EQ(0, columnWidths[2]);
  EXPECT_EQ(shown, afterFirstUp) << "Move Up on the first row";
  EXPECT_TRUE(firstStillSelected);
  EXPECT_EQ(shown, afterLastDown) << "Move Down on the last row";
  EXPECT_EQ((std::vector<CString>{L"Z:\\img\\b.png", L"Z:\\img\\a.png", L"Z:\\img\\c.png"}), afterDown);
  EXPECT_TRUE(movedSelected) << "the moved row is selected where it went";
  EXPECT_EQ((std::vector<CString>{L"Z:\\img\\b.png||", L"Z:\\img\\a.png|http://a.example/|_blank",
                                  L"Z:\\img\\c.png|./c.html|_self"}),
            Slides(*object));
}

TEST_F(SlidesPageTest, RemoveTakesEverySelectedRowAndRemoveAllTakesTheRest) {
  ModuleObject object = NewModuleObject();
  SetSlides(*object, {L"1.png||", L"2.png||", L"3.png||", L"4.png||", L"5.png||"});
  std::vector<CString> afterNothing, afterRemove, afterRemoveAll;
  RunSheet(*object, [&](HWND hSheet) {
    HWND hList = PageItem(hSheet, IDC_SLIDES_LIST);
    ClickWindow(PageItem(hSheet, IDC_SLIDES_REMOVE));  // nothing selected
    ClickWindow(PageItem(hSheet, IDC_SLIDES_MOVE_DOWN));
    afterNothing = Column(hList, 0);
    ClickRow(hList, 0);
    CtrlClickRow(hList, 2);
    CtrlClickRow(hList, 3);
    Shoot(hSheet, L"1_three_rows_selected");
    ClickWindow(PageItem(hSheet, IDC_SLIDES_REMOVE));
    afterRemove = Column(hList, 0);
    Shoot(hSheet, L"2_after_remove");
    ClickWindow(PageItem(hSheet, IDC_SLIDES_REMOVE_ALL));
    afterRemoveAll = Column(hList, 0);
    ClickSheetButton(hSheet, IDOK);
  });
  EXPECT_EQ((std::vector<CString>{L"1.png", L"2.png", L"3.png", L"4.png", L"5.png"}), afterNothing);
  EXPECT_EQ((std::vector<CString>{L"2.png", L"5.png"}), afterRemove);
  EXPECT_TRUE(afterRemoveAll.empty());
  EXPECT_TRUE(Slides(*object).empty());
}

TEST_F(SlidesPageTest, AddOpensTheSlideEditorAndADoubleClickEditsTheRow) {
  ModuleObject object = NewModuleObject();
  SetSlides(*object, {L"Z:\\img\\old.png|http://old.example/|_top"});
  bool newRowSelected = true;
  CString editorImage;
  RunSheet(*object, [&](HWND hSheet) {
    HWND hList = PageItem(hSheet, IDC_SLIDES_LIST);
    ClickWindow(PageItem(hSheet, IDC_SLIDES_ADD));
    HWND hEditor = WaitForWindow(L"Image", L"#32770");
    if (!hEditor) { ADD_FAILURE() << "no slide editor"; return; }
    Shoot(hEditor, L"1_slide_editor_new");
    ReplaceText(::GetDlgItem(hEditor, 285), L"Z:\\img\\new.png");
    ClickWindow(::GetDlgItem(hEditor, IDOK));
    WaitForWindowGone(hEditor);
    WaitUntil([&] { return RowCount(hList) == 2; });
    newRowSelected = RowSelected(hList, 1);
    // The first row, opened by a double-click.
    POINT pt = RowPoint(hList, 0);
    ClickAt(pt);
    ::Sleep(100);
    ClickAt(pt);
    hEditor = WaitForWindow(L"Image", L"#32770");
    if (!hEditor) { ADD_FAILURE() << "no slide editor on the double-click"; return; }
    editorImage = TextOf(::GetDlgItem(hEditor, 285));
    Shoot(hEditor, L"2_slide_editor_of_first_row");
    ReplaceText(::GetDlgItem(hEditor, 285), L"Z:\\img\\renamed.png");
    ClickWindow(::GetDlgItem(hEditor, IDOK));
    WaitForWindowGone(hEditor);
    ClickSheetButton(hSheet, IDOK);
  });
  EXPECT_FALSE(newRowSelected);
  EXPECT_EQ(CString(L"Z:\\img\\old.png"), editorImage);
  EXPECT_EQ((std::vector<CString>{L"Z:\\img\\renamed.png|http://old.example/|_top", L"Z:\\img\\new.png||"}),
            Slides(*object));
}

TEST_F(SlidesPageTest, ShiftAddAddsEveryImageChosenWithoutLinks) {
  std::vector<CString> names = {L"p1.png", L"p2.png", L"p3.png", L"p4.png", L"p5.png"};
  CString folder = MakeFiles(L"lv_shift_add", names);
  CurrentFolder inFolder(folder);
  ModuleObject object = NewModuleObject();
  CString title;
  RunSheet(*object, [&](HWND hSheet) {
    ShiftClickWindow(PageItem(hSheet, IDC_SLIDES_ADD));
    HWND hDialog = WaitForWindow(L"Select one or more images", L"#32770");
    if (!hDialog) { ADD_FAILURE() << "no file dialog"; return; }
    title = TextOf(hDialog);
    CString list;
    for (const CString& n : names) list += L"\"" + n + L"\" ";
    OpenInFileDialog(hDialog, list, true);
    WaitForWindowGone(hDialog);
    WaitUntil([&] { return RowCount(PageItem(hSheet, IDC_SLIDES_LIST)) == 5; });
    Shoot(hSheet, L"shift_add_five_rows");
    ClickSheetButton(hSheet, IDOK);
  });
  std::vector<CString> slides = Slides(*object);
  ASSERT_EQ(5u, slides.size());
  std::vector<CString> expected;
  for (const CString& n : names) expected.push_back(folder + n + L"||");
  std::sort(slides.begin(), slides.end());  // the dialog's order is the system's
  EXPECT_EQ(expected, slides);
}

TEST_F(SlidesPageTest, ShiftAddWithMoreNamesThanTheBufferHoldsAddsNothing) {
  std::vector<CString> names;
  for (int i = 0; i < 100; ++i) {
    CString n;
    n.Format(L"a_rather_long_picture_name_to_fill_the_buffer_of_the_file_dialog_quickly_%03d.png", i);
    names.push_back(n);
  }
  CString folder = MakeFiles(L"lv_shift_overflow", names);
  CurrentFolder inFolder(folder);
  ModuleObject object = NewModuleObject();
  SetSlides(*object, {L"keep.png||"});
  CString message;
  int rows = -1;
  RunSheet(*object, [&](HWND hSheet) {
    ShiftClickWindow(PageItem(hSheet, IDC_SLIDES_ADD));
    HWND hDialog = WaitForWindow(L"Select one or more images", L"#32770");
    if (!hDialog) { ADD_FAILURE() << "no file dialog"; return; }
    CString list;
    for (const CString& n : names) list += L"\"" + n + L"\" ";
    OpenInFileDialog(hDialog, list, false);
    message = AnswerMessageBox(L"too_many_files");
    rows = RowCount(PageItem(hSheet, IDC_SLIDES_LIST));
    ClickSheetButton(hSheet, IDOK);
  });
  EXPECT_EQ(CString(L"Too many files selected!"), message);
  EXPECT_EQ(1, rows);
  EXPECT_EQ((std::vector<CString>{L"keep.png||"}), Slides(*object));
}

}  // namespace
