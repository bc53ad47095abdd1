// The paint watch of the property sheet's benchmark on real windows of another thread: a paint
// that begins just after the thread's answer (as the sheet's tab control paints its themed pane) is
// waited for to its end, and so is a paint it leaves to a child; a window with nothing to paint is
// painted at the first look.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editor/bench/paint_watch.h"

namespace {

double NowMs() {
  LARGE_INTEGER f, t;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// A window on a thread of its own whose paint takes a set time after BeginPaint, as a slow
// control's does; armed, it makes itself invalid when it answers the next sent WM_NULL, so that
// its thread begins a paint just after the answer. Its paint may leave its child invalid.
class SlowPainter {
 public:
  SlowPainter(DWORD paintMs, bool leavesChild) : m_paintMs(paintMs), m_leavesChild(leavesChild) {
    m_begun = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this, ready] { Run(ready); });
    ::WaitForSingleObject(ready, 10000);
    ::CloseHandle(ready);
  }
  ~SlowPainter() {
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    m_thread.join();
    ::CloseHandle(m_begun);
    ::CloseHandle(m_done);
  }

  HWND Window() const { return m_hWnd; }
  void Arm() { m_armed = true; }
  bool Armed() const { return m_armed; }
  // Set once a paint has begun after the window was armed.
  HANDLE Begun() const { return m_begun; }
  // Set once the slow paints the answer led to are over (the child's too, where it has one).
  HANDLE Done() const { return m_done; }
  // When the last paint of the window or its child ended.
  double LastPaintEnd() const { return m_lastPaintEnd; }

 private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SlowPainter*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
      self = static_cast<SlowPainter*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    switch (message) {
      case WM_NULL:
        if (self->m_armed && hWnd == self->m_hWnd) {
          self->m_armed = false;
          self->m_afterAnswer = true;
          ::InvalidateRect(hWnd, nullptr, FALSE);
        }
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        ::BeginPaint(hWnd, &ps);
        const bool slow = self->m_afterAnswer;
        if (slow && hWnd == self->m_hWnd) ::SetEvent(self->m_begun);
        if (slow) ::Sleep(self->m_paintMs);  // the slow paint itself, not a wait of the test
        if (slow && hWnd == self->m_hWnd && self->m_leavesChild) {
          ::InvalidateRect(self->m_hChild, nullptr, FALSE);
        } else if (slow) {
          self->m_afterAnswer = false;
        }
        self->m_lastPaintEnd = NowMs();
        ::EndPaint(hWnd, &ps);
        if (slow && !self->m_afterAnswer) ::SetEvent(self->m_done);
        return 0;
      }
      case WM_DESTROY:
        if (hWnd == self->m_hWnd) ::PostQuitMessage(0);
        return 0;
      default:
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
  }

  void Run(HANDLE ready) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &WndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LvSlowPainter";
    ::RegisterClassW(&wc);
    m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"Slow painter", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                               nullptr, nullptr, wc.hInstance, this);
    m_hChild = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, m_hWnd, nullptr,
                                 wc.hInstance, this);
    ::UpdateWindow(m_hWnd);  // the first paints, before the test looks
    ::UpdateWindow(m_hChild);
    ::SetEvent(ready);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

  const DWORD m_paintMs;
  const bool m_leavesChild;
  std::atomic<bool> m_armed{false};
  bool m_afterAnswer = false;  // the painter's thread only
  std::atomic<double> m_lastPaintEnd{0};
  HANDLE m_begun = nullptr;
  HANDLE m_done = nullptr;
  HWND m_hWnd = nullptr;
  HWND m_hChild = nullptr;
  std::thread m_thread;
};

// The system's answers, except that after the answer the painter was armed for, the watch looks
// only once the painter's thread has begun the paint that answer left it: the moment a look at
// the update regions alone takes for the end.
class ProbeAtPaintStart : public PaintProbe {
 public:
  explicit ProbeAtPaintStart(SlowPainter& painter) : m_painter(painter) {}
  void WaitForAnswer(HWND hWnd) override {
    const bool armed = m_painter.Armed();
    m_system.WaitForAnswer(hWnd);
    if (armed) ::WaitForSingleObject(m_painter.Begun(), 10000);
  }
  bool Pending(HWND hWnd) override { return m_system.Pending(hWnd); }

 private:
  SlowPainter& m_painter;
  WindowPaintProbe m_system;
};

TEST(PaintWatch, WaitsForThePaintsItsLookCouldMiss) {
  struct Case {
    const char* name;
    bool armed;
    bool leavesChild;
  };
  const Case cases[] = {
      {"a paint begun just after the answer", true, false},
      {"a paint that leaves its child to paint", true, true},
      {"nothing to paint", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlowPainter painter(300, c.leavesChild);
    ASSERT_NE(nullptr, painter.Window());
    if (c.armed) painter.Arm();
    ProbeAtPaintStart probe(painter);
    // As the benchmark watches: a first answer, then looks until nothing is left.
    probe.WaitForAnswer(painter.Window());
    int looks = 1;
    while (!NothingLeftToPaint(probe, painter.Window()) && looks < 10000) {
      ++looks;
      ::Sleep(1);
    }
    const double painted = NowMs();
    if (c.armed) {
      ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(painter.Done(), 10000)) << "the painter never finished";
      EXPECT_GE(painted, painter.LastPaintEnd()) << "the watch called the window painted while it was painting";
    } else {
      EXPECT_EQ(1, looks) << "a window with nothing to paint is painted at the first look";
    }
  }
}

}  // namespace
