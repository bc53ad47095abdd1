// The property sheet's test environment and the driver's hands on the sheet.
#include "editor/tests/property_sheet_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <prsht.h>

#include <vector>

#include "afx/module.h"
#include "module/module.h"
#include "res/resource.h"
#include "tests/ui/window_test.h"

namespace {

// Loads Lumivane.uzex for the test program, makes and frees its objects through the module's
// exported functions, and drives the property sheet with clicks and keys, reading the result back
// through window messages. The environment fills the three globals before the tests run, and the
// object helpers depend on them. RunSheet joins the parts: it opens a host window, starts the
// user's steps and then calls Properties, which shows the sheet those steps work on. Most helpers
// act, then poll for the visible effect, because the sheet handles input in its own time.
HMODULE g_module = nullptr;
PFN_CreateExtensionObject g_create = nullptr;
PFN_DeleteExtensionObject g_delete = nullptr;

class PropertySheetEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_app.reset(new CWinApp(L"Lumivane Editor Test"));
    m_app->SetRegistryKey(L"LumivanePropertySheetTests");
    WCHAR path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString folder(path, static_cast<int>(n));
    folder = folder.Left(folder.ReverseFind('\\') + 1);
    // As the host loads it: its DllMain puts its resources on the chain.
    g_module = ::LoadLibraryW(folder + L"Lumivane.uzex");
    ASSERT_NE(nullptr, g_module) << "Lumivane.uzex is not beside the test program";
    g_create = reinterpret_cast<PFN_CreateExtensionObject>(::GetProcAddress(g_module, "CreateExtensionObject"));
    g_delete = reinterpret_cast<PFN_DeleteExtensionObject>(::GetProcAddress(g_module, "DeleteExtensionObject"));
    ASSERT_TRUE(g_create && g_delete);
  }
  // The module goes before the application object, the reverse of SetUp. No ModuleObject may
  // outlive this, since its deleter calls into the module. The null check covers a load that
  // failed.
  void TearDown() override {
    if (g_module) ::FreeLibrary(g_module);
    m_app.reset();
  }

 private:
  std::unique_ptr<CWinApp> m_app;
};

// Registered during static initialization, so main needs no call for it; googletest owns and
// deletes the object.
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new PropertySheetEnvironment);

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

// An object goes back through the module that created it, not through this program's own delete.
void ModuleObjectDeleter::operator()(CZentaraExtension* p) const { g_delete(p); }
ModuleObject NewModuleObject() { return ModuleObject(g_create()); }

// Before SetUp has loaded the module, the null handle would yield the test program's own path.
CString ModulePath() {
  WCHAR path[MAX_PATH] = {};
  DWORD n = ::GetModuleFileNameW(g_module, path, MAX_PATH);
  return CString(path, static_cast<int>(n));
}

CTestHostWindow::~CTestHostWindow() {
  if (m_hWnd) DestroyWindow();
}

BOOL CTestHostWindow::CreateHost() {
  LPCWSTR cls = AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_APPWORKSPACE));
  return CreateEx(0, cls, L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 720, nullptr, nullptr);
}

HWND WaitForSheet(DWORD timeoutMs) {
  HWND hSheet = WaitForWindow(L"Lumivane", L"#32770", timeoutMs);
  if (hSheet) WaitUntil([&] { return CurrentPage(hSheet) != nullptr; });
  return hSheet;
}

HWND WaitForOtherSheet(DWORD timeoutMs) {
  // The sheet before it (the edit verb's --again) may still be there, hidden, for a moment.
  HWND found = nullptr;
  WaitUntil(
      [&] {
        // Walks the matching windows one after another, since a search that stopped at the first
        // could stick on the hidden one.
        for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", L"Lumivane"); w;
             w = ::FindWindowExW(nullptr, w, L"#32770", L"Lumivane"))
          if (::IsWindowVisible(w) && CurrentPage(w) != nullptr) return (found = w) != nullptr;
        return false;
      },
      timeoutMs);
  // Shown a moment before it takes keys.
  if (found) WaitForDialogReady(found, timeoutMs);
  return found;
}

// The message carries no pointers, so it also works on a sheet of another process, as
// WaitForOtherSheet needs.
HWND CurrentPage(HWND hSheet) {
  return reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

HWND PageItem(HWND hSheet, int nID) { return ::GetDlgItem(CurrentPage(hSheet), nID); }

// Only for a sheet in this process: the tab control writes the rectangle through a pointer. It
// comes in the tab's client coordinates and is mapped to the screen for the click.
bool ShowPage(HWND hSheet, int nPage) {
  HWND hTab = reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
  RECT r = {};
  if (!hTab || !::SendMessageW(hTab, TCM_GETITEMRECT, nPage, reinterpret_cast<LPARAM>(&r))) return false;
  ::MapWindowPoints(hTab, nullptr, reinterpret_cast<POINT*>(&r), 2);
  ClickAt(Centre(r));
  bool shown = WaitUntil([&] { return ::SendMessageW(hTab, TCM_GETCURSEL, 0, 0) == nPage && CurrentPage(hSheet); });
  return shown && WaitForPainted(CurrentPage(hSheet));
}

void ClickSheetButton(HWND hSheet, int nID) { ClickWindow(::GetDlgItem(hSheet, nID)); }

void ReplaceText(HWND hEdit, LPCWSTR text) {
  ClickWindow(hEdit);
  WaitForFocus(::GetAncestor(hEdit, GA_ROOT), hEdit);
  // Typing replaces only what is selected, so the selection is confirmed, and the keys repeated if
  // need be, before any text is sent.
  ActUntil(
      [] {
        PressKey(VK_END);
        PressKeyWith(VK_SHIFT, VK_HOME);
      },
      [&] { return AllTextSelected(hEdit); });
  // Typing an empty string would leave the selected text in place, hence Delete.
  if (*text)
    TypeText(text);
  else
    PressKey(VK_DELETE);
  WaitUntil([&] { return TextOf(hEdit) == text; }, 2000);
}

void ChooseListEntry(HWND hCombo, int nIndex) {
  ClickWindow(hCombo);
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  // The dropped list is a window of its own, and its handle comes from the combo box info. If it
  // does not open, the choice is left unmade without a failure.
  if (!WaitUntil([&] { return ::SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 2000) ||
      !::GetComboBoxInfo(hCombo, &info) || !info.hwndList)
    return;
  // Scrolled to the entry as the wheel would, then clicked.
  ::SendMessageW(info.hwndList, LB_SETTOPINDEX, nIndex, 0);
  ::Sleep(100);
  RECT r = {};
  ::SendMessageW(info.hwndList, LB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(&r));
  ::MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&r), 2);
  ClickAt(Centre(r));
  WaitUntil([&] { return ::SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 2000);
  ::Sleep(100);
}

CString ListEntry(HWND hCombo, int nIndex) {
  WCHAR text[256] = {};
  LRESULT n = ::SendMessageW(hCombo, CB_GETLBTEXTLEN, nIndex, 0);
  // A bad index gives -1. A text of 255 characters still fits with its terminator; 256 would not.
  if (n < 0 || n >= 256) return CString();
  ::SendMessageW(hCombo, CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(text));
  return CString(text);
}

int ListSelection(HWND hCombo) { return static_cast<int>(::SendMessageW(hCombo, CB_GETCURSEL, 0, 0)); }

void ShiftClickWindow(HWND hWnd) {
  RECT r;
  ::GetWindowRect(hWnd, &r);
  ClickAtWith(VK_SHIFT, Centre(r));
}

// When the Shift is missed, the button opens the single-slide editor instead. That editor is
// cancelled and the click tried again, up to three attempts; null means no file dialog came.
HWND ShiftAddFileDialog(HWND hSheet) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    ShiftClickWindow(::GetDlgItem(CurrentPage(hSheet), IDC_SLIDES_ADD));
    HWND hDialog = nullptr, hEditor = nullptr;
    WaitUntil(
        [&] {
          hDialog = ::FindWindowW(L"#32770", L"Select one or more images");
          hEditor = ::FindWindowW(L"#32770", L"Image");
          return (hDialog && ::IsWindowVisible(hDialog)) || (hEditor && ::IsWindowVisible(hEditor));
        },
        10000);
    if (hDialog && ::IsWindowVisible(hDialog)) {
      WaitForDialogReady(hDialog, 10000);
      return hDialog;
    }
    if (!hEditor) return nullptr;
    WaitForDialogReady(hEditor, 10000);
    ClickWindow(::GetDlgItem(hEditor, IDCANCEL));
    if (!WaitForWindowGone(hEditor, 5000)) return nullptr;
  }
  return nullptr;
}

// The old page is remembered first, so the keys are repeated only while it is still showing; one
// press too many would move past the next page.
bool NextPageByKeys(HWND hSheet) {
  HWND before = CurrentPage(hSheet);
  return ActUntil([] { PressKeyWith(VK_CONTROL, VK_TAB); },
                  [&] {
                    HWND now = CurrentPage(hSheet);
                    return now && now != before;
                  });
}

CString AnswerMessageBox(LPCWSTR screenshot) {
  HWND box = WaitForWindow(L"Lumivane Editor Test", L"#32770");
  if (!box) return L"(no message box)";
  CString text = TextOf(::GetDlgItem(box, 0xFFFF));
  if (screenshot) Shoot(box, screenshot);
  // Enter takes the box's default button. The text is read before this, while the box still
  // exists.
  PressKey(VK_RETURN);
  WaitForWindowGone(box);
  return text;
}

// A sheet left open would keep Properties from returning and hang the test, so this records a
// failure and cancels the window.
void CloseIfStillOpen(HWND hWnd) {
  if (!WaitForWindowGone(hWnd, 4000)) {
    ADD_FAILURE() << "the window is still open; closing it";
    ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
  }
}

int RowCount(HWND hList) { return static_cast<int>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0)); }

CString RowText(HWND hList, int nRow, int nColumn) {
  WCHAR text[512] = {};
  LVITEMW item = {};
  item.iSubItem = nColumn;
  item.pszText = text;
  item.cchTextMax = 512;
  ::SendMessageW(hList, LVM_GETITEMTEXTW, nRow, reinterpret_cast<LPARAM>(&item));
  return CString(text);
}

bool RowSelected(HWND hList, int nRow) {
  return (::SendMessageW(hList, LVM_GETITEMSTATE, nRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// On input, left names the part of the row wanted; the reply overwrites it. A label at left 40,
// top 100, bottom 118 on screen gives the point (60, 109).
POINT RowPoint(HWND hList, int nRow) {
  RECT r = {};
  r.left = LVIR_LABEL;
  ::SendMessageW(hList, LVM_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&r));
  ::MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return {r.left + 20, (r.top + r.bottom) / 2};
}

void ClickRow(HWND hList, int nRow) { ClickAt(RowPoint(hList, nRow)); }

// Ctrl+click toggles one row and must leave the others alone. With row 0 selected, clicking row 2
// must end with 0 and 2 selected; clicking row 0 must end with none.
void CtrlClickRow(HWND hList, int nRow) {
  // The rows selected before, given back to another attempt when one came without Ctrl.
  std::vector<bool> before;
  for (int r = 0; r < RowCount(hList); ++r) before.push_back(RowSelected(hList, r));
  ActUntil(
      [&] {
        // Restoring the first selection makes a retry start afresh; otherwise a second click could
        // undo the first.
        for (int r = 0; r < RowCount(hList); ++r) {
          LVITEMW item = {};
          item.stateMask = LVIS_SELECTED;
          item.state = before[r] ? LVIS_SELECTED : 0;
          ::SendMessageW(hList, LVM_SETITEMSTATE, r, reinterpret_cast<LPARAM>(&item));
        }
        ClickAtWith(VK_CONTROL, RowPoint(hList, nRow));
      },
      [&] {
        for (int r = 0; r < RowCount(hList); ++r)
          if (RowSelected(hList, r) != (r == nRow ? !before[r] : before[r])) return false;
        return true;
      });
}

void RunSheet(CZentaraExtension& object, const std::function<void(HWND)>& steps) {
  CTestHostWindow host;
  ASSERT_TRUE(host.CreateHost());
  // Set up before Properties, which holds this thread until the sheet closes. A fatal assertion
  // inside steps leaves only steps, so the closing check still runs. Being declared after host,
  // the session is destroyed before the window.
  UserSession user([&] {
    HWND hSheet = WaitForSheet();
    if (!hSheet) {
      ADD_FAILURE() << "no property sheet";
      return;
    }
    steps(hSheet);
    CloseIfStillOpen(hSheet);
  });
  object.Properties(host.m_hWnd);
}
