// Pixels, screenshots, GDI counts and message pumping for the window tests.
#include "tests/ui/window_test.h"

#include <gtest/gtest.h>

#include "host/pictures/png_writer.h"
#include "tests/ui/paint_watch.h"

// Reads pixels out of GDI into Pixels values, which tests query by colour or save as PNG files,
// and supplies the message pump and GDI object count those tests rely on. Window and screen
// captures go through Copy, which blits into a temporary DIB section; MemoryCanvas keeps such a
// section for its lifetime and reads it directly. Pixels owns its data, so a capture stays valid
// after the window or canvas has gone. During static initialisation a test listener may also be
// registered, which sends a screen capture through the same saving path when a test fails.
Pixels::Pixels(int width, int height, std::vector<DWORD> rgb) : m_width(width), m_height(height), m_rgb(std::move(rgb)) {}

COLORREF Pixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
  DWORD v = m_rgb[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
  // The stored red and blue bytes trade places here: 0x00FF8000 becomes RGB(255, 128, 0), which is
  // the COLORREF 0x000080FF.
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Right and bottom are exclusive. Clipping comes from At: a point outside yields CLR_INVALID,
// which no RGB colour equals.
int Pixels::Count(const RECT& r, COLORREF c) const {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (At(x, y) == c) ++n;
  return n;
}

// An empty r excludes nothing, so the whole picture is then checked against c.
int Pixels::CountOutsideNot(const RECT& r, COLORREF c) const {
  int n = 0;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      if (!inside && At(x, y) != c) ++n;
    }
  return n;
}

int Pixels::ColumnsWith(const RECT& r, COLORREF c) const {
  int n = 0;
  for (int x = r.left; x < r.right; ++x) {
    // A strip one pixel wide lets Count do the search; r from 10 to 13 tests columns 10, 11 and
    // 12.
    RECT column = {x, r.top, x + 1, r.bottom};
    if (Count(column, c) > 0) ++n;
  }
  return n;
}

int Pixels::FirstColumnWith(const RECT& r, COLORREF c) const {
  for (int x = r.left; x < r.right; ++x) {
    RECT column = {x, r.top, x + 1, r.bottom};
    if (Count(column, c) > 0) return x;
  }
  return -1;
}

int Pixels::LastColumnWith(const RECT& r, COLORREF c) const {
  // Starts at right - 1 because the right edge is exclusive.
  for (int x = r.right - 1; x >= r.left; --x) {
    RECT column = {x, r.top, x + 1, r.bottom};
    if (Count(column, c) > 0) return x;
  }
  return -1;
}

namespace {

// A 32-bit top-down DIB section of the given size; its bits through *bits.
HBITMAP CreateTopDownBitmap(int width, int height, DWORD** bits) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // negative: the first row is the top one
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* p = nullptr;
  // The pixel memory belongs to the bitmap, so *bits is valid only until the bitmap is deleted.
  // Rows of 32-bit pixels need no padding, so width * height values lie contiguously.
  HBITMAP h = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  *bits = static_cast<DWORD*>(p);
  return h;
}

// Copies width x height pixels at (x, y) of a context.
Pixels Copy(HDC source, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return Pixels();
  DWORD* bits = nullptr;
  HBITMAP bitmap = CreateTopDownBitmap(width, height, &bits);
  if (!bitmap) return Pixels();
  HDC memory = ::CreateCompatibleDC(source);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  ::GdiFlush();
  // GDI may batch drawing, hence the flush before the bits are read. The copy must be made before
  // DeleteObject frees them, and the old bitmap goes back first because a selected bitmap cannot
  // be deleted.
  std::vector<DWORD> rgb(bits, bits + static_cast<size_t>(width) * static_cast<size_t>(height));
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::DeleteObject(bitmap);
  return Pixels(width, height, std::move(rgb));
}

CString ArtifactFolder() {
  WCHAR buf[MAX_PATH] = {};
  // The result is 0 when the variable is unset and at least MAX_PATH when the value does not fit;
  // both select the default folder.
  DWORD n = ::GetEnvironmentVariableW(L"LV_UI_ARTIFACTS", buf, MAX_PATH);
  CString folder = (n > 0 && n < MAX_PATH) ? CString(buf) : CString(L"ui-artifacts");
  // CTest hands the folder over in this system's form; the Windows form maps it through Z:.
  if (!folder.IsEmpty() && folder[0] == '/') folder = CString(L"Z:") + folder;
  folder.Replace('/', '\\');
  return folder;
}

// Creates each level in turn, since CreateDirectoryW makes only the last one. Z:\tmp\shots skips
// the bare drive, then makes Z:\tmp and Z:\tmp\shots. A level that already exists just fails,
// which is ignored.
void CreateFolders(const CString& folder) {
  for (int i = 0; i <= folder.GetLength(); ++i) {
    if (i == folder.GetLength() || folder[i] == '\\') {
      CString part = folder.Left(i);
      if (part.GetLength() > 2) ::CreateDirectoryW(part, nullptr);
    }
  }
}

}  // namespace

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
  m_hBitmap = CreateTopDownBitmap(width, height, &m_bits);
  m_hdc = ::CreateCompatibleDC(nullptr);
  // The context's original bitmap is kept so the destructor can put it back before deleting the
  // canvas's own.
  m_hOldBitmap = ::SelectObject(m_hdc, m_hBitmap);
  HBRUSH brush = ::CreateSolidBrush(fill);
  RECT all = {0, 0, width, height};
  ::FillRect(m_hdc, &all, brush);
  ::DeleteObject(brush);
}

MemoryCanvas::~MemoryCanvas() {
  ::SelectObject(m_hdc, m_hOldBitmap);
  ::DeleteDC(m_hdc);
  ::DeleteObject(m_hBitmap);
}

Pixels MemoryCanvas::Read() const {
  ::GdiFlush();
  if (!m_bits) return Pixels();
  return Pixels(m_width, m_height, std::vector<DWORD>(m_bits, m_bits + static_cast<size_t>(m_width) * static_cast<size_t>(m_height)));
}

Pixels CaptureClient(HWND hwnd) {
  RECT r;
  if (!::GetClientRect(hwnd, &r)) return Pixels();
  HDC dc = ::GetDC(hwnd);
  Pixels p = Copy(dc, 0, 0, r.right, r.bottom);
  ::ReleaseDC(hwnd, dc);
  return p;
}

Pixels CaptureWindow(HWND hwnd) {
  RECT r;
  if (!::GetWindowRect(hwnd, &r)) return Pixels();
  HDC dc = ::GetWindowDC(hwnd);
  // A window DC has its origin at the frame's top left corner, so the screen rectangle supplies
  // only the size.
  Pixels p = Copy(dc, 0, 0, r.right - r.left, r.bottom - r.top);
  ::ReleaseDC(hwnd, dc);
  return p;
}

Pixels CaptureScreen() {
  // The virtual screen's origin can be negative, for instance when a monitor stands left of the
  // primary one.
  int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  int w = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), h = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  HDC dc = ::GetDC(nullptr);
  Pixels p = Copy(dc, x, y, w, h);
  ::ReleaseDC(nullptr, dc);
  return p;
}

CString SaveScreenshot(const Pixels& pixels, LPCWSTR name) {
  std::vector<BYTE> png = EncodePng(pixels.Width(), pixels.Height(), pixels.Raw().data());
  if (png.empty()) return CString();
  CString folder = ArtifactFolder();
  CreateFolders(folder);
  CString path = folder + L"\\" + name + L".png";
  // An existing picture of the same name is overwritten.
  HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return CString();
  DWORD written = 0;
  BOOL ok = ::WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
  ::CloseHandle(file);
  return ok && written == png.size() ? path : CString();
}

Pixels CaptureWhenPainted(HWND hwnd) {
  // All of it painted again: at once on the window's own thread, by its loop on another.
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  WindowPaintProbe probe;
  WaitUntilPainted(probe, hwnd, 10000);
  return CaptureWindow(hwnd);
}

void Shoot(HWND hwnd, LPCWSTR name) { SaveScreenshot(CaptureWhenPainted(hwnd), name); }

int GdiObjectCount() {
  ::SetLastError(0);
  // The error was cleared beforehand so that a stale code cannot be mistaken for this call's; a
  // zero count alone does not select the table walk below.
  DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  if (n != 0 || ::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return static_cast<int>(n);
  // Wine keeps the process's GDI handle table where Windows does, at the PEB's
  // GdiSharedHandleTable (offset 0x94 in a 32-bit PEB): 0x10000 entries of 24 bytes, the
  // object type in byte 14, zero for a free entry.
  const BYTE* peb;
  __asm__ __volatile__("movl %%fs:0x30, %0" : "=r"(peb));  // the PEB's address in a 32-bit TEB
  const BYTE* table = *reinterpret_cast<const BYTE* const*>(peb + 0x94);
  // Callers see -1 when there is no table to count, as distinct from a count of zero.
  if (!table) return -1;
  int live = 0;
  for (int i = 0; i < 0x10000; ++i)
    if (table[i * 24 + 14] != 0) ++live;
  return live;
}

void PumpPending() {
  MSG msg;
  // The null window takes in all of this thread's messages. WM_QUIT is removed like the others and
  // does not end the loop.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void PumpMessages(DWORD milliseconds) {
  // The tick count wraps, so the loop tests a signed difference. With a start of 0xFFFFFFF0 and
  // 100 ms, end is 0x54; at tick 0xFFFFFFF8 the difference is still 92.
  DWORD end = ::GetTickCount() + milliseconds;
  do {
    // Runs at least once, even for 0 ms. The wait that follows wakes on new input or after 10 ms,
    // so the deadline is checked regularly.
    PumpPending();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<LONG>(end - ::GetTickCount()) > 0);
  // Handles what arrived during the last wait.
  PumpPending();
}

namespace {

// On a display, the first failure of each test saves the whole screen as <suite>.<test>-failure,
// while the test's windows are still there to be seen.
class ScreenOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { m_saved = false; }
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed() || m_saved) return;
    m_saved = true;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test when a failure is reported outside one, such as in suite set-up, so
    // there is no name to save under.
    if (!info) return;
    CString name = StringFromUtf8(std::string(info->test_suite_name()) + "." + info->name() + "-failure");
    SaveScreenshot(CaptureScreen(), name);
  }
  bool m_saved = false;
};

bool RegisterScreenOnFailure() {
  WCHAR value[8] = {};
  // Any non-empty value enables the listener; one too long for the buffer still returns a non-zero
  // size. The listener list takes ownership of the object appended.
  if (::GetEnvironmentVariableW(L"LV_UI_DISPLAY", value, 8) == 0) return false;
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenOnFailure);
  return true;
}

// Initialising this constant is what performs the registration, before main runs the tests.
const bool g_screenOnFailure = RegisterScreenOnFailure();

}  // namespace
