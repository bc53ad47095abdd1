// What the tests of the font list and the history combo share: real input sent from a second
// thread while this one pumps messages, a watch over heap blocks of one size (to see the
// controls free what they allocated), and a top-level window to put controls in.
#pragma once

#include <vector>

#include "afx/wnd.h"

// --- real input ---
// Sends the inputs from a second thread after a short pause, as the user's keyboard and mouse
// would, while this thread dispatches its messages; returns once they are all handled.
void SendFromAnotherThread(const std::vector<INPUT>& inputs);
// The key presses that type the text (KEYEVENTF_UNICODE).
std::vector<INPUT> TypingOf(LPCWSTR text);
// One press and release of a virtual key.
std::vector<INPUT> KeyPress(WORD vk);
// A left click at a point of the screen.
std::vector<INPUT> ClickAt(POINT screen);
// Gives a window the keyboard focus, its top-level window brought to the front first.
void FocusWindow(HWND hwnd);

// --- heap watch ---
// Records the live blocks of one size that operator new hands out while watching.
class HeapWatch {
 public:
  explicit HeapWatch(size_t blockSize);
  ~HeapWatch();
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;
  // Whether p is a block of the watched size, allocated while watching and not freed since.
  bool IsLive(const void* p) const;
  // The blocks allocated while watching and not freed yet.
  int LiveCount() const;
};

// --- a window for the controls ---
class CControlHost : public CWnd {
 public:
  // A visible top-level window of our own class at (x, y) of the given client size.
  BOOL CreateHost(int x, int y, int width, int height, LPCWSTR title);
  // A child of a system class with the given control id.
  HWND CreateChild(LPCWSTR className, DWORD style, const RECT& rect, UINT id, LPCWSTR text = L"");
};
