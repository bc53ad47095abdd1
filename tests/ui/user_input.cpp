// Real input from a second thread, the pumping beside it, and finding windows to give it to.
#include "tests/ui/user_input.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "afx/windows/wnd.h"
#include "tests/ui/paint_watch.h"
#include "tests/ui/window_test.h"

// --- who pumps while the user acts ---

UserSession::UserSession(std::function<void()> steps) : m_thread(std::move(steps)) {}
UserSession::~UserSession() {
  if (m_thread.joinable()) m_thread.join();
}

INT_PTR RunModalWithDriver(const std::function<INT_PTR()>& modal, const std::function<void()>& drive) {
  UserSession user(drive);
  return modal();
}

namespace {

void PumpThroughPreTranslate() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

}  // namespace

void RunScript(const std::function<void()>& script) {
  std::atomic<bool> done(false);
  {
    UserSession user([&] {
      script();
      done = true;
    });
    while (!done) {
      PumpThroughPreTranslate();
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  const DWORD end = ::GetTickCount() + 150;
  do {
    PumpThroughPreTranslate();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<LONG>(end - ::GetTickCount()) > 0);
  AfxDeleteTempMaps();
}

// --- waiting for windows ---

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (!condition()) {
    if (::GetTickCount() - start > timeoutMs) return false;
    ::Sleep(10);
  }
  return true;
}

namespace {

struct Search {
  LPCWSTR title;
  LPCWSTR className;
  HWND except;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND hWnd, LPARAM lParam) {
  Search* s = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(hWnd) || hWnd == s->except) return TRUE;
  if (s->className) {
    WCHAR name[64] = {};
    ::GetClassNameW(hWnd, name, 64);
    if (::lstrcmpiW(name, s->className) != 0) return TRUE;
  }
  if (s->title && TextOf(hWnd) != s->title) return TRUE;
  s->found = hWnd;
  return FALSE;
}

HWND FindTopLevel(LPCWSTR title, LPCWSTR className, HWND except, DWORD timeoutMs) {
  Search s = {title, className, except, nullptr};
  WaitUntil(
      [&] {
        ::EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr;
      },
      timeoutMs);
  if (s.found) WaitForPainted(s.found);
  return s.found;
}

}  // namespace

bool WaitForPainted(HWND hWnd, DWORD timeoutMs) {
  WindowPaintProbe probe;
  return WaitUntilPainted(probe, hWnd, timeoutMs);
}

HWND WaitForWindow(LPCWSTR title, LPCWSTR className, DWORD timeoutMs) {
  return FindTopLevel(title, className, nullptr, timeoutMs);
}

HWND WaitForNewWindow(LPCWSTR className, HWND except, DWORD timeoutMs) {
  return FindTopLevel(nullptr, className, except, timeoutMs);
}

bool WaitForWindowGone(HWND hWnd, DWORD timeoutMs) {
  // A dialog is hidden when it ends and destroyed a moment later; a property sheet's window
  // stays, hidden, until its caller destroys it.
  return WaitUntil([&] { return !::IsWindow(hWnd) || !::IsWindowVisible(hWnd); }, timeoutMs);
}

bool WaitForFocus(HWND hWndTop, HWND hWndFocus, DWORD timeoutMs) {
  return WaitUntil([&] { return FocusOfThreadOf(hWndTop) == hWndFocus; }, timeoutMs);
}

bool WaitForDialogReady(HWND hDlg, DWORD timeoutMs) {
  // Keys go to the foreground window's thread, to its focus.
  const bool focused = WaitUntil(
      [&] {
        HWND focus = FocusOfThreadOf(hDlg);
        return ::GetForegroundWindow() == hDlg && focus && (focus == hDlg || ::IsChild(hDlg, focus));
      },
      timeoutMs);
  return WaitForPainted(hDlg, timeoutMs) && focused;
}

void Settle(DWORD ms) { ::Sleep(ms); }

// --- real input ---

namespace {

const DWORD kEventPause = 20;  // after each event

void Send(INPUT input) {
  ::SendInput(1, &input, sizeof input);
  ::Sleep(kEventPause);
}

INPUT Key(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

// A mouse event at pt, absolute: the position goes with every event, buttons included, since
// Wine may otherwise give a button event the position of an earlier move. Absolute positions
// run from 0 to 65535 over the primary screen: (x * 65535 + size / 2) / (size - 1). Measured
// under Wine on Xvfb: with the other usual form, x * 65536 / size aimed at the pixel's middle,
// a key held with a click into another process's window was lost.
INPUT MouseAt(POINT pt, DWORD flags) {
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((pt.x * 65535LL + w / 2) / (w - 1));
  in.mi.dy = static_cast<LONG>((pt.y * 65535LL + h / 2) / (h - 1));
  in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return in;
}

bool PointerAt(POINT pt) {
  POINT now = {};
  ::GetCursorPos(&now);
  return now.x == pt.x && now.y == pt.y;
}

// The last click, for telling whether the next one would pair with it into a double click.
struct LastClick {
  std::mutex mutex;
  DWORD time = 0;
  POINT point = {};
  bool any = false;
  ULONGLONG sentAt = 0;  // on the system clock
} g_lastClick;

// Waits until a click at pt would no longer pair with the last one: the system makes a double
// click of two within the double-click time and rectangle (an owner-drawn button then tells
// BN_DOUBLECLICKED instead of BN_CLICKED, a list opens its row).
void WaitOutDoubleClick(POINT pt) {
  DWORD wait = 0;
  {
    std::lock_guard<std::mutex> lock(g_lastClick.mutex);
    const DWORD pairing = ::GetDoubleClickTime() + 50;
    const DWORD since = ::GetTickCount() - g_lastClick.time;
    const bool close = std::abs(pt.x - g_lastClick.point.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
                      std::abs(pt.y - g_lastClick.point.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK);
    if (g_lastClick.any && close && since < pairing) wait = pairing - since;
  }
  if (wait) ::Sleep(wait);
}

void RememberClick(POINT pt) {
  std::lock_guard<std::mutex> lock(g_lastClick.mutex);
  g_lastClick.time = ::GetTickCount();
  g_lastClick.point = pt;
  g_lastClick.any = true;
}

// The press and the release go in one call: between two calls Wine may take the keys' state from
// the X server, where no key is held, and drop a key held for the click.
void PressAndRelease(POINT pt) {
  INPUT click[2] = {MouseAt(pt, MOUSEEVENTF_LEFTDOWN), MouseAt(pt, MOUSEEVENTF_LEFTUP)};
  const ULONGLONG sentAt = SystemClockMs();
  ::SendInput(2, click, sizeof(INPUT));
  {
    std::lock_guard<std::mutex> lock(g_lastClick.mutex);
    g_lastClick.sentAt = sentAt;
  }
  ::Sleep(kEventPause);
}

}  // namespace

void MoveMouseTo(POINT pt) {
  // Wine moves the pointer late at times, and an older pointer position from the X server can
  // still arrive after ours and put it back: the move counts once the pointer has stayed on the
  // point for a while.
  for (int attempt = 0; attempt < 10; ++attempt) {
    Send(MouseAt(pt, 0));
    if (!WaitUntil([&] { return PointerAt(pt); }, 300)) continue;
    ::Sleep(150);
    if (PointerAt(pt)) return;
  }
}

void ClickAt(POINT pt) {
  WaitOutDoubleClick(pt);
  MoveMouseTo(pt);
  PressAndRelease(pt);
  RememberClick(pt);
  Settle();
}

void DoubleClickAt(POINT pt) {
  WaitOutDoubleClick(pt);
  MoveMouseTo(pt);
  PressAndRelease(pt);
  PressAndRelease(pt);
  RememberClick(pt);
  Settle(250);
}

void ClickAtWith(WORD modifierVk, POINT pt) {
  WaitOutDoubleClick(pt);
  MoveMouseTo(pt);
  Send(Key(modifierVk, false));
  PressAndRelease(pt);
  RememberClick(pt);
  ::Sleep(300);  // a handler of the click may read the key's state while it is still down
  Send(Key(modifierVk, true));
  Settle();
}

void ClickWindow(HWND hWnd) { ClickAt(CentreOf(hWnd)); }

ULONGLONG SystemClockMs() {
  // FILETIME counts 100 ns from 1601; the Unix epoch is 11644473600 s later.
  FILETIME now = {};
  ::GetSystemTimeAsFileTime(&now);
  return ((static_cast<ULONGLONG>(now.dwHighDateTime) << 32 | now.dwLowDateTime) - 116444736000000000ULL) / 10000;
}

ULONGLONG LastClickSentAt() {
  std::lock_guard<std::mutex> lock(g_lastClick.mutex);
  return g_lastClick.sentAt;
}

bool ActUntil(const std::function<void()>& act, const std::function<bool()>& done, int attempts, DWORD waitMs) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    act();
    if (WaitUntil(done, waitMs)) return true;
  }
  return false;
}

void DragMouse(POINT from, POINT to) {
  WaitOutDoubleClick(from);
  MoveMouseTo(from);
  Send(MouseAt(from, MOUSEEVENTF_LEFTDOWN));
  Settle(60);
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    POINT p = {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    Send(MouseAt(p, 0));
    Settle(30);
  }
  Send(MouseAt(to, MOUSEEVENTF_LEFTUP));
  RememberClick(to);
  Settle(250);
}

void PressKey(WORD vk) {
  Send(Key(vk, false));
  Send(Key(vk, true));
  Settle();
}

void PressKeyWith(WORD modifierVk, WORD vk) {
  // In one call, as a click with its key: between two calls Wine may take the keys' state from
  // the X server (a pointer event still on its way carries it), where no key is held, and the
  // key would come without its modifier.
  INPUT keys[4] = {Key(modifierVk, false), Key(vk, false), Key(vk, true), Key(modifierVk, true)};
  ::SendInput(4, keys, sizeof(INPUT));
  ::Sleep(kEventPause);
  Settle();
}

void TypeText(LPCWSTR text) {
  for (LPCWSTR p = text; *p; ++p) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = *p;
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    Send(in);
    in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    Send(in);
  }
  Settle();
}

void FocusWindow(HWND hWnd) {
  HWND top = ::GetAncestor(hWnd, GA_ROOT);
  ::SetForegroundWindow(top);
  ::SetActiveWindow(top);
  ::SetFocus(hWnd);
  PumpPending();
}

// --- looking at windows ---

CString TextOf(HWND hWnd) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return CString();
  std::vector<WCHAR> buffer(length + 1, 0);
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG,
                        2000, &copied);
  return CString(buffer.data());
}

namespace {
struct ChildSearch {
  LPCWSTR text;
  HWND found;
};
BOOL CALLBACK MatchChild(HWND hWnd, LPARAM lParam) {
  ChildSearch* s = reinterpret_cast<ChildSearch*>(lParam);
  if (TextOf(hWnd) != s->text) return TRUE;
  s->found = hWnd;
  return FALSE;
}
}  // namespace

HWND FindChildWithText(HWND hWndParent, LPCWSTR text) {
  ChildSearch s = {text, nullptr};
  ::EnumChildWindows(hWndParent, &MatchChild, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND FindChildOfClass(HWND hWndParent, LPCWSTR className) {
  for (HWND child = ::GetWindow(hWndParent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    WCHAR name[64] = {};
    ::GetClassNameW(child, name, 64);
    if (::lstrcmpiW(name, className) == 0) return child;
    if (HWND inner = FindChildOfClass(child, className)) return inner;
  }
  return nullptr;
}

HWND OpenDialogNameEdit(HWND hDialog) {
  HWND box = ::GetDlgItem(hDialog, 0x47C);
  HWND edit = box ? FindChildOfClass(box, L"Edit") : nullptr;
  return edit ? edit : box;
}

RECT ScreenRectOf(HWND hWnd) {
  RECT r = {};
  ::GetWindowRect(hWnd, &r);
  return r;
}

RECT ClientRectInParent(HWND hWndControl) {
  RECT r = ScreenRectOf(hWndControl);
  ::MapWindowPoints(nullptr, ::GetParent(hWndControl), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

POINT CentreOf(HWND hWnd) {
  RECT r = ScreenRectOf(hWnd);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT ScreenCentre(HWND hWnd, const RECT& rc) {
  POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(hWnd, &pt);
  return pt;
}

bool AllTextSelected(HWND hEdit) {
  const DWORD_PTR length = ::SendMessageW(hEdit, WM_GETTEXTLENGTH, 0, 0);
  const DWORD_PTR selection = ::SendMessageW(hEdit, EM_GETSEL, 0, 0);
  return LOWORD(selection) == 0 && HIWORD(selection) == length;
}

bool IsShown(HWND hWnd) { return (::GetWindowLongW(hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

HWND FocusOfThreadOf(HWND hWnd) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hWnd, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}
