// A person's hand on the property sheet of another process (the host's `edit`), for tests that
// run the verbs from outside: it waits for the sheet captioned "Lumivane", works it by real
// input (clicks and keys through SendInput) and waits until the sheet has closed. Windows
// build, on the tests' display; the screenshot of the sheet before it closes goes to
// LV_UI_ARTIFACTS.
//
//   lv_sheet_hand.exe title TEXT    the Style page's title typed over with TEXT, then OK
//   lv_sheet_hand.exe ok            OK with nothing changed
//   lv_sheet_hand.exe escape        Escape, the sheet's Cancel
//   lv_sheet_hand.exe wait          nothing: only waits until the sheet is there
//
// Exit code 0 when the sheet was there, was worked and closed (for wait: was there); 1 otherwise.
#include <cstdio>

#include "editor/tests/property_sheet_driver.h"
#include "res/resource.h"

namespace {

const DWORD kSheetWaitMs = 30000;

// Keys, not clicks on the tabs: the tab control's item rectangles cannot be asked for from
// another process. The sheet is the active window when it opens.
bool Work(HWND hSheet, const CString& action, const CString& text) {
  if (action == L"title") {
    if (!NextPageByKeys(hSheet)) return false;  // to the Style page
    if (!WaitUntil([&] { return PageItem(hSheet, IDC_STYLE_TITLE) != nullptr; })) return false;
    ReplaceText(PageItem(hSheet, IDC_STYLE_TITLE), text);
    Shoot(hSheet, L"sheet_title_typed");
    ClickSheetButton(hSheet, IDOK);
  } else if (action == L"ok") {
    ClickSheetButton(hSheet, IDOK);
  } else if (action == L"escape") {
    PressKey(VK_ESCAPE);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: lv_sheet_hand.exe title TEXT | ok | escape | wait\n", stderr);
    return 2;
  }
  HWND hSheet = WaitForOtherSheet(kSheetWaitMs);
  if (!hSheet) {
    std::fputs("lv_sheet_hand: no sheet captioned Lumivane appeared\n", stderr);
    return 1;
  }
  if (CString(argv[1]) == L"wait") return 0;
  if (!Work(hSheet, argv[1], argc > 2 ? CString(argv[2]) : CString())) {
    std::fputs("lv_sheet_hand: the sheet could not be worked as asked\n", stderr);
    return 1;
  }
  if (!WaitForWindowGone(hSheet, kSheetWaitMs)) {
    std::fputs("lv_sheet_hand: the sheet stayed open\n", stderr);
    return 1;
  }
  return 0;
}
