// Real input through SendInput, the pumping of the test's thread, and the log of messages.
#include "controls/tests/color_input.h"

#include <atomic>
#include <thread>

#include "controls/color_messages.h"

namespace {

void Send(INPUT input) {
  ::SendInput(1, &input, sizeof input);
  ::Sleep(15);
}

// A mouse input at pt, absolute: the position goes with every event, buttons included, since
// Wine may otherwise give a button event the position of an earlier move.
INPUT MouseAt(POINT pt, DWORD dwFlags) {
  // Absolute positions are in 1/65536 of the primary screen; aim at the pixel's middle.
  const int w = ::GetSystemMetrics(SM_CXSCREEN);
  const int h = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((pt.x * 65536LL + 32768) / w);
  input.mi.dy = static_cast<LONG>((pt.y * 65536LL + 32768) / h);
  input.mi.dwFlags = dwFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

void SendMove(POINT pt) {
  INPUT input = MouseAt(pt, 0);
  ::SendInput(1, &input, sizeof input);
}

void PumpOnce() {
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
  std::thread worker([&] {
    script();
    done = true;
  });
  while (!done) {
    PumpOnce();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  worker.join();
  for (int i = 0; i < 10; ++i) {
    PumpOnce();
    ::Sleep(10);
  }
  AfxDeleteTempMaps();
}

void MoveMouse(POINT pt) {
  SendMove(pt);
  ::Sleep(15);
}

void ClickAt(POINT pt) {
  // Each click a click of its own: one that follows the last within the double-click time
  // would be a double click (an owner-drawn button then tells BN_DOUBLECLICKED, not BN_CLICKED).
  static std::atomic<DWORD> s_lastClick(0);
  const DWORD wait = ::GetDoubleClickTime() + 50;
  const DWORD since = ::GetTickCount() - s_lastClick;
  if (s_lastClick && since < wait) ::Sleep(wait - since);
  // Under Xvfb a late repeat of an earlier move can put the pointer back where it was: the
  // button goes down only once the pointer has stayed where it was sent.
  for (int attempt = 0; attempt < 5; ++attempt) {
    MoveMouse(pt);
    ::Sleep(120);
    POINT now = {};
    ::GetCursorPos(&now);
    if (now.x == pt.x && now.y == pt.y) break;
  }
  Send(MouseAt(pt, MOUSEEVENTF_LEFTDOWN));
  Send(MouseAt(pt, MOUSEEVENTF_LEFTUP));
  s_lastClick = ::GetTickCount();
}

void PressKey(WORD vk) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  Send(input);
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(input);
}

void TypeText(LPCWSTR pszText) {
  for (; *pszText; ++pszText) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = *pszText;
    input.ki.dwFlags = KEYEVENTF_UNICODE;
    Send(input);
    input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    Send(input);
  }
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (!condition()) {
    if (::GetTickCount() - start > timeoutMs) return false;
    ::Sleep(10);
  }
  return true;
}

POINT ScreenCentre(HWND hwnd, const RECT& rc) {
  POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(hwnd, &pt);
  return pt;
}

void PickLog::Add(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_messages.push_back({nMessage, static_cast<COLORREF>(wParam), lParam});
}

std::vector<PickMessage> PickLog::Messages() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_messages;
}

size_t PickLog::Size() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_messages.size();
}

void PickLog::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_messages.clear();
}

bool PickLog::WaitForSize(size_t n, DWORD timeoutMs) const {
  return WaitFor([&] { return Size() >= n; }, timeoutMs);
}

const char* PickMessageName(UINT nMessage) {
  switch (nMessage) {
    case WM_COLORPICK_CHANGE: return "change";
    case WM_COLORPICK_DROPDOWN: return "dropdown";
    case WM_COLORPICK_CLOSEUP: return "closeup";
    case WM_COLORPICK_ACCEPT: return "accept";
    case WM_COLORPICK_CANCEL: return "cancel";
    default: return "other";
  }
}
