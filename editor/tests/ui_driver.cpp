// Driving modal dialogs with real input from a second thread.
#include "editor/tests/ui_driver.h"



#include <vector>

#include "tests/ui/window_test.h"

// Runs a modal dialog on the calling thread while a second thread finds its windows, sends them
// input and reads their state. The drive function must get the dialog closed, as modal() returns
// only then, and the result is handed back after the driver thread has ended. Mouse and keyboard
// events go through SendInput to whatever is under the pointer or has the focus, so the target
// must be in front. Short pauses after the input give the dialog's thread time to react, and waits
// for a condition poll it until a timeout.
INT_PTR RunModalWithDriver(const std::function<INT_PTR()>& modal, const std::function<void()>& drive) {
  std::thread driver(drive);
  INT_PTR result = modal();
  driver.join();
  return result;
}

// The condition is tested before the time, so it runs at least once even with a timeout of 0. The
// unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (cond()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
}

namespace {
struct FindRequest {
  LPCWSTR caption;
  HWND found;
};
// Returning TRUE continues the enumeration and FALSE ends it at the first match. The caption must
// match exactly, and at most 255 characters of it are read.
BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM lParam) {
  auto* request = reinterpret_cast<FindRequest*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(hwnd)) return TRUE;
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  if (wcscmp(text, request->caption) != 0) return TRUE;
  request->found = hwnd;
  return FALSE;
}

void SendMouse(DWORD flags, POINT screen) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  // Absolute mouse positions divide the primary screen into 65536 parts. On a width of 1920, x =
  // 960 becomes 32768. The LL keeps the product in 64 bits, and adding w / 2 rounds to the nearest
  // part.
  in.mi.dx = static_cast<LONG>((screen.x * 65536LL + w / 2) / w);
  in.mi.dy = static_cast<LONG>((screen.y * 65536LL + h / 2) / h);
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  SendInput(1, &in, sizeof in);
}

void SendKey(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof in);
}
}  // namespace

// Gives null when the time runs out.
HWND WaitForWindow(LPCWSTR caption, DWORD timeoutMs) {
  FindRequest request = {caption, nullptr};
  WaitUntil([&] {
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&request));
    return request.found != nullptr;
  }, timeoutMs);
  if (request.found) Settle(200);  // let it finish painting
  return request.found;
}

// Waits for the window to be destroyed; one that is merely hidden still counts as there.
bool WaitForWindowGone(HWND hwnd, DWORD timeoutMs) {
  return WaitUntil([&] { return !IsWindow(hwnd); }, timeoutMs);
}

void Settle(DWORD ms) { Sleep(ms); }

void MoveMouseTo(POINT screen) {
  SendMouse(0, screen);
  Settle(30);
}

void ClickAt(POINT screen) {
  MoveMouseTo(screen);
  SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
  SendMouse(MOUSEEVENTF_LEFTUP, screen);
  Settle();
}

// No pause between the two clicks, so that they fall within the system's double-click time.
void DoubleClickAt(POINT screen) {
  MoveMouseTo(screen);
  for (int i = 0; i < 2; ++i) {
    SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
    SendMouse(MOUSEEVENTF_LEFTUP, screen);
  }
  Settle(250);
}

void DragMouse(POINT from, POINT to) {
  MoveMouseTo(from);
  SendMouse(MOUSEEVENTF_LEFTDOWN, from);
  Settle(60);
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the end: from 100 to 200 the
    // points are 110, 120 and so on up to 200.
    POINT p = {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    SendMouse(0, p);
    Settle(30);
  }
  SendMouse(MOUSEEVENTF_LEFTUP, to);
  Settle(250);
}

POINT CentreOf(HWND hwnd) {
  RECT r = ScreenRectOf(hwnd);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ClickWindow(HWND hwnd) { ClickAt(CentreOf(hwnd)); }

void PressKey(WORD vk) {
  SendKey(vk, false);
  SendKey(vk, true);
  Settle();
}

// The modifier goes down first and comes up last, so it is held for the whole key press and not
// left down afterwards.
void PressKeyWith(WORD modifier, WORD vk) {
  SendKey(modifier, false);
  SendKey(vk, false);
  SendKey(vk, true);
  SendKey(modifier, true);
  Settle();
}

// Sends UTF-16 units instead of virtual keys, so the text does not depend on the keyboard layout.
void TypeText(LPCWSTR text) {
  for (const wchar_t* p = text; *p; ++p) {
    INPUT in[2] = {};
    for (int i = 0; i < 2; ++i) {
      in[i].type = INPUT_KEYBOARD;
      in[i].ki.wScan = *p;
      in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, in, sizeof(INPUT));
    Settle(10);
  }
  Settle();
}

CString TextOf(HWND hwnd) {
  const int n = static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
  // The reported length leaves out the terminating null, hence the extra element.
  std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1);
  SendMessageW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return CString(buffer.data());
}

RECT ScreenRectOf(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return r;
}

RECT ClientRectInParent(HWND control) {
  RECT r = ScreenRectOf(control);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Looks at the window's own style bit; IsWindowVisible would also be false when a parent is
// hidden.
bool IsShown(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// GetFocus would see only the calling thread's focus, and the driver runs on another thread than
// the dialog. The result is null if the query fails.
HWND FocusOfThreadOf(HWND hwnd) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info);
  return info.hwndFocus;
}

void Shoot(HWND hwnd, LPCWSTR name) { SaveScreenshot(CaptureWindow(hwnd), name); }

RECT TreeItemScreenRect(HWND tree, HTREEITEM item) {
  RECT r = {};
  memcpy(&r, &item, sizeof item);  // the message takes the item in the rectangle
  // TRUE asks for the rectangle of the text alone, in client coordinates. The item must not lie
  // under a collapsed parent.
  SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

CString TreeItemText(HWND tree, HTREEITEM item) {
  wchar_t text[260] = {};
  TVITEMW tvi = {};
  tvi.mask = TVIF_TEXT;
  tvi.hItem = item;
  tvi.pszText = text;
  tvi.cchTextMax = 260;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
  return CString(text);
}

// Visits each item before its children and returns the first exact match, or null.
HTREEITEM FindTreeItem(HWND tree, LPCWSTR text) {
  HTREEITEM item = TreeView_GetRoot(tree);
  while (item) {
    if (TreeItemText(tree, item).Compare(text) == 0) return item;
    HTREEITEM next = TreeView_GetChild(tree, item);
    // With no child, takes the next sibling, or climbs until an ancestor has one. Past the last
    // root item the parent is null, which ends both loops.
    while (!next && item) {
      next = TreeView_GetNextSibling(tree, item);
      if (!next) item = TreeView_GetParent(tree, item);
    }
    item = next;
  }
  return nullptr;
}
