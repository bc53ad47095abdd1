// The main message loop on real windows: the temporary wrappers freed when the queue is idle.
#include "afx/windows/tests/wnd_test_support.h"

namespace {

const UINT kRepaint = WM_APP + 20;
const UINT kNestedLoop = WM_APP + 21;

// A design view that makes temporary wrappers in each paint, as an object painting into the
// host's context does: the context, and the brush its selection gives back, new in each paint.
class CDesignView : public CWnd {
 public:
  std::atomic<int> m_nPaints{0};
  size_t m_nMostWrappers = 0;

 protected:
  void OnPaint() {
    CPaintDC paint(this);
    CDC* pDC = CDC::FromHandle(paint.m_hDC);
    CBrush brush(RGB(0, 120, m_nPaints.load() % 256));
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->Rectangle(2, 2, 30, 30);
    pDC->SelectObject(pOld);
    GetParent();
    ++m_nPaints;
    m_nMostWrappers = std::max(m_nMostWrappers, AfxGetTempMapCount());
  }
  LRESULT OnRepaint(WPARAM, LPARAM) {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return m_nPaints;
  }
  LRESULT OnNestedLoop(WPARAM, LPARAM) {
    CWnd::FromHandle(::GetDesktopWindow());
    ::PostQuitMessage(9);
    int code = AfxRunMessageLoop();
    ::Log("nested loop ended with " + std::to_string(code) +
          (AfxGetTempMapCount() > 0 ? ", wrappers kept" : ", wrappers freed"));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDesignView, CWnd)
  ON_WM_PAINT()
  ON_MESSAGE(kRepaint, &CDesignView::OnRepaint)
  ON_MESSAGE(kNestedLoop, &CDesignView::OnNestedLoop)
END_MESSAGE_MAP()

TEST_F(WndTest, TheMainLoopFreesEachPaintsWrappersWhenTheQueueIsIdle) {
  CDesignView view;
  ASSERT_TRUE(view.CreateEx(0, OurClass(), L"design view", WS_POPUP | WS_VISIBLE, 20, 20, 60, 60, nullptr, nullptr));
  const int kPaints = 1000;
  HWND hView = view.m_hWnd;
  // The repaints are asked for through the queue, as the host's own repaints come, one at a
  // time with a pause after each (the queue's idle moment), then the view is closed. A message
  // sent from another thread would not do: the loop handles those inside its wait, without an
  // idle moment between them, as the host application's loop does.
  CDesignView* pView = &view;
  std::thread driver([hView, pView] {
    for (int i = 0; i < kPaints; ++i) {
      ::PostMessageW(hView, kRepaint, 0, 0);
      for (int waited = 0; pView->m_nPaints.load() <= i && waited < 5000; ++waited) ::Sleep(1);
      ::Sleep(2);
    }
    ::PostMessageW(hView, WM_CLOSE, 0, 0);
  });
  int code = AfxRunMessageLoop(hView);
  driver.join();
  EXPECT_EQ(0, code) << "the loop ends with its main window";
  EXPECT_FALSE(::IsWindow(hView));
  EXPECT_GE(view.m_nPaints, kPaints);
  // A paint makes three wrappers. The loop may find the next repaint already waiting now and
  // then, so a few paints' worth may meet; without the idle freeing they reach hundreds.
  EXPECT_LE(view.m_nMostWrappers, 30u) << "the wrappers do not grow with the paints";
  EXPECT_EQ(0u, AfxGetTempMapCount());
}

TEST_F(WndTest, TheMainLoopEndsAtQuitAndLeavesAHandlersWrappersToTheOuterLoop) {
  ::PostQuitMessage(4);
  EXPECT_EQ(4, AfxRunMessageLoop());

  CDesignView view;
  ASSERT_TRUE(view.CreateEx(0, OurClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  AfxDeleteTempMaps();
  g_log.clear();
  view.SendMessage(kNestedLoop);
  EXPECT_EQ(std::vector<std::string>{"nested loop ended with 9, wrappers kept"}, Log());
}

}  // namespace
