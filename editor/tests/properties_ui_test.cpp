// The Properties command: the slide lists it compares, the help document's name and the shell
// opening it from either page, Cancel after changes on both pages, and the host's edit verb end
// to end (Cancel leaves the project file as it was; OK after a change saves and publishes, in
// the caller's folder also after a file dialog moved the process elsewhere; a project saved from
// outside while the sheet is open is neither written over without asking nor shown stale).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "afx/memory_archive.h"
#include "editor/properties.h"
#include "editor/property_help.h"
#include "editor/tests/property_sheet_driver.h"
#include "res/resource.h"
#include "tests/ui/window_test.h"

namespace {

const int kStylePage = 1;

void Fill(CStringArray& list, const std::vector<LPCWSTR>& entries) {
  list.RemoveAll();
  for (LPCWSTR e : entries) list.Add(e);
}

std::vector<BYTE> Record(CZentaraExtension& object) { return StoreToBytes(object); }


CString BinFolder() {
  WCHAR path[MAX_PATH] = {};
  DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString folder(path, static_cast<int>(n));
  return folder.Left(folder.ReverseFind('\\') + 1);
}

class PropertiesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    PumpPending();
    AfxDeleteTempMaps();
  }
};

TEST(SlideListComparison, ListsAreTheSameOnlyEntryForEntryExactly) {
  struct Case {
    const char* name;
    std::vector<LPCWSTR> a, b;
    bool same;
  } cases[] = {
      {"both empty", {}, {}, true},
      {"equal", {L"a.png||", L"b.png|x|_top"}, {L"a.png||", L"b.png|x|_top"}, true},
      {"two swapped", {L"a.png||", L"b.png||"}, {L"b.png||", L"a.png||"}, false},
      {"case of one letter", {L"Z:\\A.png||"}, {L"Z:\\a.png||"}, false},
      {"one more", {L"a.png||"}, {L"a.png||", L"a.png||"}, false},
      {"six fields shortened", {L"a.png|||||"}, {L"a.png||"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStringArray a, b;
    Fill(a, c.a);
    Fill(b, c.b);
    EXPECT_EQ(c.same, SameSlideLists(a, b));
    EXPECT_EQ(c.same, SameSlideLists(b, a));
  }
}

TEST(HelpDocument, TheModulesNameWithPdfInPlaceOfItsExtension) {
  struct Case {
    LPCWSTR module;
    LPCWSTR document;
  } cases[] = {
      {L"C:\\Program Files\\Host\\Lumivane.uzex", L"C:\\Program Files\\Host\\Lumivane.pdf"},
      {L"C:\\x\\Lumivane.zex", L"C:\\x\\Lumivane.pdf"},
      {L"C:\\x\\Lumivane.zex64", L"C:\\x\\Lumivane.pdf"},  // .zex64 goes before .zex is looked for
      {L"C:\\x.zex\\Lumivane.uzex", L"C:\\x.pdf\\Lumivane.pdf"},  // every occurrence
      {L"C:\\x\\LUMIVANE.UZEX", L""},                     // none exactly: nothing to open
      {L"C:\\x\\Lumivane.dll", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(CString(c.document), HelpDocumentPath(c.module)) << Utf8FromString(c.module);
}

TEST_F(PropertiesTest, HelpOnEitherPageHandsTheShellThePdfBesideTheModule) {
  // The tests' viewer of .pdf files, where Wine looks for it (HKCR, not HKCU).
  CString recorder = BinFolder() + L"lv_help_recorder.exe";
  CString command = L"\"" + recorder + L"\" \"%1\"";
  CString log = BinFolder() + L"help_opened.txt";
  ::DeleteFileW(log);
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueW(HKEY_CLASSES_ROOT, L".pdf", REG_SZ, L"LumivaneTestPdf", 0));
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueW(HKEY_CLASSES_ROOT, L"LumivaneTestPdf\\shell\\open\\command", REG_SZ, command, 0));
  auto lines = [&] {
    std::vector<CString> result;
    HANDLE h = ::CreateFileW(log, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return result;
    WCHAR buf[4096] = {};
    DWORD read = 0;
    ::ReadFile(h, buf, sizeof buf - sizeof(WCHAR), &read, nullptr);
    ::CloseHandle(h);
    CString all(buf), line;
    for (int i = 0; AfxExtractSubString(line, all, i, L'\n') && !line.IsEmpty(); ++i) result.push_back(line);
    return result;
  };
  ModuleObject object = NewModuleObject();
  std::vector<CString> opened;
  RunSheet(*object, [&](HWND hSheet) {
    ClickSheetButton(hSheet, IDHELP);
    WaitUntil([&] { return lines().size() == 1; }, 8000);
    ASSERT_TRUE(ShowPage(hSheet, kStylePage));
    ClickSheetButton(hSheet, IDHELP);
    WaitUntil([&] { return lines().size() == 2; }, 8000);
    opened = lines();
    ClickSheetButton(hSheet, IDCANCEL);
  });
  CString expected = L"\"" + HelpDocumentPath(ModulePath()) + L"\"";
  ASSERT_EQ(2u, opened.size());
  EXPECT_EQ(expected, opened[0]) << "from the Slides page";
  EXPECT_EQ(expected, opened[1]) << "from the Style page";
  EXPECT_EQ(CString(L"Lumivane.pdf"), HelpDocumentPath(ModulePath()).Mid(HelpDocumentPath(ModulePath()).ReverseFind('\\') + 1));
}

TEST_F(PropertiesTest, CancelAfterChangesOnBothPagesChangesNothingAtAll) {
  ModuleObject object = NewModuleObject();
  object->m_arrSlides.Add(L"Z:\\img\\a.png|||||");
  object->m_arrSlides.Add(L"Z:\\img\\b.png|http://b.example/|_blank");
  object->LoadBreakpointData(480, 0);
  std::vector<BYTE> before = Record(*object);
  RunSheet(*object, [&](HWND hSheet) {
    HWND hList = PageItem(hSheet, IDC_SLIDES_LIST);
    ClickRow(hList, 1);
    ClickWindow(PageItem(hSheet, IDC_SLIDES_MOVE_UP));
    ClickWindow(PageItem(hSheet, IDC_SLIDES_REMOVE));
    ASSERT_TRUE(ShowPage(hSheet, kStylePage));
    ReplaceText(PageItem(hSheet, IDC_STYLE_ROWS), L"12");
    ReplaceText(PageItem(hSheet, IDC_STYLE_TITLE), L"Not kept");
    ChooseListEntry(PageItem(hSheet, IDC_STYLE_ORIENTATION), 1);
    Shoot(hSheet, L"changed_before_cancel");
    ClickSheetButton(hSheet, IDCANCEL);
  });
  EXPECT_EQ(before, Record(*object)) << "settings, slides and breakpoint map as they were";
  EXPECT_EQ(2, object->m_arrSlides.GetSize());
}

// --- the host's edit verb, a program of its own driven from here ---

struct HostRun {
  HANDLE process = nullptr;
  DWORD exitCode = 9999;
};

// This process's environment without one variable, as a block for CreateProcess.
std::vector<WCHAR> EnvironmentWithout(LPCWSTR name) {
  std::vector<WCHAR> block;
  LPWCH all = ::GetEnvironmentStringsW();
  CString prefix = CString(name) + L"=";
  for (LPCWCH p = all; *p; p += ::lstrlenW(p) + 1) {
    if (CString(p).Left(prefix.GetLength()).CompareNoCase(prefix) == 0) continue;
    block.insert(block.end(), p, p + ::lstrlenW(p) + 1);
  }
  ::FreeEnvironmentStringsW(all);
  block.push_back(0);
  return block;
}

// The host run as from a shell in folder (the current folder when empty).
HostRun Start(const CString& arguments, std::vector<WCHAR>* environment = nullptr, const CString& folder = CString()) {
  CString commandLine = L"\"" + BinFolder() + L"lumivane.exe\" " + arguments;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::vector<WCHAR> buffer(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);
  HostRun run;
  if (::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, environment ? CREATE_UNICODE_ENVIRONMENT : 0,
                       environment ? environment->data() : nullptr, folder.IsEmpty() ? nullptr : folder.GetString(),
                       &si, &pi)) {
    ::CloseHandle(pi.hThread);
    run.process = pi.hProcess;
  }
  return run;
}

DWORD Finish(HostRun& run, DWORD timeoutMs = 30000) {
  if (!run.process) return run.exitCode;
  if (::WaitForSingleObject(run.process, timeoutMs) != WAIT_OBJECT_0) ::TerminateProcess(run.process, 9998);
  ::GetExitCodeProcess(run.process, &run.exitCode);
  ::CloseHandle(run.process);
  run.process = nullptr;
  return run.exitCode;
}

std::vector<BYTE> FileBytes(const CString& path) {
  std::vector<BYTE> bytes;
  HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(::GetFileSize(h, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  ::CloseHandle(h);
  return bytes;
}

bool Exists(const CString& path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

void PutFile(const CString& path, const std::string& bytes) {
  HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h) << Utf8FromString(path);
  DWORD written = 0;
  ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(h);
}

// A top-level window of another process with this caption and the dialog class, once visible.
HWND WaitForOtherDialog(LPCWSTR caption) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = ::FindWindowW(L"#32770", caption)) && ::IsWindowVisible(found); }, 10000);
  if (found) WaitForDialogReady(found, 10000);
  return found;
}

// In an open dialog of another process, started in the caller's folder: into its sub-folder
// "my pics" as a user goes there (a click into the file list, the folder's first letters, Enter),
// then the names typed into the name box and opened.
void OpenFromMyPics(HWND hDialog, LPCWSTR names) {
  HWND hList = FindChildOfClass(hDialog, L"SysListView32");
  ASSERT_NE(nullptr, hList);
  RECT r;
  ::GetWindowRect(hList, &r);
  ClickAt({r.right - 30, r.bottom - 30});  // the list's empty corner: focus, no selection
  TypeText(L"my");
  Shoot(hDialog, L"edit_verb_file_dialog_my_pics_chosen");
  PressKey(VK_RETURN);
  ::Sleep(800);
  ClickWindow(OpenDialogNameEdit(hDialog));
  TypeText(names);
  Shoot(hDialog, L"edit_verb_file_dialog_in_my_pics");
  PressKey(VK_RETURN);
}

TEST(EditVerb, AfterAFileDialogTheProjectIsSavedAndPublishedInTheCallersFolder) {
  // The file dialogs move the process into the folder they end in; the verb's paths, and the
  // slides' relative pictures, are still the caller's.
  WCHAR temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const CString caller = CString(temp) + L"lv_edit_caller\\";
  const CString myPics = caller + L"my pics\\";
  ::CreateDirectoryW(caller, nullptr);
  ::CreateDirectoryW(caller + L"pics", nullptr);
  ::CreateDirectoryW(myPics, nullptr);
  PutFile(caller + L"pics\\a.png", std::string(100, 'a'));
  PutFile(caller + L"jq.js", "/* the caller's jQuery */\n");
  PutFile(caller + L"site.xml", "<site><page name=\"Home\" url=\"./index.html\"/></site>");
  PutFile(caller + L"from.json", "{\"m_arrSlides\":[\"pics\\\\a.png\"]}");
  PutFile(myPics + L"c.png", std::string(300, 'c'));
  PutFile(myPics + L"d.png", std::string(400, 'd'));

  struct Case {
    const char* name;
    std::function<void(HWND)> addFromElsewhere;
    std::vector<CString> added;  // the pictures the slides gain
  } cases[] = {
      {"Shift+Add",
       [&](HWND hSheet) {
         HWND hDialog = ShiftAddFileDialog(hSheet);
         ASSERT_NE(nullptr, hDialog) << "no file dialog";
         OpenFromMyPics(hDialog, L"\"c.png\" \"d.png\"");
         ASSERT_TRUE(WaitForWindowGone(hDialog, 5000));
       },
       {L"c.png", L"d.png"}},
      {"Browse",
       [&](HWND hSheet) {
         ClickWindow(::GetDlgItem(CurrentPage(hSheet), IDC_SLIDES_ADD));
         HWND hEditor = WaitForOtherDialog(L"Image");
         ASSERT_NE(nullptr, hEditor) << "no slide editor";
         ClickWindow(::GetDlgItem(hEditor, IDC_SLIDE_BROWSE));
         HWND hDialog = WaitForOtherDialog(L"Open");
         ASSERT_NE(nullptr, hDialog) << "no file dialog";
         OpenFromMyPics(hDialog, L"c.png");
         ASSERT_TRUE(WaitForWindowGone(hDialog, 5000));
         ::Sleep(300);
         ClickWindow(::GetDlgItem(hEditor, IDOK));
         ASSERT_TRUE(WaitForWindowGone(hEditor, 5000));
       },
       {L"c.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const CString& stale : {caller + L"edit.lvp", myPics + L"edit.lvp", caller + L"outE\\index.html",
                                 myPics + L"outE\\index.html"})
      ::DeleteFileW(stale);
    // The open dialog starts in the folder it last ended in for a program: forgotten, so that
    // each case starts in the caller's folder, where a shell leaves a new program.
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\LastVisitedMRU");
    HostRun made = Start(L"new edit.lvp --from from.json", nullptr, caller);
    ASSERT_EQ(0u, Finish(made));
    HostRun edit = Start(L"edit edit.lvp --site site.xml --jquery jq.js --publish outE", nullptr, caller);
    HWND hSheet = WaitForOtherSheet();
    ASSERT_NE(nullptr, hSheet) << "the edit verb showed no sheet";
    c.addFromElsewhere(hSheet);
    WaitUntil([&] { return RowCount(::GetDlgItem(CurrentPage(hSheet), IDC_SLIDES_LIST)) == 1 + static_cast<int>(c.added.size()); });
    Shoot(hSheet, CString(L"edit_verb_after_") + (c.added.size() == 2 ? L"shift_add" : L"browse"));
    ClickSheetButton(hSheet, IDOK);
    EXPECT_EQ(0u, Finish(edit));

    EXPECT_FALSE(Exists(myPics + L"edit.lvp")) << "no project where the dialog ended";
    EXPECT_FALSE(Exists(myPics + L"outE")) << "no page there either";
    ModuleObject object = NewModuleObject();
    LoadFromBytes(*object, FileBytes(caller + L"edit.lvp"));
    ASSERT_EQ(1 + static_cast<int>(c.added.size()), object->m_arrSlides.GetSize()) << "the caller's project saved";
    EXPECT_EQ(CString(L"pics\\a.png||"), object->m_arrSlides[0]);
    for (size_t i = 0; i < c.added.size(); ++i)
      EXPECT_EQ(0, object->m_arrSlides[static_cast<int>(i) + 1].CompareNoCase(myPics + c.added[i] + L"||"));
    EXPECT_FALSE(FileBytes(caller + L"outE\\index.html").empty()) << "published where asked";
    EXPECT_EQ(100u, FileBytes(caller + L"outE\\images\\a.png").size()) << "the relative picture, from the caller's folder";
    EXPECT_EQ(300u, FileBytes(caller + L"outE\\images\\c.png").size());
    std::vector<BYTE> jquery = FileBytes(caller + L"outE\\jquery-1.12.4.min.js");
    EXPECT_EQ("/* the caller's jQuery */\n", std::string(jquery.begin(), jquery.end()));
  }
}

TEST(EditVerb, CancelLeavesTheFileAsItWasAndOkAfterAChangeSavesAndPublishes) {
  WCHAR temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  CString folder = CString(temp) + L"lv_edit_verb\\";
  ::CreateDirectoryW(folder, nullptr);
  CString project = folder + L"w.lvp", site = folder + L"site\\";
  ::DeleteFileW(project);
  ::DeleteFileW(site + L"index.html");
  ::DeleteFileW(site + L"images\\beside.png");
  // A picture beside the project, named relatively: found from the project's folder, not from
  // the host's current one.
  PutFile(folder + L"beside.png", std::string(200, 'b'));
  HostRun made =
      Start(L"new \"" + project + L"\" --from \"{\\\"m_arrSlides\\\":[\\\"beside.png\\\",\\\"beside.png\\\"]}\"");
  ASSERT_EQ(0u, Finish(made));
  std::vector<BYTE> original = FileBytes(project);
  ASSERT_FALSE(original.empty());
  FILETIME written = {};
  {
    HANDLE h = ::CreateFileW(project, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ::GetFileTime(h, nullptr, nullptr, &written);
    ::CloseHandle(h);
  }

  std::vector<WCHAR> noDisplay = EnvironmentWithout(L"DISPLAY");
  HostRun refused = Start(L"edit \"" + project + L"\"", &noDisplay);
  EXPECT_EQ(1u, Finish(refused)) << "no display: refused";
  EXPECT_EQ(original, FileBytes(project));
  // An empty OUTDIR (an unset shell variable) names no folder, not the top of the drive: refused
  // before any sheet opens.
  HostRun emptyFolder = Start(L"edit \"" + project + L"\" --publish \"\"");
  EXPECT_EQ(1u, Finish(emptyFolder, 10000)) << "--publish \"\": refused at once";
  EXPECT_EQ(original, FileBytes(project));

  HostRun cancelled = Start(L"edit \"" + project + L"\" --breakpoint 768");
  HWND hSheet = WaitForOtherSheet();
  ASSERT_NE(nullptr, hSheet) << "the edit verb showed no sheet";
  Shoot(hSheet, L"edit_verb_sheet");
  ClickSheetButton(hSheet, IDCANCEL);
  EXPECT_EQ(0u, Finish(cancelled));
  EXPECT_EQ(original, FileBytes(project)) << "byte for byte";
  FILETIME after = {};
  {
    HANDLE h = ::CreateFileW(project, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ::GetFileTime(h, nullptr, nullptr, &after);
    ::CloseHandle(h);
  }
  EXPECT_EQ(0, ::CompareFileTime(&written, &after)) << "not even written again";

  HostRun changed = Start(L"edit \"" + project + L"\" --publish \"" + site.Left(site.GetLength() - 1) + L"\"");
  hSheet = WaitForOtherSheet();
  ASSERT_NE(nullptr, hSheet);
  NextPageByKeys(hSheet);  // to the Style page
  WaitUntil([&] { return ::GetDlgItem(CurrentPage(hSheet), IDC_STYLE_ROWS) != nullptr; });
  ReplaceText(::GetDlgItem(CurrentPage(hSheet), IDC_STYLE_ROWS), L"9");
  ReplaceText(::GetDlgItem(CurrentPage(hSheet), IDC_STYLE_TITLE), L"Edited");
  Shoot(hSheet, L"edit_verb_style_changed");
  ClickSheetButton(hSheet, IDOK);
  EXPECT_EQ(0u, Finish(changed));
  std::vector<BYTE> saved = FileBytes(project);
  EXPECT_NE(original, saved);
  ModuleObject object = NewModuleObject();
  LoadFromBytes(*object, saved);
  EXPECT_EQ(9, object->m_nRows);
  EXPECT_EQ(CString(L"Edited"), object->m_strTitle);
  std::vector<BYTE> page = FileBytes(site + L"index.html");
  std::string html(page.begin(), page.end());
  EXPECT_NE(std::string::npos, html.find("Edited")) << "published after the change";
  EXPECT_EQ(200u, FileBytes(site + L"images\\beside.png").size()) << "the relative picture, from the project's folder";
}

// A message box of the host's, once it is shown: its text, then the button clicked.
CString AnswerHostBox(int button, LPCWSTR screenshot) {
  HWND box = WaitForOtherDialog(L"Lumivane Host");
  if (!box) return L"(no message box)";
  CString text = TextOf(::GetDlgItem(box, 0xFFFF));
  Shoot(box, screenshot);
  ClickWindow(::GetDlgItem(box, button));
  WaitForWindowGone(box, 5000);
  return text;
}

// The title of a project file; "(does not load)" for a file that is no project.
CString TitleOf(const std::vector<BYTE>& bytes) {
  ModuleObject object = NewModuleObject();
  try {
    LoadFromBytes(*object, bytes);
  } catch (CArchiveException* e) {
    e->Delete();
    return L"(does not load)";
  }
  return object->m_strTitle;
}

// The Style page's title box of another process's sheet, that page shown first by Ctrl+Tab as a
// user goes there from the Slides page (the tab's rectangle cannot be asked across processes).
// The keys go to the sheet once it is the active window: a click on the strip right of the tabs
// makes it so when another program was started meanwhile.
HWND StyleTitleBox(HWND hSheet) {
  HWND hTitle = PageItem(hSheet, IDC_STYLE_TITLE);
  for (int attempt = 0; !hTitle && attempt < 3; ++attempt) {
    if (::GetForegroundWindow() != hSheet) {
      HWND hTab = reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
      const RECT r = ScreenRectOf(hTab);
      ClickAt({r.right - 8, r.top + 8});
      WaitUntil([&] { return ::GetForegroundWindow() == hSheet; });
    }
    PressKeyWith(VK_CONTROL, VK_TAB);
    WaitUntil([&] { return (hTitle = PageItem(hSheet, IDC_STYLE_TITLE)) != nullptr && ::IsWindowVisible(hTitle); });
  }
  EXPECT_NE(nullptr, hTitle) << "the Style page was not shown";
  return hTitle;
}

TEST(EditVerb, AProjectSavedFromOutsideIsNeitherWrittenOverWithoutAskingNorShownStale) {
  WCHAR temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  const CString folder = CString(temp) + L"lv_edit_outside\\";
  ::CreateDirectoryW(folder, nullptr);
  const CString project = folder + L"w.lvp";
  // Saves from outside: the host's own new, as another program or a second edit writes.
  auto saveFromOutside = [&](LPCWSTR title) {
    HostRun made = Start(L"new \"" + project + L"\" --from \"{\\\"m_strTitle\\\":\\\"" + title + L"\\\"}\"");
    ASSERT_EQ(0u, Finish(made));
    ASSERT_EQ(CString(title), TitleOf(FileBytes(project)));
  };
  // The next sheet of the run, once the one before has gone.
  HWND hSheet = nullptr;
  auto nextSheet = [&] {
    if (hSheet) {
      ASSERT_TRUE(WaitForWindowGone(hSheet, 10000)) << "the sheet before did not close";
    }
    hSheet = WaitForOtherSheet();
    ASSERT_NE(nullptr, hSheet) << "no sheet";
  };

  {
    SCOPED_TRACE("edit, one sheet: overwrite");
    saveFromOutside(L"First");
    HostRun edit = Start(L"edit \"" + project + L"\"");
    nextSheet();
    saveFromOutside(L"EXTERNAL");
    ReplaceText(StyleTitleBox(hSheet), L"T0");
    ClickSheetButton(hSheet, IDOK);
    const CString asked = AnswerHostBox(IDYES, L"edit_verb_changed_on_disk");
    EXPECT_NE(-1, asked.Find(L"has changed on disk since the sheet was opened")) << Utf8FromString(asked);
    EXPECT_EQ(0u, Finish(edit));
    EXPECT_EQ(CString(L"T0"), TitleOf(FileBytes(project))) << "overwritten, as the user chose";
    hSheet = nullptr;
  }

  SCOPED_TRACE("edit --again, sheet after sheet");
  saveFromOutside(L"First");
  HostRun edit = Start(L"edit \"" + project + L"\" --again");
  nextSheet();
  // Saved from outside while the sheet is open; OK after a change, and the file is kept.
  saveFromOutside(L"EXTERNAL");
  const std::vector<BYTE> external = FileBytes(project);
  ReplaceText(StyleTitleBox(hSheet), L"T0");
  ClickSheetButton(hSheet, IDOK);
  EXPECT_NE(-1, AnswerHostBox(IDNO, L"edit_verb_keep_on_disk").Find(L"w.lvp has changed on disk"));
  EXPECT_EQ(external, FileBytes(project)) << "kept as it is on disk";

  // The next sheet opens on the file as it is on disk; OK after a change with nothing saved from
  // outside saves without a question.
  nextSheet();
  HWND hTitle = StyleTitleBox(hSheet);
  EXPECT_EQ(CString(L"EXTERNAL"), TextOf(hTitle)) << "the sheet opened on the file as it is on disk";
  Shoot(hSheet, L"edit_verb_reopened_on_disk");
  ReplaceText(hTitle, L"T1");
  ClickSheetButton(hSheet, IDOK);
  nextSheet();
  EXPECT_EQ(nullptr, ::FindWindowW(L"#32770", L"Lumivane Host")) << "asked about a file nothing else wrote";
  EXPECT_EQ(CString(L"T1"), TitleOf(FileBytes(project)));

  // The file no longer loads when the next sheet opens: said so, and the sheet keeps its values.
  ReplaceText(StyleTitleBox(hSheet), L"T2");
  PutFile(project, "no project record");
  ClickSheetButton(hSheet, IDOK);
  AnswerHostBox(IDNO, L"edit_verb_damaged_keep");
  const CString told = AnswerHostBox(IDOK, L"edit_verb_no_longer_loads");
  EXPECT_NE(-1, told.Find(L"not a valid project record")) << Utf8FromString(told);
  EXPECT_NE(-1, told.Find(L"the sheet keeps the values it had")) << Utf8FromString(told);
  nextSheet();
  EXPECT_EQ(CString(L"T2"), TextOf(StyleTitleBox(hSheet))) << "the sheet's values kept";
  EXPECT_EQ(std::vector<BYTE>({'n', 'o', ' ', 'p', 'r', 'o', 'j', 'e', 'c', 't', ' ', 'r', 'e', 'c', 'o', 'r', 'd'}),
            FileBytes(project));
  // That file has not changed since this sheet opened: OK after a change writes at once.
  ReplaceText(StyleTitleBox(hSheet), L"T3");
  ClickSheetButton(hSheet, IDOK);
  nextSheet();
  EXPECT_EQ(nullptr, ::FindWindowW(L"#32770", L"Lumivane Host")) << "asked about the file the sheet opened on";
  EXPECT_EQ(CString(L"T3"), TitleOf(FileBytes(project)));
  ClickSheetButton(hSheet, IDCANCEL);
  EXPECT_EQ(0u, Finish(edit));
}

}  // namespace
