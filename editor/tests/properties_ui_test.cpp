// The Properties command: the slide lists it compares, the help document's name and the shell
// opening it from either page, Cancel after changes on both pages, and the host's edit verb end
// to end (Cancel leaves the project file as it was; OK after a change saves and publishes).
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

HostRun Start(const CString& arguments, std::vector<WCHAR>* environment = nullptr) {
  CString commandLine = L"\"" + BinFolder() + L"lumivane.exe\" " + arguments;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::vector<WCHAR> buffer(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);
  HostRun run;
  if (::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, environment ? CREATE_UNICODE_ENVIRONMENT : 0,
                       environment ? environment->data() : nullptr, nullptr, &si, &pi)) {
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

TEST(EditVerb, CancelLeavesTheFileAsItWasAndOkAfterAChangeSavesAndPublishes) {
  WCHAR temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  CString folder = CString(temp) + L"lv_edit_verb\\";
  ::CreateDirectoryW(folder, nullptr);
  CString project = folder + L"w.lvp", site = folder + L"site\\";
  ::DeleteFileW(project);
  ::DeleteFileW(site + L"index.html");
  HostRun made = Start(L"new \"" + project + L"\"");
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
  PressKeyWith(VK_CONTROL, VK_TAB);  // to the Style page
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
}

}  // namespace
