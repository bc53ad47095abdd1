// What the tests of the font list and the history combo share: a watch over heap blocks of one
// size (to see the controls free what they allocated), a top-level window to put controls in, and
// a combo box's entries read back.
#pragma once

#include <vector>

#include "afx/windows/controls.h"
#include "afx/windows/wnd.h"

// The texts of a combo box's entries, in their order.
std::vector<CString> ComboEntries(CComboBox& combo);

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
