// The driver of real input (user_input.h) against what makes tests of real windows fail now and
// then under Wine: windows ready later than any fixed pause would allow (one whose thread is busy
// when it shows, one whose painting takes its time, one that comes to the front late, one whose
// thread never paints), and a key with a modifier while pointer events are still on their way.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

const COLORREF kInk = RGB(200, 30, 60);
const int kWidth = 120, kHeight = 80;
// Longer than the pauses these waits stand in for (150 to 500 ms).
const DWORD kLateMs = 800;
// How long a painting of the painter's takes.
std::atomic<DWORD> g_paintingMs(0);

// Paints its client area kInk, taking g_paintingMs between BeginPaint and the ink.
LRESULT CALLBACK Painter(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) return 1;
  if (msg != WM_PAINT) return ::DefWindowProcW(hWnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hWnd, &ps);
  ::Sleep(g_paintingMs);
  HBRUSH ink = ::CreateSolidBrush(kInk);
  RECT r = {0, 0, kWidth, kHeight};
  ::FillRect(dc, &r, ink);
  ::DeleteObject(ink);
  ::EndPaint(hWnd, &ps);
  return 0;
}

// A top-level painter of the calling thread, shown and active unless style says otherwise.
HWND MakePainter(DWORD style = WS_POPUP | WS_VISIBLE) {
  static const ATOM kClass = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Painter;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LvPainter";
    return ::RegisterClassW(&wc);
  }();
  if (!kClass) return nullptr;
  return ::CreateWindowExW(0, L"LvPainter", L"Painter", style, 100, 100, kWidth, kHeight, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

int InkedPixels(HWND hWnd) { return CaptureClient(hWnd).Count(RECT{0, 0, kWidth, kHeight}, kInk); }

// A painter on a thread of its own, which does first what it is given, then pumps until the
// painter goes.
class PainterThread {
 public:
  explicit PainterThread(DWORD busyFirstMs)
      : m_thread([this, busyFirstMs] {
          HWND made = MakePainter();
          m_hWnd = made;
          ::Sleep(busyFirstMs);
          while (::WaitForSingleObject(m_done, 0) == WAIT_TIMEOUT) {
            PumpPending();
            ::MsgWaitForMultipleObjects(1, &m_done, FALSE, 10, QS_ALLINPUT);
          }
          ::DestroyWindow(made);
        }) {
    WaitUntil([&] { return m_hWnd.load() != nullptr; });
  }
  ~PainterThread() {
    ::SetEvent(m_done);
    m_thread.join();
    ::CloseHandle(m_done);
  }
  HWND Window() const { return m_hWnd; }

 private:
  HANDLE m_done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<HWND> m_hWnd{nullptr};
  std::thread m_thread;
};

TEST(Waits, ANewWindowIsTakenOnceItsBusyThreadHasPaintedIt) {
  g_paintingMs = 0;
  PainterThread painter(kLateMs);
  ASSERT_NE(nullptr, painter.Window());
  HWND found = WaitForNewWindow(L"LvPainter", nullptr);
  EXPECT_EQ(painter.Window(), found);
  EXPECT_EQ(kWidth * kHeight, InkedPixels(painter.Window())) << "the window was taken before it was painted";
}

TEST(Waits, PaintedLastsUntilAPaintingBegunIsDone) {
  g_paintingMs = kLateMs;
  PainterThread painter(0);
  ASSERT_TRUE(WaitForPainted(painter.Window()));
  // Painted over in another colour, so that only the next painting brings the ink back.
  ::RedrawWindow(painter.Window(), nullptr, nullptr, RDW_INVALIDATE);
  HDC dc = ::GetDC(painter.Window());
  RECT r = {0, 0, kWidth, kHeight};
  ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::ReleaseDC(painter.Window(), dc);
  EXPECT_TRUE(WaitForPainted(painter.Window()));
  EXPECT_EQ(kWidth * kHeight, InkedPixels(painter.Window())) << "the wait ended before the painting did";
}

TEST(Waits, ADialogTakesKeysOnceItIsTheForegroundWindowWithTheFocus) {
  g_paintingMs = 0;
  std::atomic<HWND> hWnd(nullptr);
  HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Shown behind another window of its thread, and made the foreground window only later.
  std::thread owner([&] {
    HWND before = MakePainter();
    HWND made = MakePainter(WS_POPUP);
    ::ShowWindow(made, SW_SHOWNOACTIVATE);
    hWnd = made;
    const DWORD activateAt = ::GetTickCount() + kLateMs;
    bool active = false;
    while (::WaitForSingleObject(done, 0) == WAIT_TIMEOUT) {
      if (!active && static_cast<LONG>(::GetTickCount() - activateAt) >= 0) {
        ::SetForegroundWindow(made);
        ::SetFocus(made);
        active = true;
      }
      PumpPending();
      ::MsgWaitForMultipleObjects(1, &done, FALSE, 10, QS_ALLINPUT);
    }
    ::DestroyWindow(made);
    ::DestroyWindow(before);
  });
  ASSERT_TRUE(WaitUntil([&] { return hWnd.load() != nullptr; }));
  EXPECT_TRUE(WaitForDialogReady(hWnd));
  EXPECT_EQ(hWnd.load(), ::GetForegroundWindow()) << "keys would go to another window";
  EXPECT_EQ(hWnd.load(), FocusOfThreadOf(hWnd));
  ::SetEvent(done);
  owner.join();
  ::CloseHandle(done);
}

TEST(Waits, PaintedIsFalseWhenTheWindowsThreadNeverPaints) {
  g_paintingMs = 0;
  std::atomic<HWND> hWnd(nullptr);
  HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The window's thread makes and paints it, then waits without taking a message until released.
  std::thread owner([&] {
    HWND made = MakePainter();
    PumpPending();
    hWnd = made;
    ::WaitForSingleObject(release, INFINITE);
    ::DestroyWindow(made);
  });
  ASSERT_TRUE(WaitUntil([&] { return hWnd.load() != nullptr; }));
  ::InvalidateRect(hWnd, nullptr, FALSE);
  EXPECT_FALSE(WaitForPainted(hWnd, 300));
  ::SetEvent(release);
  owner.join();
  ::CloseHandle(release);
}

// Counts the K keys it is given, with Ctrl held and without.
std::atomic<int> g_kWithCtrl(0), g_kAlone(0);
LRESULT CALLBACK KeyCounter(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_KEYDOWN || wParam != 'K') return ::DefWindowProcW(hWnd, msg, wParam, lParam);
  ++(::GetKeyState(VK_CONTROL) < 0 ? g_kWithCtrl : g_kAlone);
  return 0;
}

// A move of the pointer, sent without waiting for it to land.
void SendPointerTo(int x, int y) {
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((x * 65535LL + w / 2) / (w - 1));
  in.mi.dy = static_cast<LONG>((y * 65535LL + h / 2) / (h - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof in);
}

TEST(Keys, AKeyWithAModifierComesWithItWhilePointerEventsAreOnTheirWay) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = KeyCounter;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"LvKeyCounter";
  ::RegisterClassW(&wc);
  HWND hWnd = ::CreateWindowExW(0, L"LvKeyCounter", L"Keys", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                nullptr, wc.hInstance, nullptr);
  ASSERT_NE(nullptr, hWnd);
  ::SetForegroundWindow(hWnd);
  ::SetFocus(hWnd);
  const int kPresses = 40;
  int arrived = 0;
  RunScript([&] {
    // Measured: with the events of Ctrl+K sent one by one, a move on its way between them took
    // Ctrl from about half of them; in one call, from one in 40 to 200 on a busy machine, which
    // the attempts of ActUntil make up for.
    for (int i = 0; i < kPresses; ++i) {
      const int before = g_kWithCtrl;
      const bool done = ActUntil(
          [&] {
            for (int j = 0; j < 5; ++j) SendPointerTo(150 + (i * 7 + j * 13) % 200, 150 + (i * 3 + j * 5) % 100);
            PressKeyWith(VK_CONTROL, 'K');
          },
          [&] { return g_kWithCtrl > before; }, 3, 1000);
      if (done) ++arrived;
    }
  });
  EXPECT_EQ(kPresses, arrived) << "Ctrl+K presses that never came with Ctrl; without it: " << g_kAlone.load();
  ::DestroyWindow(hWnd);
}

}  // namespace
