// Real input for the colour picker's window tests: SendInput from a second thread (a script),
// while the test's own thread pumps its messages the way a dialog's loop does, offering each to
// PreTranslateMessage first. Also a thread-safe log of the picker's messages.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "afx/wnd.h"

// Runs script on a second thread and pumps this thread's messages until it has returned, then
// a little longer so that what its last input caused is handled.
void RunScript(const std::function<void()>& script);

// Input as a user gives it, to whichever window is under the pointer or has the focus.
void MoveMouse(POINT ptScreen);
void ClickAt(POINT ptScreen);
void PressKey(WORD vk);
void TypeText(LPCWSTR pszText);

// Polls until condition holds (from the script's thread); false after timeoutMs.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 3000);

// The centre of a client rectangle of a window, in screen coordinates.
POINT ScreenCentre(HWND hwnd, const RECT& rcClient);

// One message as it arrived.
struct PickMessage {
  UINT nMessage;
  COLORREF crColor;
  LPARAM lParam;
  bool operator==(const PickMessage& o) const {
    return nMessage == o.nMessage && crColor == o.crColor && lParam == o.lParam;
  }
};

// Messages received, readable from the script's thread while the pumping thread adds to it.
class PickLog {
 public:
  void Add(UINT nMessage, WPARAM wParam, LPARAM lParam);
  std::vector<PickMessage> Messages() const;
  size_t Size() const;
  void Clear();
  // Waits until at least n messages have arrived.
  bool WaitForSize(size_t n, DWORD timeoutMs = 3000) const;

 private:
  mutable std::mutex m_mutex;
  std::vector<PickMessage> m_messages;
};

// A message's name, for test output.
const char* PickMessageName(UINT nMessage);

#include <ostream>
inline void PrintTo(const PickMessage& m, std::ostream* os) {
  *os << PickMessageName(m.nMessage) << " 0x" << std::hex << m.crColor << std::dec << " id " << m.lParam;
}
