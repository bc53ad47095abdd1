// The paint watch on real windows of another thread: a paint that begins just after the thread's
// answer (as a property sheet's tab control paints its themed pane) is waited for to its end, and
// so is a paint it leaves to a child; a window with nothing to paint is painted at the first
// look; and a screenshot shows what a slow paint drew last.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/ui/paint_watch.h"
#include "tests/ui/window_test.h"

namespace {

// How a SlowPainter's paints go.
struct PaintPlan {
  DWORD paintMs = 300;       // how long a slow paint takes after BeginPaint
  bool everyPaint = false;   // every paint slow, not only the one after an armed answer
  bool leavesChild = false;  // the slow paint leaves the child window invalid
};

// A window on a thread of its own whose paint takes a set time after BeginPaint, as a slow
// control's does, and fills its client area with the colour of its paint's number at the end.
// Armed, it makes itself invalid when it answers the next sent WM_NULL, so that its thread begins
// a paint just after the answer.
class SlowPainter {
 public:
  explicit SlowPainter(const PaintPlan& plan) : m_plan(plan) {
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

  static COLORREF ColourOfPaint(int n) { return n % 2 ? RGB(0, 0, 255) : RGB(0, 160, 0); }

  HWND Window() const { return m_hWnd; }
  void Arm() { m_armed = true; }
  bool Armed() const { return m_armed; }
  // Set once a paint has begun after the window was armed.
  HANDLE Begun() const { return m_begun; }
  // Set once the slow paints the armed answer led to are over (the child's too, where it has one).
  HANDLE Done() const { return m_done; }
  // Whether a paint of the window or its child is under way.
  bool Painting() const { return m_painting > 0; }
  // When the last paint of the window or its child ended, and the number of the window's last.
  double LastPaintEnd() const { return m_lastPaintEnd; }
  int Paints() const { return m_paints; }
  // The colour at `at` of the window's client area after the last paint begun before `before`
  // (milliseconds) whose update region held it. A paint draws only where its update region is:
  // one the X server's exposure of a part of the window led to leaves the rest as it was.
  COLORREF ColourBegunBefore(double before, POINT at) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    COLORREF colour = CLR_INVALID;
    for (const TopPaint& p : m_topPaints) {
      if (p.begin < before && ::PtInRect(&p.region, at)) colour = ColourOfPaint(p.number);
    }
    return colour;
  }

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
      case WM_ERASEBKGND:
        return 1;  // the paint fills the whole client area
      case WM_PAINT:
        self->Paint(hWnd);
        return 0;
      case WM_DESTROY:
        if (hWnd == self->m_hWnd) ::PostQuitMessage(0);
        return 0;
      default:
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
  }

  void Paint(HWND hWnd) {
    PAINTSTRUCT ps;
    ++m_painting;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    const double begin = NowMs();
    const bool top = hWnd == m_hWnd;
    const bool slow = m_afterAnswer || (m_plan.everyPaint && m_ready);
    if (slow && top) ::SetEvent(m_begun);
    if (slow) ::Sleep(m_plan.paintMs);  // the slow paint itself, not a wait of the test
    const int number = top ? m_paints + 1 : m_paints.load();
    RECT client;
    ::GetClientRect(hWnd, &client);
    HBRUSH brush = ::CreateSolidBrush(ColourOfPaint(number));
    ::FillRect(hdc, &client, brush);
    ::DeleteObject(brush);
    if (top) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_topPaints.push_back({begin, ps.rcPaint, number});
      m_paints = number;
    }
    if (m_afterAnswer && top && m_plan.leavesChild) {
      ::InvalidateRect(m_hChild, nullptr, FALSE);
    } else if (m_afterAnswer) {
      m_afterAnswer = false;
    }
    m_lastPaintEnd = NowMs();
    ::EndPaint(hWnd, &ps);
    --m_painting;
    if (slow && !m_afterAnswer) ::SetEvent(m_done);
  }

  void Run(HANDLE ready) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &WndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LvSlowPainter";
    ::RegisterClassW(&wc);  // a second painter finds the class there
    m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"Slow painter", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                               nullptr, wc.hInstance, this);
    m_hChild = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 200, 120, 80, 60, m_hWnd, nullptr,
                                 wc.hInstance, this);
    ::UpdateWindow(m_hWnd);  // the first paints, quick, before the test looks
    ::UpdateWindow(m_hChild);
    m_ready = true;
    ::SetEvent(ready);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }

  struct TopPaint {
    double begin;  // when BeginPaint returned
    RECT region;   // the bounds of what it painted
    int number;
  };

  const PaintPlan m_plan;
  std::atomic<bool> m_armed{false};
  bool m_afterAnswer = false;  // the painter's thread only
  bool m_ready = false;        // the painter's thread only
  std::atomic<int> m_paints{0};
  std::atomic<double> m_lastPaintEnd{0};
  std::atomic<int> m_painting{0};
  mutable std::mutex m_mutex;
  std::vector<TopPaint> m_topPaints;  // under m_mutex
  HANDLE m_begun = nullptr;
  HANDLE m_done = nullptr;
  HWND m_hWnd = nullptr;
  HWND m_hChild = nullptr;
  std::thread m_thread;
};

// The system's answers, except that after the answer the painter was armed for, the watch looks
// only once the painter's thread has begun the paint that answer left it: the moment a look at
// the update regions alone takes for the end. Counts the looks.
class ProbeAtPaintStart : public PaintProbe {
 public:
  explicit ProbeAtPaintStart(SlowPainter& painter) : m_painter(painter) {}
  void WaitForAnswer(HWND hWnd) override {
    const bool armed = m_painter.Armed();
    m_system.WaitForAnswer(hWnd);
    if (armed) ::WaitForSingleObject(m_painter.Begun(), 10000);
  }
  bool Pending(HWND hWnd) override {
    ++m_looks;
    return m_system.Pending(hWnd);
  }
  int Looks() const { return m_looks; }

 private:
  SlowPainter& m_painter;
  WindowPaintProbe m_system;
  int m_looks = 0;
};

TEST(PaintWatch, WaitsForThePaintsALookCouldMiss) {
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
    PaintPlan plan;
    plan.leavesChild = c.leavesChild;
    SlowPainter painter(plan);
    ASSERT_NE(nullptr, painter.Window());
    if (c.armed) painter.Arm();
    ProbeAtPaintStart probe(painter);
    // As the benchmark watches a sheet: a first answer, then looks until nothing is left.
    probe.WaitForAnswer(painter.Window());
    ASSERT_TRUE(WaitUntilPainted(probe, painter.Window(), 10000));
    const double painted = NowMs();
    if (c.armed) {
      ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(painter.Done(), 10000)) << "the painter never finished";
      EXPECT_GE(painted, painter.LastPaintEnd()) << "the watch called the window painted while it was painting";
    } else {
      EXPECT_EQ(2, probe.Looks()) << "a window with nothing to paint is painted at the first look and answer";
    }
  }
}

// What Shoot saves: the window once painted, here after paints of 300 ms each. The X server may
// expose a part of the new window late, which is one more paint of that part, so the shot is
// held against every paint begun before it was taken, once they are over.
TEST(PaintWatch, AShotShowsWhatASlowPaintDrewLast) {
  PaintPlan plan;
  plan.everyPaint = true;
  SlowPainter painter(plan);
  ASSERT_NE(nullptr, painter.Window());
  const int before = painter.Paints();
  const Pixels shot = CaptureWhenPainted(painter.Window());
  const double taken = NowMs();
  ASSERT_FALSE(shot.IsEmpty());
  const DWORD start = ::GetTickCount();
  while (painter.Painting() && ::GetTickCount() - start < 10000) ::Sleep(1);
  ASSERT_FALSE(painter.Painting()) << "the painter never finished";
  EXPECT_LT(before, painter.Paints()) << "the shot asks for a paint";
  const POINT at = {20, 20};
  EXPECT_EQ(painter.ColourBegunBefore(taken, at), shot.At(at.x, at.y)) << "the shot was taken before a paint ended";
}

}  // namespace
