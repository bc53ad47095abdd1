// The log of the picker's messages.
#include "controls/tests/pick_log.h"

#include "controls/color_messages.h"
#include "tests/ui/user_input.h"

// Records messages in order of arrival behind one mutex, so one thread can add while another
// reads, counts or waits.
void PickLog::Add(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_messages.push_back({nMessage, static_cast<COLORREF>(wParam), lParam});
}

std::vector<PickMessage> PickLog::Messages() const {
  // The copy is made under the lock, so the caller can walk it while more messages arrive.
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
  // Size takes the lock anew for each check. Holding it across the wait would block Add, and the
  // count could never grow.
  return WaitUntil([&] { return Size() >= n; }, timeoutMs);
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
