// The common dialogs under Wine: the open dialog's names, one or several, with buffers that are
// too small, and the colour dialog driven by keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/windows/common_dialogs.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

// Runs the real file and colour dialogs while a UserSession plays the user, then compares
// DoModal's result and the dialog object's values with what was entered. The session sits in an
// inner block, so the values are read after it has ended. A dialog still open after three seconds
// is sent a cancel command, so that DoModal can return. Buffers for file names are filled with a
// marker character, which shows how far the system wrote. The FileDialogNames tests call the
// static name helpers directly and open no dialog.
const int kColorRed = 706;
const int kAddCustomColor = 712;

// A folder of empty files for the open dialog, removed afterwards.
class FileFolder {
 public:
  explicit FileFolder(std::vector<LPCWSTR> names) : m_names(std::move(names)) {
    WCHAR temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // The process ID keeps two runs at the same time apart: process 1234 uses a folder ending in
    // lv-file-dialog-1234.
    m_path.Format(L"%slv-file-dialog-%lu", temp, ::GetCurrentProcessId());
    ::CreateDirectoryW(m_path, nullptr);
    for (LPCWSTR name : m_names) {
      // CREATE_ALWAYS also accepts a file left behind by a run that was cut short.
      HANDLE h = ::CreateFileW(Path(name), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
  }
  ~FileFolder() {
    // The files go first, because RemoveDirectoryW removes only an empty folder.
    for (LPCWSTR name : m_names) ::DeleteFileW(Path(name));
    ::RemoveDirectoryW(m_path);
  }
  // Returned by reference because the tests store a pointer to its characters in lpstrInitialDir;
  // a temporary copy would be gone before DoModal reads it.
  const CString& Folder() const { return m_path; }
  CString Path(LPCWSTR name) const { return m_path + L"\\" + name; }

 private:
  // Only the pointers are kept, so the names must outlive this object, as string literals do.
  std::vector<LPCWSTR> m_names;
  CString m_path;
};

// Names the files in the name box and presses Open (Wine takes them so, as when typed).
void ChooseByName(LPCWSTR nameBoxText, LPCWSTR screenshot = nullptr) {
  HWND hDlg = WaitForWindow(L"Open", L"#32770");
  if (!hDlg) return;
  // The dialog's window can be found before its name box exists, and text set on a null handle
  // would be lost.
  WaitUntil([&] { return OpenDialogNameEdit(hDlg) != nullptr; });
  ::SetWindowTextW(OpenDialogNameEdit(hDlg), nameBoxText);
  if (screenshot) {
    WaitForPainted(hDlg);
    SaveScreenshot(CaptureWindow(hDlg), screenshot);
  }
  ::PostMessageW(::GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0);
  // Reports the failure first and then cancels, so the test ends with a message instead of hanging
  // in DoModal.
  if (!WaitForWindowGone(hDlg, 3000)) {
    ADD_FAILURE() << "the open dialog is still there";
    ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
  }
}

// GetNextPathName moves pos on and leaves it null after the last name. A null start position gives
// an empty list, which the tests of refused names rely on.
std::vector<CString> AllPaths(const CFileDialog& dlg) {
  std::vector<CString> paths;
  for (POSITION pos = dlg.GetStartPosition(); pos;) paths.push_back(dlg.GetNextPathName(pos));
  return paths;
}

class CommonDialogsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    PumpPending();
    // Last, so that wrappers made while the remaining messages are handled are freed too.
    AfxDeleteTempMaps();
  }
};

TEST_F(CommonDialogsTest, OneTypedNameComesBackAsAFullPath) {
  FileFolder folder({L"b.txt"});
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"Text (*.txt)|*.txt|All Files (*.*)|*.*||");
  dlg.m_ofn.lpstrInitialDir = folder.Folder();
  {
    UserSession user([&] {
      HWND hDlg = WaitForWindow(L"Open", L"#32770");
      if (!hDlg) return;
      // Typed keys go to whichever window has the focus, so typing must wait for the name box.
      WaitForFocus(hDlg, OpenDialogNameEdit(hDlg));
      TypeText(L"b.txt");
      PressKey(VK_RETURN);
      if (!WaitForWindowGone(hDlg, 3000)) ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
  }
  EXPECT_EQ(0u, dlg.GetExtendedError());
  // Compared without regard to case, as file names are on Windows.
  EXPECT_EQ(0, dlg.GetPathName().CompareNoCase(folder.Path(L"b.txt")));
  EXPECT_EQ(CString(L"b.txt"), dlg.GetFileName());
  EXPECT_EQ(CString(L"txt"), dlg.GetFileExt());
  EXPECT_EQ(CString(L"b"), dlg.GetFileTitle());
  EXPECT_EQ(1u, AllPaths(dlg).size());
}

TEST_F(CommonDialogsTest, SeveralNamesAreWalkedAsFullPathsInTheirOwnBuffer) {
  FileFolder folder({L"a.txt", L"b.txt", L"c d.txt"});
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, L"All Files (*.*)|*.*||");
  dlg.m_ofn.lpstrInitialDir = folder.Folder();
  {
    // The names are neither in alphabetical order nor free of spaces, so a sorted result or a
    // split at spaces would fail the comparison below.
    UserSession user([&] { ChooseByName(L"\"a.txt\" \"c d.txt\" \"b.txt\"", L"open_dialog_three_names"); });
    ASSERT_EQ(IDOK, dlg.DoModal());
  }
  std::vector<CString> paths = AllPaths(dlg);
  ASSERT_EQ(3u, paths.size());
  // The order is the system's; Wine keeps the order typed.
  std::vector<CString> expected = {folder.Path(L"a.txt"), folder.Path(L"c d.txt"), folder.Path(L"b.txt")};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(0, paths[i].CompareNoCase(expected[i])) << Utf8FromString(paths[i]);
  EXPECT_EQ(0, dlg.GetFolderPath().CompareNoCase(folder.Folder()));
  EXPECT_EQ(0, dlg.GetPathName().CompareNoCase(expected[0])) << "the first of several";
}

// Returning 0 leaves each message to the dialog; what matters is that the caller's hook is set.
UINT_PTR CALLBACK CallerHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST_F(CommonDialogsTest, NamesThatDoNotFitTheAnnouncedBufferAreRefusedAsTooSmall) {
  FileFolder folder({L"first-image.png", L"second-image.png", L"third-image.png"});
  LPCWSTR three = L"\"first-image.png\" \"second-image.png\" \"third-image.png\"";
  // Too small even for one name with its folder: "lv-file-dialog-" and "first-image.png" have 15
  // characters each, already 30 without the rest of the path.
  const DWORD announced = 20;
  struct Case {
    const char* name;
    DWORD flags;
    LPCWSTR nameBox;
    bool writesPastTheEnd;
  } cases[] = {
      // The system refuses a single name that does not fit itself.
      {"one name", OFN_HIDEREADONLY, L"first-image.png", false},
      // Wine does not for several, and would write past the buffer: the layer refuses them
      // before it does.
      {"several names", OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, three, false},
      // With the caller's own hook the layer cannot watch: Wine writes the list into the slack,
      // and the layer refuses the list that ends beyond the announced size.
      {"several names, caller's hook", OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK, three, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The real buffer is longer than the size announced to the dialog, so a write past that size
    // lands in memory the test owns and can be seen.
    std::vector<WCHAR> buffer(announced + CFileDialog::kMultiSelectSlack, L'\x2591');
    // An empty string at the start means no file name is proposed.
    buffer[0] = 0;
    CFileDialog dlg(TRUE, nullptr, nullptr, c.flags, L"All Files (*.*)|*.*||");
    dlg.m_ofn.lpstrInitialDir = folder.Folder();
    dlg.m_ofn.lpstrFile = buffer.data();
    dlg.m_ofn.nMaxFile = announced;
    if (c.flags & OFN_ENABLEHOOK) dlg.m_ofn.lpfnHook = &CallerHook;
    {
      UserSession user([&] { ChooseByName(c.nameBox); });
      EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
    EXPECT_EQ(static_cast<DWORD>(FNERR_BUFFERTOOSMALL), dlg.GetExtendedError());
    EXPECT_EQ(nullptr, dlg.GetStartPosition()) << "nothing of a cut list is offered";
    EXPECT_EQ(CString(), dlg.GetPathName());
    // How far the system wrote: the first character behind the announced size still as filled.
    size_t written = announced;
    while (written < buffer.size() && buffer[written] != L'\x2591') ++written;
    // The count starts at the announced size, so 20 means nothing beyond the limit was touched,
    // however little was written before it.
    std::printf("%s: the dialog wrote %u characters into a buffer announced as %lu\n", c.name,
                static_cast<unsigned>(written), announced);
    if (c.writesPastTheEnd)
      EXPECT_GT(written, announced) << "Wine still writes past the end here; the slack took it";
    else
      EXPECT_EQ(announced, written) << "nothing was written past the announced size";
  }
}

// One quoted part is enough for the unquoted text to be dropped, so x and y vanish in the fifth
// case. Adjoining quotes need no space between them, and empty text gives no names at all.
TEST(FileDialogNames, TheNameBoxGivesItsQuotedPartsOrItsWholeText) {
  struct Case {
    LPCWSTR text;
    std::vector<CString> names;
  } cases[] = {
      {L"\"a.png\" \"b c.png\"", {L"a.png", L"b c.png"}},
      {L"\"a.png\"\"b.png\"", {L"a.png", L"b.png"}},
      {L"a.png", {L"a.png"}},
      {L"\"a.png\"", {L"a.png"}},
      {L"x \"a.png\" y \"b.png\" ", {L"a.png", L"b.png"}},  // outside the quotes: passed over
      {L"\"a.png\" \"b.p", {L"a.png", L"b.p"}},             // an open quote runs to the end
      {L"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.names, CFileDialog::NamesInNameBox(c.text)) << Utf8FromString(c.text);
}

TEST(FileDialogNames, TheListHoldsTheFolderAndEachNameWithTheirNulsAndOneMore) {
  // "C:\pics" NUL "a.png" NUL "bb.png" NUL NUL
  EXPECT_EQ(7u + 1 + 5 + 1 + 6 + 1 + 1, CFileDialog::MultiSelectListLength(L"C:\\pics", {L"a.png", L"bb.png"}));
  // No folder and no names still take two characters: the NUL after the empty folder and the one
  // that ends the list.
  EXPECT_EQ(2u, CFileDialog::MultiSelectListLength(L"", {}));
}

TEST_F(CommonDialogsTest, TheWatchRefusesOnlyNamesThatCouldNotFit) {
  FileFolder folder({L"a.png", L"b.png"});
  LPCWSTR nameBox = L"\"a.png\" \"b.png\"";
  // The list the dialog writes: the folder, "a.png" and "b.png", each with its NUL, and the NUL
  // that ends it; the least the layer lets through.
  const DWORD least = static_cast<DWORD>(folder.Folder().GetLength() + 1 + 6 + 6 + 1);
  struct Case {
    DWORD announced;
    INT_PTR result;
  } cases[] = {{least, IDOK}, {least - 1, IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced);
    std::vector<WCHAR> buffer(c.announced + CFileDialog::kMultiSelectSlack, L'\x2591');
    buffer[0] = 0;
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, L"All Files (*.*)|*.*||");
    dlg.m_ofn.lpstrInitialDir = folder.Folder();
    dlg.m_ofn.lpstrFile = buffer.data();
    dlg.m_ofn.nMaxFile = c.announced;
    {
      UserSession user([&] { ChooseByName(nameBox); });
      EXPECT_EQ(c.result, dlg.DoModal());
    }
    EXPECT_EQ(c.result == IDOK ? 2u : 0u, AllPaths(dlg).size());
    // The first character behind the announced size must still be the marker, in the accepted case
    // as well as the refused one.
    EXPECT_EQ(L'\x2591', buffer[c.announced]) << "nothing written past the announced size";
  }
}

TEST_F(CommonDialogsTest, TheColourDialogStartsAtItsColourAndGivesBackWhatTheUserTyped) {
  COLORREF* custom = CColorDialog::GetSavedCustomColors();
  // White differs from the colour added later, so the check of this slot at the end proves that
  // the dialog changed it.
  custom[0] = RGB(255, 255, 255);
  // CC_FULLOPEN shows the number fields from the start, so the red field can be found without
  // pressing a button first.
  CColorDialog dlg(RGB(10, 20, 30), CC_FULLOPEN | CC_ANYCOLOR);
  // The dialog works on the saved array itself, so added colours are there afterwards without
  // being copied back.
  EXPECT_EQ(custom, dlg.m_cc.lpCustColors);
  EXPECT_EQ(RGB(10, 20, 30), dlg.GetColor());
  CString redAtStart;
  {
    UserSession user([&] {
      HWND hDlg = WaitForWindow(L"Color", L"#32770");
      if (!hDlg) return;
      HWND red = ::GetDlgItem(hDlg, kColorRed);
      // The field is filled some time after the window appears; reading or typing earlier could
      // meet an empty box.
      WaitUntil([&] { return TextOf(red) == L"10"; }, 2000);
      redAtStart = TextOf(red);
      ClickWindow(red);
      // From the end of the text three backspaces clear any value up to 255; for "10" the third
      // has nothing left to delete.
      PressKey(VK_END);
      PressKey(VK_BACK);
      PressKey(VK_BACK);
      PressKey(VK_BACK);
      TypeText(L"200");
      PressKey(VK_TAB);
      ClickWindow(::GetDlgItem(hDlg, kAddCustomColor));
      SaveScreenshot(CaptureWindow(hDlg), L"colour_dialog");
      PressKey(VK_RETURN);
      if (!WaitForWindowGone(hDlg, 3000)) {
        ADD_FAILURE() << "the colour dialog is still there";
        ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
      }
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
  }
  EXPECT_EQ(CString(L"10"), redAtStart) << "CC_RGBINIT: the dialog opened at the given colour";
  // Only red was typed; 20 and 30 come from the starting colour.
  EXPECT_EQ(RGB(200, 20, 30), dlg.GetColor());
  EXPECT_EQ(RGB(200, 20, 30), custom[0]) << "the custom colours come back to the saved set";

  // A cancelled run must leave the object at the colour it was constructed with.
  CColorDialog cancelled(RGB(1, 2, 3));
  {
    UserSession user([&] {
      HWND hDlg = WaitForWindow(L"Color", L"#32770");
      if (!hDlg) return;
      WaitForDialogReady(hDlg);
      PressKey(VK_ESCAPE);
      if (!WaitForWindowGone(hDlg, 3000)) ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
  }
  EXPECT_EQ(RGB(1, 2, 3), cancelled.GetColor());
}

}  // namespace
