// The colour picker's and palette's messages as the tests receive them: a thread-safe log that
// the pumping thread adds to while the input script's thread reads it.
#pragma once

#include <mutex>
#include <vector>

#include "afx/afx.h"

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
