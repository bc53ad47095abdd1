// CWnd on real windows: owner drawing, colours and commands, through map entries and virtuals.
#include "afx/windows/tests/wnd_test_support.h"

namespace {

const COLORREF kChildInk = RGB(200, 30, 60);
const COLORREF kParentInk = RGB(30, 160, 60);

// A parent that draws, measures and colours whatever its controls leave to it.
class COwnerParent : public CTestParent {
 public:
  CBrush m_brush{kParentInk};

 protected:
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT dis) {
    ::Log("parent draw " + std::to_string(nIDCtl));
    ::FillRect(dis->hDC, &dis->rcItem, m_brush);
  }
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT mis) {
    ::Log("parent measure " + std::to_string(nIDCtl));
    mis->itemHeight = 31;
  }
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    ::Log("parent colour " + std::to_string(nCtlColor) + (pWnd && pWnd->GetDlgCtrlID() == kButtonId ? " of the control" : ""));
    pDC->SetBkColor(kParentInk);
    return m_brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerParent, CTestParent)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// Owner drawing through the virtuals, with no map entry: an owner-draw button, a combo box
// with items of their own heights.
class CVirtualOwnerDraw : public CWnd {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ::Log("child draw " + std::to_string(dis->CtlType));
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, kChildInk);
  }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ::Log("child measure " + std::to_string(mis->CtlType));
    mis->itemHeight = 23;
  }
};

// The same through the reflected entries.
class CReflectedOwnerDraw : public CWnd {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ::Log("child draw by entry");
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, kChildInk);
  }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ::Log("child measure by entry");
    mis->itemHeight = 23;
  }

 protected:
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    ::Log("child colour " + std::to_string(nCtlColor));
    pDC->SetBkColor(kChildInk);
    return m_brush;
  }
  CBrush m_brush{kChildInk};
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectedOwnerDraw, CWnd)
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_MEASUREITEM_REFLECT()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A control that looks at each request and leaves it to its parent. Its virtuals would draw:
// a declining entry must not fall through to them.
class CDecliningOwnerDraw : public CVirtualOwnerDraw {
 protected:
  BOOL OnDrawItemEx(LPDRAWITEMSTRUCT) {
    ::Log("child declines draw");
    return FALSE;
  }
  BOOL OnMeasureItemEx(LPMEASUREITEMSTRUCT) {
    ::Log("child declines measure");
    return FALSE;
  }
  HBRUSH CtlColor(CDC*, UINT) {
    ::Log("child declines colour");
    return nullptr;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDecliningOwnerDraw, CVirtualOwnerDraw)
  ON_WM_DRAWITEM_REFLECT_EX(&CDecliningOwnerDraw::OnDrawItemEx)
  ON_WM_MEASUREITEM_REFLECT_EX(&CDecliningOwnerDraw::OnMeasureItemEx)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

enum ControlKind { kUnbound, kPlainWnd, kVirtuals, kEntries, kDeclining };

// Binds a control of the given kind to hWnd for the life of the object.
class BoundControl {
 public:
  BoundControl(ControlKind kind, HWND hWnd) {
    switch (kind) {
      case kUnbound: break;
      case kPlainWnd: m_pWnd.reset(new CWnd); break;
      case kVirtuals: m_pWnd.reset(new CVirtualOwnerDraw); break;
      case kEntries: m_pWnd.reset(new CReflectedOwnerDraw); break;
      case kDeclining: m_pWnd.reset(new CDecliningOwnerDraw); break;
    }
    if (m_pWnd) m_bBound = m_pWnd->SubclassWindow(hWnd);
  }
  bool Bound(ControlKind kind) const { return kind == kUnbound || m_bBound; }

 private:
  std::unique_ptr<CWnd> m_pWnd;
  bool m_bBound = false;
};

struct OwnerCase {
  ControlKind kind;
  std::vector<std::string> logged;
  COLORREF ink;  // for drawing and colours; measuring: 23 for the child, 31 for the parent
};

// The entries of the log that mention a word (a button asks for its colours as well as its drawing).
std::vector<std::string> LogOf(const std::string& word) {
  std::vector<std::string> found;
  std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(found),
               [&](const std::string& s) { return s.find(word) != std::string::npos; });
  return found;
}

std::string CaseName(ControlKind kind) {
  const char* names[] = {"unbound", "plain", "virtuals", "entries", "declining"};
  return names[kind];
}

TEST_F(WndTest, AnOwnerDrawButtonDrawsItselfUnlessItLeavesItToItsParent) {
  const OwnerCase cases[] = {
      {kUnbound, {"parent draw 101"}, kParentInk},
      {kPlainWnd, {"parent draw 101"}, kParentInk},
      {kVirtuals, {"child draw 4"}, kChildInk},  // ODT_BUTTON
      {kEntries, {"child draw by entry"}, kChildInk},
      {kDeclining, {"child declines draw", "parent draw 101"}, kParentInk},
  };
  for (const OwnerCase& c : cases) {
    COwnerParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND button = CreateButton(parent.m_hWnd, BS_OWNERDRAW);
    BoundControl control(c.kind, button);
    ASSERT_TRUE(control.Bound(c.kind));
    PumpPending();
    g_log.clear();
    ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // the button's own WM_DRAWITEM
    EXPECT_EQ(c.logged, LogOf("draw")) << CaseName(c.kind);
    Pixels shot = CaptureClient(parent.m_hWnd);
    SaveScreenshot(shot, StringFromUtf8("owner_draw_" + CaseName(c.kind)));
    EXPECT_EQ(c.ink, shot.At(50, 22)) << CaseName(c.kind) << ": the middle of the button";
  }
}

TEST_F(WndTest, AnOwnerDrawComboMeasuresItsItemsUnlessItLeavesThatToItsParent) {
  const OwnerCase cases[] = {
      {kPlainWnd, {"parent measure 101"}, 31},
      {kVirtuals, {"child measure 3"}, 23},  // ODT_COMBOBOX
      {kEntries, {"child measure by entry"}, 23},
      {kDeclining, {"child declines measure", "parent measure 101"}, 31},
  };
  for (const OwnerCase& c : cases) {
    COwnerParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND combo = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                                   10, 10, 120, 200, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), nullptr, nullptr);
    ASSERT_NE(nullptr, combo);
    BoundControl control(c.kind, combo);
    ASSERT_TRUE(control.Bound(c.kind));
    g_log.clear();
    // A variable-height combo box asks for the height of each item as it is added.
    ASSERT_EQ(0, ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"first")));
    EXPECT_EQ(c.logged, Log()) << CaseName(c.kind);
    EXPECT_EQ(static_cast<LRESULT>(c.ink), ::SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0)) << CaseName(c.kind);
  }
}

TEST_F(WndTest, AStaticControlTakesItsColoursFromItselfOrItsParent) {
  const OwnerCase cases[] = {
      {kPlainWnd, {"parent colour 6 of the control"}, kParentInk},  // CTLCOLOR_STATIC
      {kEntries, {"child colour 6"}, kChildInk},
      {kDeclining, {"child declines colour", "parent colour 6 of the control"}, kParentInk},
  };
  for (const OwnerCase& c : cases) {
    COwnerParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND label = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), nullptr, nullptr);
    BoundControl control(c.kind, label);
    ASSERT_TRUE(control.Bound(c.kind));
    PumpPending();
    g_log.clear();
    ::RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The control asks once for each painting; the first is this one.
    std::vector<std::string> logged = LogOf("colour");
    logged.resize(std::min(logged.size(), c.logged.size()));
    EXPECT_EQ(c.logged, logged) << CaseName(c.kind);
    Pixels shot = CaptureClient(parent.m_hWnd);
    SaveScreenshot(shot, StringFromUtf8("ctlcolor_" + CaseName(c.kind)));
    EXPECT_EQ(c.ink, shot.At(50, 22)) << CaseName(c.kind);
  }
}

TEST_F(WndTest, OnCommandServesMenusAndAcceleratorsButNotAControlsCodeOne) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  HWND button = CreateButton(parent.m_hWnd);
  struct Case {
    WORD code;
    HWND control;
    std::vector<std::string> logged;
  } cases[] = {
      {0, nullptr, {"parent command"}},  // a menu item
      {1, nullptr, {"parent command"}},  // an accelerator
      {1, button, {}},                   // a control's notification 1 (a combo's selection change)
      {2, nullptr, {}},
  };
  for (const Case& c : cases) {
    g_log.clear();
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kMenuId, c.code), reinterpret_cast<LPARAM>(c.control));
    EXPECT_EQ(c.logged, Log()) << "code " << c.code;
  }
}

TEST_F(WndTest, AnAcceleratorKeyReachesTheCommandsEntry) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  ACCEL accel = {FVIRTKEY, VK_F5, kMenuId};
  HACCEL hAccel = ::CreateAcceleratorTableW(&accel, 1);
  ASSERT_NE(nullptr, hAccel);
  ::SetForegroundWindow(parent.m_hWnd);
  parent.SetFocus();
  PumpPending();
  g_log.clear();
  bool translated = false;
  {
    // The user's key press, while this thread runs the loop that translates accelerators.
    UserSession user([] {
      Settle(100);
      PressKey(VK_F5);
    });
    for (DWORD start = ::GetTickCount(); Log().empty() && ::GetTickCount() - start < 3000;) {
      MSG msg;
      if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::Sleep(10);
        continue;
      }
      if (::TranslateAcceleratorW(parent.m_hWnd, hAccel, &msg)) {
        translated = true;
        continue;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  ::DestroyAcceleratorTable(hAccel);
  EXPECT_TRUE(translated);
  EXPECT_EQ(std::vector<std::string>{"parent command"}, Log());
}

TEST_F(WndTest, AComboMadeByCreateMeasuresItsItemsFromInsideItsCreation) {
  COwnerParent parent;
  ASSERT_TRUE(parent.CreateTop());
  CVirtualOwnerDraw combo;
  g_log.clear();
  // A fixed-height owner-draw combo box asks for its heights while it is being created.
  ASSERT_TRUE(combo.Create(L"COMBOBOX", L"", WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 130, 200), &parent, kButtonId));
  std::vector<std::string> measured = LogOf("measure");
  ASSERT_FALSE(measured.empty());
  EXPECT_EQ(std::vector<std::string>(measured.size(), "child measure 3"), measured);
  EXPECT_EQ(&combo, CWnd::FromHandlePermanent(combo.m_hWnd));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(combo.m_hWnd, GWLP_WNDPROC)) << "subclassed after all";
  EXPECT_EQ(23, combo.SendMessage(CB_GETITEMHEIGHT, 0, 0));
}

}  // namespace
