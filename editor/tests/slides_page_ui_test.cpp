// The Slides page on a real property sheet, driven by real input: the rows as the slides give
// them, moving, removing, adding through the slide editor and through the file dialog with
// Shift held (lists that end within its buffer, and one character more), editing by
// double-click, and the entries OK writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/slides_page.h"
#include "editor/tests/property_sheet_driver.h"
#include "res/resource.h"
#include "tests/ui/window_test.h"

#include <commdlg.h>

namespace {


// Copies the entries into a vector, so that a whole list can be compared, and printed on failure,
// in one expectation.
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

// Replaces the object's entries. Call it before RunSheet, since the page takes its rows from the
// object; what OK wrote is read back with Slides afterwards.
void SetSlides(CZentaraExtension& object, std::initializer_list<LPCWSTR> slides) {
  object.m_arrSlides.RemoveAll();
  for (LPCWSTR s : slides) object.m_arrSlides.Add(s);
}

// A folder of empty files for the file dialog; its Windows path, ending with a backslash.
CString MakeFiles(LPCWSTR folderName, const std::vector<CString>& names) {
  // A folder that already exists is kept along with its files. An empty list of names just makes
  // the folder and gives its path, which the buffer test needs before it can work out how long its
  // names may be.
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
  ::Sleep(300);
  if (typeNames)
    TypeText(names);
  else
    ::SendMessageW(OpenDialogNameEdit(hDialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(names.GetString()));
  // The picture is named after the way the names were entered, not after the outcome: lists that
  // fit are set as text too.
  Shoot(hDialog, typeNames ? L"file_dialog_five_names" : L"file_dialog_too_many_names");
  PressKey(VK_RETURN);
}

// The file dialog opens in the process's current folder (the page gives it none of its own).
class CurrentFolder {
 public:
  // The current folder belongs to the whole process, so an object of this class has to be made
  // before the sheet runs and live until it has closed; its destructor puts the previous folder
  // back.
  explicit CurrentFolder(const CString& folder) {
    ::GetCurrentDirectoryW(MAX_PATH, m_previous);
    ::SetCurrentDirectoryW(folder);
  }
  ~CurrentFolder() { ::SetCurrentDirectoryW(m_previous); }

 private:
  WCHAR m_previous[MAX_PATH] = {};
};

// The folder as the file dialog names it: its full path without the closing backslash.
CString DialogFolder(const CString& folder) {
  // Makes the path absolute and then strips closing backslashes, so "C:\tmp\fit\" gives
  // "C:\tmp\fit". The limit of 3 characters leaves a drive root such as "C:\" whole, since "C:"
  // would mean something else.
  WCHAR full[MAX_PATH] = {};
  ::GetFullPathNameW(folder, MAX_PATH, full, nullptr);
  CString path(full);
  while (path.GetLength() > 3 && path[path.GetLength() - 1] == L'\\') path = path.Left(path.GetLength() - 1);
  return path;
}

// count names in folder whose list, as the dialog gives several names back (the folder, each
// name, each with its NUL, and one NUL more), is listLength characters long.
std::vector<CString> NamesForList(const CString& folder, int count, int listLength, LPCWSTR prefix) {
  // The 2 stands for the NUL after the folder and the one that ends the list. With a folder of 30
  // characters and a list of 6500, 6468 remain for the names and their NULs.
  const int forNames = listLength - DialogFolder(folder).GetLength() - 2;
  // The division rounds down and the last name takes up the remainder. For 6468 and 100 names,
  // each is 64: the first 99 names have 63 characters, and the last has 6468 - 99 * 64 - 1 = 131.
  // The remainder can make the last name up to count - 1 characters longer than the others.
  const int each = forNames / count;  // a name and its NUL
  std::vector<CString> names;
  for (int i = 0; i < count; ++i) {
    int length = (i < count - 1 ? each : forNames - each * (count - 1)) - 1;
    CString name;
    // The number keeps the names apart and the x's fill them up, leaving 4 characters for ".png":
    // "fit000_" grows from 7 characters to 59 and ends at 63. A length too short for the prefix
    // and number would not be met, so the list would come out too long.
    name.Format(L"%s%03d_", prefix, i);
    while (name.GetLength() < length - 4) name += L'x';
    names.push_back(name + L".png");
  }
  return names;
}

// What Shift+Add did with the names, given as the name box's text and opened with Enter: the
// message shown (empty for none) and the rows the page then holds.
struct ShiftAddResult {
  CString folderShown;
  CString message;
  // Stays -1 when no file dialog came up, which no real count of rows can equal.
  int rows = -1;
};

// Runs one whole sheet: Shift+Add, the names set into the name box, Enter, then OK on the sheet.
// The rows are counted before that OK, because the list goes away with the sheet.
ShiftAddResult ShiftAddNames(CZentaraExtension& object, const std::vector<CString>& names, LPCWSTR screenshot) {
  ShiftAddResult result;
  const int rowsBefore = static_cast<int>(object.m_arrSlides.GetSize());
  RunSheet(object, [&](HWND hSheet) {
    HWND hDialog = ShiftAddFileDialog(hSheet);
    if (!hDialog) {
      ADD_FAILURE() << "no file dialog";
      return;
    }
    // The dialog has to be asked for its folder while it is still open, so this comes before the
    // names are entered.
    WCHAR folder[MAX_PATH] = {};
    ::SendMessageW(hDialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    result.folderShown = folder;
    CString list;
    // The quotes and the space add 3 characters to each name, so the text in the name box is
    // longer than the list the dialog gives back. Names of 9 characters take 12 here, but only 10
    // there with their NUL.
    for (const CString& n : names) list += L"\"" + n + L"\" ";
    OpenInFileDialog(hDialog, list, false);
    HWND hList = PageItem(hSheet, IDC_SLIDES_LIST);
    // Either outcome ends the wait: new rows in the list or a message box over the sheet. Which of
    // the two it was is decided by the look for the box that follows.
    WaitUntil([&] { return RowCount(hList) != rowsBefore || WaitForWindow(L"Lumivane Editor Test", L"#32770", 0); }, 8000);
    if (WaitForWindow(L"Lumivane Editor Test", L"#32770", 300))
      result.message = AnswerMessageBox(screenshot);
    else
      Shoot(hSheet, screenshot);
    result.rows = RowCount(hList);
    ClickSheetButton(hSheet, IDOK);
  });
  return result;
}

class SlidesPageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // MFC wraps window handles it did not create in temporary objects and normally frees them in
    // its idle processing. The tests free them here instead, after the waiting messages have been
    // handled, since those can make more of them.
    PumpPending();
    AfxDeleteTempMaps();
  }
};

// Moves rows at both ends and in between, then compares what OK wrote. The three slides have
// different shapes: complete, a path alone, and one with fields beyond the third.
TEST_F(SlidesPageTest, RowsMoveWithTheirSelectionAndOkWritesThreeFields) {
  ModuleObject object = NewModuleObject();
  SetSlides(*object, {L"Z:\\img\\a.png|http://a.example/|_blank", L"Z:\\img\\b.png", L"Z:\\img\\c.png|./c.html|_self|x|y|z"});
  // The steps on the driver thread only fill these in; they are compared once RunSheet has
  // returned and the sheet is closed.
  std::vector<CString> shown, links, targets, afterFirstUp, afterLastDown, afterDown;
  bool movedSelected = false, firstStillSelected = false;
  int columnWidths[3] = {};
  RunSheet(*object, [&](HWND hSheet) {
    HWND hList = PageItem(hSheet, IDC_SLIDES_LIST);
    shown = Column(hList, 0);
    links = Column(hList, 1);
    targets = Column(hList, 2);
    // The link and target columns have a width of 0: the rows carry these texts while the user
    // sees only the image column.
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
    // Both rows are looked at, since the selection has to leave the old place as well as arrive at
    // the new one.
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
  // Each entry is written with exactly three fields: the bare path gains "||", the third slide
  // loses "|x|y|z", and the link and target of a.png have moved along with it.
  EXPECT_EQ((std::vector<CString>{L"Z:\\img\\b.png||", L"Z:\\img\\a.png|http://a.example/|_blank",
                                  L"Z:\\img\\c.png|./c.html|_self"}),
            Slides(*object));
}

// Covers the buttons with nothing selected, then with a selection that has gaps, and last the
// emptying of the list.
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
    // Rows 0, 2 and 3 are now selected, which are 1.png, 3.png and 4.png. Taking out row 0 shifts
    // the others up by one, so a removal that went on with the old indexes would take the wrong
    // rows; 2.png and 5.png have to remain.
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
  // OK on an empty list has to clear the object's entries too and not leave the earlier ones in
  // place.
  EXPECT_TRUE(Slides(*object).empty());
}

// Adds a slide through the editor and then edits the row that was there before, in one run of the
// sheet, so the entries written show that neither step disturbed the other.
TEST_F(SlidesPageTest, AddOpensTheSlideEditorAndADoubleClickEditsTheRow) {
  ModuleObject object = NewModuleObject();
  SetSlides(*object, {L"Z:\\img\\old.png|http://old.example/|_top"});
  // Starts as true, the opposite of what is expected, so the check fails if the steps end before
  // the row has been looked at.
  bool newRowSelected = true;
  CString editorImage;
  RunSheet(*object, [&](HWND hSheet) {
    HWND hList = PageItem(hSheet, IDC_SLIDES_LIST);
    ClickWindow(PageItem(hSheet, IDC_SLIDES_ADD));
    HWND hEditor = WaitForWindow(L"Image", L"#32770");
    if (!hEditor) { ADD_FAILURE() << "no slide editor"; return; }
    Shoot(hEditor, L"1_slide_editor_new");
    // Control 285 of the editor holds the image path: what is typed here comes back as the first
    // field of the new entry, and for an existing row it shows that row's path.
    ReplaceText(::GetDlgItem(hEditor, 285), L"Z:\\img\\new.png");
    ClickWindow(::GetDlgItem(hEditor, IDOK));
    WaitForWindowGone(hEditor);
    // The page can add the row only after the editor has closed, so the count is waited for before
    // the selection is read.
    WaitUntil([&] { return RowCount(hList) == 2; });
    newRowSelected = RowSelected(hList, 1);
    // The first row, opened by a double-click.
    DoubleClickAt(RowPoint(hList, 0));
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
  // Only the image was typed over, so the first entry keeps its old link and target. The new
  // slide, given an image alone, gets two empty fields.
  EXPECT_EQ((std::vector<CString>{L"Z:\\img\\renamed.png|http://old.example/|_top", L"Z:\\img\\new.png||"}),
            Slides(*object));
}

// Types the names into the file dialog as a user would. The page must add one row for each file,
// holding its full path with an empty link and target.
TEST_F(SlidesPageTest, ShiftAddAddsEveryImageChosenWithoutLinks) {
  std::vector<CString> names = {L"p1.png", L"p2.png", L"p3.png", L"p4.png", L"p5.png"};
  CString folder = MakeFiles(L"lv_shift_add", names);
  // Made before the sheet opens, so that the file dialog starts in this folder and the bare names
  // are found there.
  CurrentFolder inFolder(folder);
  ModuleObject object = NewModuleObject();
  CString title;
  RunSheet(*object, [&](HWND hSheet) {
    HWND hDialog = ShiftAddFileDialog(hSheet);
    if (!hDialog) {
      ADD_FAILURE() << "no file dialog";
      return;
    }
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

// The list is far too long here, and the page must refuse it whole: a message, the existing row
// kept, and none of the chosen files added.
TEST_F(SlidesPageTest, ShiftAddWithMoreNamesThanTheBufferHoldsAddsNothing) {
  std::vector<CString> names;
  for (int i = 0; i < 100; ++i) {
    CString n;
    // Each name has 80 characters, or 81 with its NUL, so a hundred of them take 8100, well over
    // the 6500 that the next test's cases give for the buffer.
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
    HWND hDialog = ShiftAddFileDialog(hSheet);
    if (!hDialog) {
      ADD_FAILURE() << "no file dialog";
      return;
    }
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

// Tests the limit itself: a list that fills the buffer to its last character is taken, and one
// character more is refused. The third case has many short names, whose text in the name box is
// longer than the buffer while the list is not.
TEST_F(SlidesPageTest, ShiftAddTakesEveryListThatEndsWithinTheBuffer) {
  // Taken from the page's own constant, so the lengths follow a change of it; the case names and
  // screenshot names, which say 6500 and 6501, do not.
  const int kBuffer = static_cast<int>(CLumivanePage1::kMultiSelectBufferLength);
  struct Case {
    const char* name;
    LPCWSTR screenshot;
    int count;
    int listLength;  // 0: names of nine characters ("p_000.png")
    bool taken;
  } cases[] = {
      {"6500 characters", L"shift_add_6500_characters", 100, kBuffer, true},
      {"6501 characters", L"shift_add_6501_characters", 100, kBuffer + 1, false},
      // Quoted in the name box, with a space between, these 600 names take 7 199 characters; the
      // list itself about 6 050.
      {"600 files", L"shift_add_600_files", 600, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called without names first: the folder's length goes into the length of the names, so its
    // path must be known before the files can be made.
    CString folder = MakeFiles(L"lv_shift_fit", {});
    std::vector<CString> names;
    if (c.listLength > 0) {
      // Both cases use the same folder, where files stay from one case to the next; the different
      // prefixes keep their names apart.
      names = NamesForList(folder, c.count, c.listLength, c.taken ? L"fit" : L"over");
    } else {
      for (int i = 0; i < c.count; ++i) {
        CString n;
        n.Format(L"p_%03d.png", i);
        names.push_back(n);
      }
    }
    MakeFiles(L"lv_shift_fit", names);
    std::vector<CString> paths;
    for (const CString& n : names) paths.push_back(DialogFolder(folder) + L"\\" + n);
    // Counts the list again from the finished names, so that a slip in NamesForList shows up here
    // and not as a wrong verdict on the page. The 600 names of 9 characters come to 6000 with
    // their NULs, plus the folder and 2.
    unsigned long long length = DialogFolder(folder).GetLength() + 2;
    for (const CString& n : names) length += n.GetLength() + 1;
    if (c.listLength > 0) ASSERT_EQ(static_cast<unsigned long long>(c.listLength), length);
    else EXPECT_LT(length, static_cast<unsigned long long>(kBuffer));
    CurrentFolder inFolder(folder);
    ModuleObject object = NewModuleObject();
    SetSlides(*object, {L"keep.png||"});
    ShiftAddResult result = ShiftAddNames(*object, names, c.screenshot);
    // The lengths rest on DialogFolder, so the folder the dialog really used is compared with it,
    // without regard to case.
    EXPECT_EQ(0, result.folderShown.CompareNoCase(DialogFolder(folder))) << "the list's folder as the test counts it";
    std::vector<CString> slides = Slides(*object);
    if (c.taken) {
      EXPECT_EQ(CString(), result.message);
      // One more than the chosen files, for keep.png, which was there before.
      EXPECT_EQ(c.count + 1, result.rows);
      ASSERT_EQ(static_cast<size_t>(c.count) + 1, slides.size());
      // Skips keep.png, the first entry. The size asserted just above guarantees that it is there
      // to be skipped.
      std::vector<CString> added(slides.begin() + 1, slides.end()), expected;
      for (const CString& p : paths) expected.push_back(p + L"||");
      // Both sides are put in lower case, as the dialog may spell a path in a different case. This
      // has to come before the sorting, because the order depends on case.
      for (CString& a : added) a.MakeLower();
      for (CString& e : expected) e.MakeLower();
      std::sort(added.begin(), added.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(expected, added);
    } else {
      // One character over the limit is treated like a large excess: the message appears and the
      // list of slides stays as it was.
      EXPECT_EQ(CString(L"Too many files selected!"), result.message);
      EXPECT_EQ(1, result.rows);
      EXPECT_EQ((std::vector<CString>{L"keep.png||"}), slides);
    }
  }
}

}  // namespace
