// Real input from a second thread, and finding windows to give it to.
#include "afx/tests/user_input.h"

UserSession::UserSession(std::function<void()> steps) : m_thread(std::move(steps)) {}
UserSession::~UserSession() {
  if (m_thread.joinable()) m_thread.join();
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  DWORD start = ::GetTickCount();
  while (!condition()) {
    if (::GetTickCount() - start > timeoutMs) return false;
    ::Sleep(20);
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
  return s.found;
}

void Send(INPUT* inputs, UINT n) {
  ::SendInput(n, inputs, sizeof(INPUT));
  ::Sleep(30);
}

INPUT Key(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

}  // namespace

HWND WaitForWindow(LPCWSTR title, LPCWSTR className, DWORD timeoutMs) {
  return FindTopLevel(title, className, nullptr, timeoutMs);
}

HWND WaitForNewWindow(LPCWSTR className, HWND except, DWORD timeoutMs) {
  return FindTopLevel(nullptr, className, except, timeoutMs);
}

bool WaitForWindowGone(HWND hWnd, DWORD timeoutMs) {
  return WaitUntil([&] { return !::IsWindow(hWnd) || !::IsWindowVisible(hWnd); }, timeoutMs);
}

bool WaitForFocus(HWND hWndTop, HWND hWndFocus, DWORD timeoutMs) {
  return WaitUntil(
      [&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return ::GetGUIThreadInfo(::GetWindowThreadProcessId(hWndTop, nullptr), &info) && info.hwndFocus == hWndFocus;
      },
      timeoutMs);
}

void PressKey(WORD vk) {
  INPUT in[2] = {Key(vk, false), Key(vk, true)};
  Send(in, 2);
}

void PressKeyWith(WORD modifierVk, WORD vk) {
  INPUT in[4] = {Key(modifierVk, false), Key(vk, false), Key(vk, true), Key(modifierVk, true)};
  Send(in, 4);
}

void TypeText(LPCWSTR text) {
  for (LPCWSTR p = text; *p; ++p) {
    INPUT in[2] = {};
    for (int i = 0; i < 2; ++i) {
      in[i].type = INPUT_KEYBOARD;
      in[i].ki.wScan = *p;
      in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
    }
    Send(in, 2);
  }
}

namespace {

// Moves the pointer onto the point and waits until it stays there; gives the move, whose
// absolute position the button events then carry as well.
INPUT MovePointerTo(POINT pt) {
  // Absolute coordinates run from 0 to 65535 over the primary screen.
  int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT move = {};
  move.type = INPUT_MOUSE;
  move.mi.dx = static_cast<LONG>((pt.x * 65535LL + cx / 2) / (cx - 1));
  move.mi.dy = static_cast<LONG>((pt.y * 65535LL + cy / 2) / (cy - 1));
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  // Wine moves the pointer late at times, and an older pointer position from the X server can
  // still arrive after ours and put it back: the click waits until the pointer has stayed on
  // the point for a while.
  auto at = [&] {
    POINT now;
    ::GetCursorPos(&now);
    return now.x == pt.x && now.y == pt.y;
  };
  for (int attempt = 0; attempt < 10; ++attempt) {
    Send(&move, 1);
    if (!WaitUntil(at, 300)) continue;
    ::Sleep(150);
    if (at()) break;
  }
  return move;
}

}  // namespace

void ClickAt(POINT pt) {
  INPUT move = MovePointerTo(pt);
  // The button events carry the point as well, so they happen there whatever came in between.
  INPUT click[2] = {move, move};
  click[0].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  Send(click, 2);
}

void ClickAtWith(WORD modifierVk, POINT pt) {
  // The pointer goes there first, then the key goes down, then the button: a plain move sent
  // while the key is down would drop it.
  INPUT move = MovePointerTo(pt);
  INPUT key = Key(modifierVk, false);
  Send(&key, 1);
  INPUT click[2] = {move, move};
  click[0].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  Send(click, 2);
  ::Sleep(300);  // a handler of the click may read the key's state while it is still down
  key = Key(modifierVk, true);
  Send(&key, 1);
}

void ClickWindow(HWND hWnd) {
  RECT r;
  ::GetWindowRect(hWnd, &r);
  ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

CString TextOf(HWND hWnd) {
  WCHAR buf[512] = {};
  DWORD_PTR n = 0;
  ::SendMessageTimeoutW(hWnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, &n);
  return CString(buf);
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
