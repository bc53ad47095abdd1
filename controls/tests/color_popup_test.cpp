// The palette popup on real windows, driven by real mouse and key input: its geometry at the
// screen's density, swatch pixels, the chosen cell, hovering with the repaint of only the two
// cells involved, tooltips, every arrow-key rule, the ends of a selection, the colour dialog of
// the custom box, and the popup's end with its object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/color_messages.h"
#include "controls/color_popup.h"
#include "controls/color_table.h"
#include "controls/tests/pick_log.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

#include <colordlg.h>  // the colour dialog's control IDs

namespace {

const COLORREF kHighlightBackground = RGB(252, 241, 194);
const COLORREF kHighlightFrame = RGB(242, 149, 54);
LPCWSTR const kDefaultText = L"transparent";
LPCWSTR const kCustomText = L"More Colors...";

// Stands for the picker: records what the popup reports.
class CRecordingOwner : public CWnd {
 public:
  PickLog m_log;

 protected:
  LRESULT OnPick(WPARAM w, LPARAM l) {
    m_log.Add(GetCurrentMessage()->message, w, l);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingOwner, CWnd)
  ON_MESSAGE(WM_COLORPICK_CHANGE, &CRecordingOwner::OnPick)
  ON_MESSAGE(WM_COLORPICK_ACCEPT, &CRecordingOwner::OnPick)
  ON_MESSAGE(WM_COLORPICK_CANCEL, &CRecordingOwner::OnPick)
END_MESSAGE_MAP()

PickMessage Change(COLORREF c) { return {WM_COLORPICK_CHANGE, c, 0}; }
PickMessage Accept(COLORREF c) { return {WM_COLORPICK_ACCEPT, c, 0}; }
PickMessage Cancel(COLORREF c) { return {WM_COLORPICK_CANCEL, c, 0}; }

COLORREF Sys(int index) { return ::GetSysColor(index); }

class ColorPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                                 L"owner", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 160, 22, nullptr, nullptr));
    ::SetForegroundWindow(m_owner.m_hWnd);
    PumpMessages(50);
  }
  void TearDown() override {
    if (::IsWindow(m_hPopup)) ::DestroyWindow(m_hPopup);
    PumpPending();
    AfxDeleteTempMaps();
  }

  // Opens a popup below the owner, as the picker does.
  CColorPopup* Open(COLORREF crInitial, LPCWSTR pszDefault = nullptr, LPCWSTR pszCustom = nullptr,
                    CPoint pt = CPoint(100, 122)) {
    // The pointer waits away from where the popup opens, which would otherwise hover a cell.
    ::SetCursorPos(1010, 10);
    PumpMessages(30);
    CColorPopup* pPopup = new CColorPopup(pt, crInitial, &m_owner, pszDefault, pszCustom);
    m_hPopup = pPopup->GetSafeHwnd();
    EXPECT_NE(nullptr, m_hPopup);
    PumpMessages(60);
    return pPopup;
  }
  bool PopupGone() const { return !::IsWindow(m_hPopup) && !CWnd::FromHandlePermanent(m_hPopup); }
  POINT CellCentre(const CColorPopup* pPopup, int nCell) const {
    return ScreenCentre(m_hPopup, pPopup->GetLayout().CellRect(nCell));
  }
  std::vector<PickMessage> Log() const { return m_owner.m_log.Messages(); }

  CRecordingOwner m_owner;
  HWND m_hPopup = nullptr;
};

// --- geometry and pixels ---

struct Density {
  int dpi, cell, inset, width, height;
};
const Density kDensities[] = {{96, 18, 2, 256, 184}, {120, 23, 3, 328, 236}, {144, 27, 3, 384, 276}};

TEST_F(ColorPopupTest, GeometryFollowsTheScreenDensity) {
  const int dpi = CClientDC(nullptr).GetDeviceCaps(LOGPIXELSX);
  // A run at another density names it; the others run at the fresh prefix's 96.
  const char* requested = std::getenv("LV_UI_LOGPIXELS");
  ASSERT_EQ(requested ? std::atoi(requested) : 96, dpi) << "the run's density was not applied, or not put back";
  ASSERT_EQ(2, ::GetSystemMetrics(SM_CXEDGE));
  const Density* d = nullptr;
  for (const Density& c : kDensities)
    if (c.dpi == dpi) d = &c;
  ASSERT_NE(nullptr, d) << "no expectations for " << dpi << " dpi";

  CColorPopup* pPopup = Open(RGB(1, 2, 3));
  const PaletteLayout& layout = pPopup->GetLayout();
  EXPECT_EQ(d->cell, layout.m_nCellSize);
  EXPECT_EQ(d->inset, layout.m_nInset);
  CRect rc;
  ::GetWindowRect(m_hPopup, &rc);
  EXPECT_EQ(CRect(100, 122, 100 + d->width, 122 + d->height), rc);
  EXPECT_EQ(rc, pPopup->GetPopupRect());

  Pixels shot = CaptureClient(m_hPopup);
  SaveScreenshot(shot, (L"grid-" + std::to_wstring(dpi)).c_str());
  ASSERT_EQ(d->width, shot.Width());
  int wrong = 0;
  for (int k = 0; k < kNamedColorCount; ++k) {
    CRect cell = layout.CellRect(k);
    CRect swatch = cell;
    swatch.DeflateRect(d->inset + 1, d->inset + 1);
    const CPoint centre = swatch.CenterPoint();
    if (shot.At(centre.x, centre.y) != g_namedColors[k].crColor) ++wrong;
    if (shot.At(swatch.left, swatch.top) != Sys(COLOR_BTNSHADOW)) ++wrong;
    if (shot.At(cell.left, cell.top) != Sys(COLOR_WINDOW)) ++wrong;
    EXPECT_EQ(g_namedColors[k].crColor, shot.At(swatch.right - 2, swatch.bottom - 2)) << k;
  }
  EXPECT_EQ(0, wrong) << "swatch centres, frames and cell margins";
  EXPECT_EQ(Sys(COLOR_BTNSHADOW), shot.At(0, 0));
  EXPECT_EQ(Sys(COLOR_BTNSHADOW), shot.At(d->width - 1, d->height - 1));
}

TEST_F(ColorPopupTest, BoxesShowTheirTextsAboveAndBelowTheGrid) {
  CColorPopup* pPopup = Open(kNoColor, kDefaultText, kCustomText);
  const PaletteLayout& layout = pPopup->GetLayout();
  CRect rc;
  ::GetWindowRect(m_hPopup, &rc);
  EXPECT_EQ(layout.PopupSize(), rc.Size());
  EXPECT_GT(rc.Height(), 184);
  Pixels shot = CaptureClient(m_hPopup);
  SaveScreenshot(shot, L"boxes");
  const CRect def = layout.CellRect(CELL_DEFAULT);
  const CRect custom = layout.CellRect(CELL_CUSTOM);
  // The default box is chosen (no colour): highlighted, with its inner outline and text.
  EXPECT_EQ(kHighlightFrame, shot.At(def.left + 1, def.top + 1));
  EXPECT_GT(shot.Count(def, kHighlightBackground), 0);
  EXPECT_GT(shot.Count(def, Sys(COLOR_BTNSHADOW)), 2 * (def.Width() - 8)) << "the outline";
  EXPECT_GT(shot.Count(def, Sys(COLOR_WINDOWTEXT)), 10) << "the text";
  // The custom box: a two-line separator at its top, inset from the sides, and its text.
  const int i = layout.m_nInset;
  EXPECT_EQ(Sys(COLOR_BTNSHADOW), shot.At(custom.left + 2 * i, custom.top));
  EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), shot.At(custom.left + 2 * i, custom.top + 1));
  EXPECT_EQ(Sys(COLOR_WINDOW), shot.At(custom.left + 2 * i - 1, custom.top));
  EXPECT_EQ(0, shot.Count(custom, kHighlightBackground));
  EXPECT_GT(shot.Count(custom, Sys(COLOR_WINDOWTEXT)), 10);
}

TEST_F(ColorPopupTest, OpeningMarksTheChosenPlace) {
  struct Case {
    COLORREF colour;
    LPCWSTR def, custom;
    int chosen;
  } cases[] = {
      {0x0000FF, kDefaultText, kCustomText, 61},     // Red
      {0xFF00FF, nullptr, nullptr, 54},              // Magenta, not the moved Fuchsia
      {kNoColor, kDefaultText, kCustomText, CELL_DEFAULT},
      {kNoColor, nullptr, kCustomText, CELL_CUSTOM},  // no default box: just another colour
      {0x123456, kDefaultText, kCustomText, CELL_CUSTOM},
      {0x123456, kDefaultText, nullptr, CELL_NONE},
  };
  for (const Case& c : cases) {
    CColorPopup* pPopup = Open(c.colour, c.def, c.custom);
    EXPECT_EQ(c.chosen, pPopup->GetChosenCell()) << std::hex << c.colour;
    EXPECT_EQ(CELL_NONE, pPopup->GetHotCell());
    Pixels shot = CaptureClient(m_hPopup);
    if (c.chosen != CELL_NONE) {
      CRect rc = pPopup->GetLayout().CellRect(c.chosen);
      if (c.chosen < 0) rc.DeflateRect(1, c.chosen == CELL_CUSTOM ? 1 + 2 * pPopup->GetLayout().m_nInset : 1, 1, 1);
      EXPECT_EQ(kHighlightFrame, shot.At(rc.left, rc.bottom - 1)) << std::hex << c.colour;
      EXPECT_EQ(kHighlightBackground, shot.At(rc.left + 1, rc.bottom - 2)) << std::hex << c.colour;
    }
    const CRect whole(0, 0, shot.Width(), shot.Height());
    const CRect place = pPopup->GetLayout().CellRect(c.chosen);
    EXPECT_EQ(shot.Count(place, kHighlightFrame), shot.Count(whole, kHighlightFrame))
        << "only the chosen place is highlighted";
    ::DestroyWindow(m_hPopup);
    EXPECT_TRUE(PopupGone());
  }
  EXPECT_TRUE(Log().empty()) << "a popup destroyed from outside reports nothing";
}

// --- the mouse ---

TEST_F(ColorPopupTest, HoveringReportsEachPlaceAndRepaintsOnlyTheTwoCells) {
  const COLORREF initial = 0x123456;
  CColorPopup* pPopup = Open(initial, kDefaultText, kCustomText);
  struct Step {
    int cell;
    COLORREF reported;
  } steps[] = {{5, g_namedColors[5].crColor}, {6, g_namedColors[6].crColor}, {CELL_DEFAULT, kNoColor},
               {CELL_CUSTOM, initial}};
  const CRect marked = pPopup->GetLayout().CellRect(100);
  for (const Step& step : steps) {
    RunScript([&] {
      // A late repeat of an earlier move (see below) can land after this one: move again then.
      for (int attempt = 0; attempt < 5; ++attempt) {
        MoveMouseTo(CellCentre(pPopup, step.cell));
        ::Sleep(150);
        std::vector<PickMessage> log = Log();
        if (!log.empty() && log.back() == Change(step.reported)) break;
      }
    });
    EXPECT_EQ(step.cell, pPopup->GetHotCell());
    if (step.cell == 5) {
      // A mark over a cell far away: hovering must not repaint it.
      CClientDC dc(CWnd::FromHandle(m_hPopup));
      dc.FillSolidRect(&marked, RGB(255, 0, 255));
    }
    if (step.cell == 6) {
      Pixels shot = CaptureClient(m_hPopup);
      SaveScreenshot(shot, L"hover");
      EXPECT_EQ(marked.Width() * marked.Height(), shot.Count(marked, RGB(255, 0, 255))) << "cell 100 was repainted";
      const CRect left = pPopup->GetLayout().CellRect(5);
      const CRect right = pPopup->GetLayout().CellRect(6);
      EXPECT_EQ(Sys(COLOR_WINDOW), shot.At(left.left + 1, left.top + 1)) << "the old hot cell lost its look";
      EXPECT_EQ(kHighlightFrame, shot.At(right.left, right.top));
      EXPECT_EQ(kHighlightBackground, shot.At(right.left + 1, right.top + 1));
    }
  }
  // Wine under Xvfb may deliver a pointer move a second time, late, after the next one; such a
  // repeat reports its cell again. So the reports hold each step in order, and nothing else.
  std::vector<PickMessage> log = Log();
  size_t next = 0;
  for (const PickMessage& m : log) {
    bool known = false;
    for (const Step& step : steps) known = known || m == Change(step.reported);
    EXPECT_TRUE(known) << ::testing::PrintToString(m);
    if (next < std::size(steps) && m == Change(steps[next].reported)) ++next;
  }
  EXPECT_EQ(std::size(steps), next) << ::testing::PrintToString(log);
  EXPECT_TRUE(::IsWindow(m_hPopup)) << "hovering ends nothing";
}

// The visible tooltip the popup owns, and the text and rectangle of its current tool.
HWND VisibleTip(HWND hPopup, CString* pText, CRect* pRect) {
  HWND hTip = nullptr;
  while ((hTip = ::FindWindowExW(nullptr, hTip, TOOLTIPS_CLASSW, nullptr)) != nullptr) {
    if (::GetWindow(hTip, GW_OWNER) != hPopup || !::IsWindowVisible(hTip)) continue;
    WCHAR text[80] = L"";
    TOOLINFOW ti = {};
    ti.cbSize = sizeof ti;
    ti.lpszText = text;
    if (!::SendMessageW(hTip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) continue;
    *pText = text;
    *pRect = ti.rect;
    return hTip;
  }
  return nullptr;
}

TEST_F(ColorPopupTest, TooltipsNameTheCellUnderThePointer) {
  CColorPopup* pPopup = Open(0x123456);
  const CRect cell = pPopup->GetLayout().CellRect(61);
  CString text;
  CRect rect;
  RunScript([&] {
    MoveMouseTo(CellCentre(pPopup, 60));
    // The tip shows once the pointer rests; a late repeat of a move restarts its wait.
    for (int attempt = 0; attempt < 4; ++attempt) {
      MoveMouseTo(CellCentre(pPopup, 61));
      if (WaitUntil([&] { return VisibleTip(m_hPopup, &text, &rect) && rect == cell; }, 1500)) break;
    }
  });
  SaveScreenshot(CaptureScreen(), L"tooltip");
  EXPECT_EQ(CString(L"Red"), text);
  EXPECT_EQ(cell, rect);
}

TEST_F(ColorPopupTest, AClickInsideAcceptsWhatItPointsAt) {
  struct Case {
    int cell;
    COLORREF reported;
  } cases[] = {{20, g_namedColors[20].crColor}, {CELL_DEFAULT, kNoColor}};
  for (const Case& c : cases) {
    m_owner.m_log.Clear();
    CColorPopup* pPopup = Open(0x0000FF, kDefaultText, kCustomText);
    RunScript([&] {
      ClickAt(CellCentre(pPopup, c.cell));
      m_owner.m_log.WaitForSize(2);
    });
    EXPECT_EQ((std::vector<PickMessage>{Change(c.reported), Accept(c.reported)}), Log()) << c.cell;
    EXPECT_TRUE(PopupGone());
  }
}

// --- the keyboard ---

TEST_F(ColorPopupTest, ArrowKeysWalkTheTableFromRealKeys) {
  const COLORREF initial = 0x123456;
  const int D = CELL_DEFAULT, C = CELL_CUSTOM;
  struct Config {
    LPCWSTR def, custom;
    std::vector<std::pair<WORD, int>> walk;  // key, the hot cell after it
    WORD end;
  } configs[] = {
      {kDefaultText, kCustomText,
       {{VK_DOWN, C}, {VK_DOWN, D}, {VK_DOWN, 0}, {VK_UP, D}, {VK_UP, C}, {VK_UP, 139}, {VK_RIGHT, C},
        {VK_RIGHT, D}, {VK_RIGHT, 0}, {VK_LEFT, D}, {VK_LEFT, C}, {VK_LEFT, 139}, {VK_LEFT, 138}, {VK_UP, 124},
        {VK_DOWN, 138}, {VK_RIGHT, 139}, {VK_DOWN, C}, {VK_DOWN, D}, {VK_DOWN, 0}, {VK_UP, D},
        {VK_RIGHT, 0}, {VK_DOWN, 14}, {VK_LEFT, 13}, {VK_RIGHT, 14}},
       VK_RETURN},
      {nullptr, nullptr,
       {{VK_RIGHT, 0}, {VK_LEFT, 139}, {VK_RIGHT, 0}, {VK_UP, 139}, {VK_DOWN, 0}, {VK_UP, 139}, {VK_UP, 125},
        {VK_DOWN, 139}, {VK_DOWN, 0}},
       VK_SPACE},
      {kDefaultText, nullptr, {{VK_UP, D}, {VK_UP, 139}, {VK_RIGHT, D}, {VK_LEFT, 139}}, VK_RETURN},
      {nullptr, kCustomText,
       {{VK_LEFT, C}, {VK_LEFT, 139}, {VK_RIGHT, C}, {VK_RIGHT, 0}, {VK_LEFT, C}, {VK_LEFT, 139}}, VK_SPACE},
  };
  for (const Config& config : configs) {
    m_owner.m_log.Clear();
    CColorPopup* pPopup = Open(initial, config.def, config.custom);
    ASSERT_EQ(m_hPopup, ::GetFocus()) << "the popup takes the keyboard when it opens";
    // Each step reports the place it reaches: a cell its colour, the default box no colour, the
    // custom box the initial colour (leaving the current one as it was).
    std::vector<PickMessage> expected;
    COLORREF current = initial;
    for (const auto& step : config.walk) {
      const int hot = step.second;
      if (hot == CELL_DEFAULT)
        current = kNoColor;
      else if (hot >= 0)
        current = g_namedColors[hot].crColor;
      expected.push_back(Change(hot == CELL_CUSTOM ? initial : current));
    }
    RunScript([&] {
      for (size_t n = 0; n < config.walk.size(); ++n) {
        PressKey(config.walk[n].first);
        m_owner.m_log.WaitForSize(n + 1, 1000);
      }
    });
    EXPECT_EQ(config.walk.back().second, pPopup->GetHotCell());
    RunScript([&] {
      PressKey(config.end);
      m_owner.m_log.WaitForSize(expected.size() + 1);
    });
    // The custom box reports the colour it leaves current; an accept of it would open the dialog.
    expected.push_back(Accept(current));
    EXPECT_EQ(expected, Log());
    EXPECT_TRUE(PopupGone());
  }
}

// --- the ends of a selection ---

// Makes a window of this (the script's) thread the active one, as switching to another
// application does for the thread the popup runs on.
void ActivateAnotherThreadsWindow() {
  HWND h = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE | WS_BORDER, 600, 500, 120, 60, nullptr,
                             nullptr, nullptr, nullptr);
  ::SetForegroundWindow(h);
  MSG msg;
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < 400) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(10);
  }
  ::DestroyWindow(h);
}

TEST_F(ColorPopupTest, EscapeAClickOutsideAndDeactivationCancelWithTheInitialColour) {
  enum End { kEscape, kClickOutside, kDeactivate };
  const COLORREF initial = 0x0000FF;
  for (End end : {kEscape, kClickOutside, kDeactivate}) {
    m_owner.m_log.Clear();
    Open(initial, kDefaultText, kCustomText);
    RunScript([&] {
      PressKey(VK_DOWN);  // the custom box
      PressKey(VK_DOWN);  // the default box: no colour is current now
      m_owner.m_log.WaitForSize(2);
      if (end == kEscape) PressKey(VK_ESCAPE);
      if (end == kClickOutside) ClickAt(POINT{700, 600});
      if (end == kDeactivate) ActivateAnotherThreadsWindow();
      m_owner.m_log.WaitForSize(3);
    });
    EXPECT_EQ((std::vector<PickMessage>{Change(initial), Change(kNoColor), Cancel(initial)}), Log()) << end;
    EXPECT_TRUE(PopupGone()) << end;
    EXPECT_EQ(nullptr, ::GetCapture()) << end;
  }
}

TEST_F(ColorPopupTest, TheCustomBoxOpensTheColourDialogAtTheInitialColour) {
  const COLORREF initial = RGB(153, 102, 51);
  struct Case {
    bool ok;
    PickMessage end;
  } cases[] = {{true, Accept(RGB(10, 102, 51))}, {false, Cancel(initial)}};
  for (const Case& c : cases) {
    m_owner.m_log.Clear();
    Open(initial, kDefaultText, kCustomText);
    UINT red = 0, green = 0, blue = 0;
    HWND hDialog = nullptr, hDialogOwner = nullptr;
    RunScript([&] {
      PressKey(VK_DOWN);  // the custom box
      m_owner.m_log.WaitForSize(1);
      PressKey(VK_RETURN);
      WaitUntil([&] {
        hDialog = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr);
        return hDialog && ::IsWindowVisible(hDialog) && ::GetDlgItem(hDialog, COLOR_RED);
      });
      if (!hDialog) return;
      ::Sleep(100);
      hDialogOwner = ::GetWindow(hDialog, GW_OWNER);
      red = ::GetDlgItemInt(hDialog, COLOR_RED, nullptr, FALSE);
      green = ::GetDlgItemInt(hDialog, COLOR_GREEN, nullptr, FALSE);
      blue = ::GetDlgItemInt(hDialog, COLOR_BLUE, nullptr, FALSE);
      if (c.ok) {
        HWND hRed = ::GetDlgItem(hDialog, COLOR_RED);
        CRect rc;
        ::GetClientRect(hRed, &rc);
        ClickAt(ScreenCentre(hRed, rc));
        PressKey(VK_END);
        for (int i = 0; i < 3; ++i) PressKey(VK_BACK);
        PressKey('1');
        PressKey('0');
        ::Sleep(100);
        SaveScreenshot(CaptureScreen(), L"colour-dialog");
        PressKey(VK_RETURN);
      } else {
        PressKey(VK_ESCAPE);
      }
      m_owner.m_log.WaitForSize(2);
    });
    ASSERT_NE(nullptr, hDialog) << "no colour dialog";
    EXPECT_EQ(m_hPopup, hDialogOwner) << "the popup owns the dialog";
    EXPECT_EQ(153u, red);
    EXPECT_EQ(102u, green);
    EXPECT_EQ(51u, blue);
    EXPECT_EQ((std::vector<PickMessage>{Change(initial), c.end}), Log()) << c.ok;
    EXPECT_TRUE(PopupGone());
  }
}

TEST_F(ColorPopupTest, LosingActivationWhileTheColourDialogIsShownCancelsAndTheDialogStillEndsIt) {
  const COLORREF initial = RGB(153, 102, 51);
  struct Case {
    WORD key;  // closes the dialog
    PickMessage end;
  } cases[] = {{VK_RETURN, Accept(initial)}, {VK_ESCAPE, Cancel(initial)}};
  for (const Case& c : cases) {
    m_owner.m_log.Clear();
    Open(initial, kDefaultText, kCustomText);
    bool openAfterCancel = false;
    RunScript([&] {
      PressKey(VK_DOWN);  // the custom box
      m_owner.m_log.WaitForSize(1);
      PressKey(VK_RETURN);
      HWND hDialog = nullptr;
      WaitUntil([&] {
        hDialog = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr);
        return hDialog && ::IsWindowVisible(hDialog);
      });
      if (!hDialog) return;
      ActivateAnotherThreadsWindow();
      m_owner.m_log.WaitForSize(2);
      openAfterCancel = ::IsWindow(m_hPopup) && ::IsWindowVisible(hDialog);
      ::SetForegroundWindow(hDialog);
      ::Sleep(100);
      PressKey(c.key);
      m_owner.m_log.WaitForSize(3);
    });
    EXPECT_TRUE(openAfterCancel) << "the cancel left the popup and its dialog";
    EXPECT_EQ((std::vector<PickMessage>{Change(initial), Cancel(initial), c.end}), Log()) << c.key;
    EXPECT_TRUE(PopupGone()) << "the dialog's end ended the popup";
  }
}

TEST_F(ColorPopupTest, LosingTheFocusReleasesTheCaptureWhichTheLoopTakesBackFromAnotherWindow) {
  CColorPopup* pPopup = Open(0x0000FF);
  ASSERT_EQ(m_hPopup, ::GetCapture());
  ::SetFocus(m_owner.m_hWnd);
  EXPECT_EQ(nullptr, ::GetCapture()) << "released with the focus";
  EXPECT_TRUE(::IsWindow(m_hPopup)) << "the popup stays open";
  // No window holds the capture: a message for the popup leaves it so.
  MSG msg = {};
  msg.hwnd = m_hPopup;
  msg.message = WM_MOUSEMOVE;
  msg.lParam = MAKELPARAM(500, 500);
  EXPECT_FALSE(pPopup->PreTranslateMessage(&msg));
  EXPECT_EQ(nullptr, ::GetCapture());
  // Another window took it: the next message for the popup takes it back.
  ::SetCapture(m_owner.m_hWnd);
  EXPECT_FALSE(pPopup->PreTranslateMessage(&msg));
  EXPECT_EQ(m_hPopup, ::GetCapture());
  EXPECT_TRUE(Log().empty());
}

TEST_F(ColorPopupTest, PaletteChangesRepaintUnlessThePopupMadeThem) {
  Open(0x0000FF);
  struct Case {
    UINT message;
    bool fromItself;
    bool repaints;
  } cases[] = {{WM_QUERYNEWPALETTE, false, true}, {WM_PALETTECHANGED, false, true}, {WM_PALETTECHANGED, true, false}};
  for (const Case& c : cases) {
    ::ValidateRect(m_hPopup, nullptr);
    const WPARAM w = c.message == WM_PALETTECHANGED ? reinterpret_cast<WPARAM>(c.fromItself ? m_hPopup : m_owner.m_hWnd) : 0;
    ::SendMessageW(m_hPopup, c.message, w, 0);
    EXPECT_EQ(c.repaints, ::GetUpdateRect(m_hPopup, nullptr, FALSE) != FALSE) << c.message << " " << c.fromItself;
  }
}

TEST_F(ColorPopupTest, ThePopupGoesWithItsObjectAndItsDrawingObjects) {
  PumpMessages(50);
  const int before = GdiObjectCount();
  for (int round = 0; round < 3; ++round) {
    Open(0x0000FF, kDefaultText, kCustomText);
    ::PostMessageW(m_hPopup, WM_KEYDOWN, VK_ESCAPE, 1);
    PumpMessages(50);
    EXPECT_TRUE(PopupGone());
  }
  AfxDeleteTempMaps();
  EXPECT_EQ(before, GdiObjectCount());
}

}  // namespace
