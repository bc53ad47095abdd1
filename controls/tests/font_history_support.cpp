// The heap watch and the host window of the combo tests.
#include "controls/tests/font_history_support.h"

#include <cstdlib>
#include <new>

// --- heap watch ---
// Every operator new of the test program goes through here; blocks of the watched size are
// remembered in a fixed table, so that watching allocates nothing itself.

namespace {
// Once 8192 watched blocks are live, Remember finds no free slot and drops further ones, so the
// counts are exact only below that number.
const int kSlots = 8192;
// One table serves the whole program, so only one HeapWatch can be in use at a time. The initial
// values are constants, so allocations made by static constructors already find size 0.
struct WatchState {
  size_t size = 0;  // 0: not watching
  const void* live[kSlots] = {};
} g_watch;

void Remember(void* p, size_t size) {
  if (!p || g_watch.size == 0 || size != g_watch.size) return;
  for (const void*& slot : g_watch.live)
    if (!slot) {
      slot = p;
      return;
    }
}

void Forget(void* p) {
  if (!p || g_watch.size == 0) return;
  for (const void*& slot : g_watch.live)
    if (slot == p) slot = nullptr;
}
}  // namespace

void* operator new(size_t size) {
  // malloc may return null for 0 bytes, which would look like a failure here, so one byte is
  // requested. Remember still gets the size the caller asked for.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  Remember(p, size);
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  // Before the free, while the address still belongs to this block and can't have been handed out
  // again.
  Forget(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

HeapWatch::HeapWatch(size_t blockSize) {
  // Clears whatever an earlier watch left in the table.
  g_watch = WatchState();
  g_watch.size = blockSize;
}

HeapWatch::~HeapWatch() { g_watch.size = 0; }

bool HeapWatch::IsLive(const void* p) const {
  // Free slots are null, so a null p would otherwise match one and count as live.
  if (!p) return false;
  for (const void* slot : g_watch.live)
    if (slot == p) return true;
  return false;
}

int HeapWatch::LiveCount() const {
  int n = 0;
  for (const void* slot : g_watch.live)
    if (slot) ++n;
  return n;
}

// --- a window for the controls ---

BOOL CControlHost::CreateHost(int x, int y, int width, int height, LPCWSTR title) {
  // Width and height are those of the client area. The adjustment moves all four edges outwards,
  // which is why the window size is taken as differences.
  RECT r = {0, 0, width, height};
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN;
  ::AdjustWindowRectEx(&r, style, FALSE, 0);
  // A window class accepts a system colour in place of a brush handle, given as its index plus
  // one.
  LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  return CreateEx(0, cls, title, style, x, y, r.right - r.left, r.bottom - r.top, nullptr, nullptr);
}

HWND CControlHost::CreateChild(LPCWSTR className, DWORD style, const RECT& rect, UINT id, LPCWSTR text) {
  HWND h = ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  if (h) ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return h;
}

std::vector<CString> ComboEntries(CComboBox& combo) {
  std::vector<CString> entries;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    entries.push_back(text);
  }
  return entries;
}
