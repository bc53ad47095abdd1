// What the property sheet's window tests share: the module loaded as the host loads it (its
// templates join the resource chain; objects come from its exports and run its own code), the
// application object, and a person's hands on the sheet: tabs, boxes, lists and buttons reached
// by real input from a second thread while the sheet's modal loop runs on the test's thread.
// Windows build, under Xvfb.
#pragma once

#include <functional>

#include <memory>

#include "afx/afx.h"
#include "afx/windows/wnd.h"

#include <commctrl.h>
#include <prsht.h>

#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"
#include "extension/extension_object.h"

// --- objects made by the module ---
struct ModuleObjectDeleter {
  void operator()(CZentaraExtension* p) const;
};
typedef std::unique_ptr<CZentaraExtension, ModuleObjectDeleter> ModuleObject;
// A new object from the module's CreateExtensionObject.
ModuleObject NewModuleObject();
// The module's file, as GetModuleFileName gives it.
CString ModulePath();

// A window the tests own as the host's main window: the sheet's parent.
class CTestHostWindow : public CWnd {
 public:
  ~CTestHostWindow() override;
  BOOL CreateHost();
};

// --- the sheet on the screen (from the driver thread) ---
// The sheet captioned "Lumivane", once it is there.
HWND WaitForSheet(DWORD timeoutMs = 8000);
// The sheet of another process (the host's edit verb): a visible top-level window captioned
// "Lumivane" with a page shown, once it takes keys (WaitForDialogReady).
HWND WaitForOtherSheet(DWORD timeoutMs = 20000);
// The page the sheet shows now.
HWND CurrentPage(HWND hSheet);
// A control of the current page.
HWND PageItem(HWND hSheet, int nID);
// Clicks the tab of page nPage and waits until the page is shown.
bool ShowPage(HWND hSheet, int nPage);
// Clicks one of the sheet's own buttons (IDOK, IDCANCEL, IDHELP).
void ClickSheetButton(HWND hSheet, int nID);
// Clicks into an edit box and types text over what it held.
void ReplaceText(HWND hEdit, LPCWSTR text);
// Opens a drop-down list by a click and clicks its entry nIndex.
void ChooseListEntry(HWND hCombo, int nIndex);
// The entry of a combo box (another thread's) at nIndex, and its selection.
CString ListEntry(HWND hCombo, int nIndex);
int ListSelection(HWND hCombo);
// Moves the pointer onto the window first, then holds Shift while clicking it (a move sent
// while Shift is down would drop the modifier).
void ShiftClickWindow(HWND hWnd);
// Shift+Add on the Slides page of the sheet (of this process or another), as a user does it;
// its file dialog, ready for keys, or null. Under Wine the held Shift can reach the sheet after
// the click it goes with, which then opens the slide editor instead: that editor is cancelled
// and the Shift+click made again, three times at most.
HWND ShiftAddFileDialog(HWND hSheet);
// Ctrl+Tab to the sheet's next page (of this process or another), made again when the keys
// came without Ctrl (ActUntil); whether another page shows.
bool NextPageByKeys(HWND hSheet);
// The message box shown over the sheet: its text; dismissed with Enter.
CString AnswerMessageBox(LPCWSTR screenshot = nullptr);
// Ends a sheet or dialog a failed step left open, so the test fails instead of hanging.
void CloseIfStillOpen(HWND hWnd);
// Runs the object's Properties over a host window while steps, on the driver thread, work the
// sheet; a sheet the steps leave open is closed.
void RunSheet(CZentaraExtension& object, const std::function<void(HWND)>& steps);

// --- list view rows (another thread's) ---
int RowCount(HWND hList);
CString RowText(HWND hList, int nRow, int nColumn);
bool RowSelected(HWND hList, int nRow);
POINT RowPoint(HWND hList, int nRow);
void ClickRow(HWND hList, int nRow);
// Ctrl+click on a row, which adds it to the selection (or takes it out); made again, from the
// selection it found, when the click came without Ctrl.
void CtrlClickRow(HWND hList, int nRow);
