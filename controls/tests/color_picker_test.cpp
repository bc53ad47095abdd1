// The colour picker button on real windows: what its parent hears and in which order, driven by
// real clicks, moves and keys; its size; its classic and themed drawing, closed, open, disabled
// and without a colour; a popup that cannot open; where the popup opens near the screen's
// edges; and the data exchange in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/color_picker.h"
#include "controls/color_popup.h"
#include "controls/color_table.h"
#include "controls/tests/pick_log.h"
#include "controls/tests/testable_theme_helper.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

const UINT kPickerId = 155;
const UINT kClickedLog = WM_APP + 50;  // stands for a BN_CLICKED that reached the parent

COLORREF Sys(int index) { return ::GetSysColor(index); }

// A window that holds pickers, as a dialog page does, and records what they tell it.
class CPickerParent : public CWnd {
 public:
  // Filled by the thread that pumps, while scripts wait on its size from theirs.
  PickLog m_log;
  // Has to point to a CColorPicker, as OnPick casts it without a check.
  CWnd* m_pRecolourOnAccept = nullptr;  // set: its accept handler changes that picker's colour
  COLORREF m_crRecolour = 0;

  BOOL CreateAt(int x, int y, int cx, int cy) {
    // A system colour plus one, cast to HBRUSH, is how a window class names a system colour as its
    // background.
    return CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), L"parent",
                    WS_POPUP | WS_VISIBLE | WS_BORDER, x, y, cx, cy, nullptr, nullptr);
  }

 protected:
  LRESULT OnPick(WPARAM w, LPARAM l) {
    // One handler serves the five messages. ON_MESSAGE hands over only wParam and lParam, so the
    // message number is taken from the message being handled.
    const UINT message = GetCurrentMessage()->message;
    // Logged before the recolouring below: SetColor can lead to a further notification, which must
    // come after the accept in the log.
    m_log.Add(message, w, l);
    if (message == WM_COLORPICK_ACCEPT && m_pRecolourOnAccept)
      static_cast<CColorPicker*>(m_pRecolourOnAccept)->SetColor(m_crRecolour);
    return TRUE;
  }
  // Logged only so that a BN_CLICKED that gets through to the parent makes the comparison of whole
  // logs fail.
  void OnClicked() { m_log.Add(kClickedLog, 0, kPickerId); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPickerParent, CWnd)
  ON_MESSAGE(WM_COLORPICK_CHANGE, &CPickerParent::OnPick)
  ON_MESSAGE(WM_COLORPICK_DROPDOWN, &CPickerParent::OnPick)
  ON_MESSAGE(WM_COLORPICK_CLOSEUP, &CPickerParent::OnPick)
  ON_MESSAGE(WM_COLORPICK_ACCEPT, &CPickerParent::OnPick)
  ON_MESSAGE(WM_COLORPICK_CANCEL, &CPickerParent::OnPick)
  ON_BN_CLICKED(kPickerId, &CPickerParent::OnClicked)
END_MESSAGE_MAP()

// The picker with its visual-style helper in reach of the tests.
class CTestablePicker : public CColorPicker {
 public:
  TestableThemeHelper& Theme() { return static_cast<TestableThemeHelper&>(m_themeHelper); }
};

PickMessage Msg(UINT message, COLORREF c) { return {message, c, static_cast<LPARAM>(kPickerId)}; }

// The popup a picker has open, or null. The system makes the picker's top-level window the
// owner of a popup window created for the picker.
HWND OpenPopupOf(HWND hPicker) {
  const HWND hOwner = ::GetAncestor(hPicker, GA_ROOT);
  HWND h = nullptr;
  // With a null parent this walks the top-level windows, each call going on after h, until none is
  // left.
  while ((h = ::FindWindowExW(nullptr, h, nullptr, nullptr)) != nullptr) {
    WCHAR name[64] = L"";
    ::GetClassNameW(h, name, 64);
    // A tooltip can have the same owner, so its class is left out, and a window not yet shown does
    // not count as open.
    if (::GetWindow(h, GW_OWNER) == hOwner && ::IsWindowVisible(h) && CString(name) != TOOLTIPS_CLASSW) return h;
  }
  return nullptr;
}

// The picker's arrow as the system draws it with these DrawFrameControl states.
Pixels ReferenceArrow(const CRect& rcArrow, UINT nState) {
  // The arrow is drawn at the canvas's own origin, so a reference has the arrow's size and its
  // coordinates start at 0.
  MemoryCanvas canvas(rcArrow.Width(), rcArrow.Height(), RGB(1, 2, 3));
  RECT rc = {0, 0, rcArrow.Width(), rcArrow.Height()};
  ::DrawFrameControl(canvas.Dc(), &rc, DFC_SCROLL, DFCS_SCROLLDOWN | nState);
  return canvas.Read();
}

// Pixels of the arrow's rectangle in a picture of the button that differ from the reference.
int ArrowDifferences(const Pixels& button, const CRect& rcArrow, const Pixels& reference) {
  int n = 0;
  // x and y count within the arrow. The button's picture is read with the arrow's offset and the
  // reference without it, so the reference must be at least as large as rcArrow.
  for (int y = 0; y < rcArrow.Height(); ++y)
    for (int x = 0; x < rcArrow.Width(); ++x)
      if (button.At(rcArrow.left + x, rcArrow.top + y) != reference.At(x, y)) ++n;
  return n;
}

// Makes the picker draw in the classic style whatever theme the system runs.
BOOL WINAPI FakeIsNotThemed() { return FALSE; }

class ColorPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::SetCursorPos(1010, 10);
    ASSERT_TRUE(m_parent.CreateAt(100, 100, 300, 120));
    ASSERT_TRUE(m_picker.Create(L"Background", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(20, 20, 140, 32),
                                &m_parent, kPickerId));
    ::SetForegroundWindow(m_parent.m_hWnd);
    // Lets the first paint and the change of foreground window finish before the test sends input.
    PumpMessages(60);
  }
  void TearDown() override {
    // A test that stopped early may leave its popup open, and it would be in the way of the next
    // one.
    if (HWND h = OpenPopupOf(m_picker.m_hWnd)) ::DestroyWindow(h);
    PumpPending();
    AfxDeleteTempMaps();
  }
  POINT PickerCentre() const {
    CRect rc;
    m_picker.GetClientRect(&rc);
    return ScreenCentre(m_picker.m_hWnd, rc);
  }
  // Clicks the picker and waits for its popup.
  HWND ClickPicker() {
    ClickAt(PickerCentre());
    HWND hPopup = nullptr;
    // The condition stores the handle while it looks for it. Null comes back if the popup does not
    // appear in time, so callers must check before they use it. Call this from a script: the popup
    // opens only while the other thread pumps.
    WaitUntil([&] { return (hPopup = OpenPopupOf(m_picker.m_hWnd)) != nullptr; });
    return hPopup;
  }
  // The geometry of the popup a picker without default text opens (the window's object is
  // bound to the pumping thread, not to a script's).
  static PaletteLayout PickerPopupLayout() {
    // The text size can stay zero: without a default box the grid starts at the top, and the
    // custom box, which depends on the text, lies below it. The cells are therefore where the real
    // popup has them.
    PaletteLayout layout(CClientDC(nullptr).GetDeviceCaps(LOGPIXELSX), ::GetSystemMetrics(SM_CXEDGE));
    layout.Layout(CSize(0, 0), false, true);
    return layout;
  }

  CPickerParent m_parent;
  CTestablePicker m_picker;
};

// --- notifications ---

TEST_F(ColorPickerTest, TheParentHearsDropDownChangesCloseUpAndTheEndInOrderWithTheControlId) {
  const COLORREF initial = RGB(10, 20, 30);
  // Entry 61 is Red, 0x0000FF, so the message sent when its cell is hovered has a known colour.
  const COLORREF red = g_namedColors[61].crColor;
  enum End { kClickTheCell, kEscape, kClickOutside };
  for (End end : {kClickTheCell, kEscape, kClickOutside}) {
    m_picker.SetColor(initial);
    // Cleared after SetColor, so that each round starts from an empty log whatever setting the
    // colour sent.
    m_parent.m_log.Clear();
    BOOL openWhileHovering = FALSE;
    COLORREF colourWhileHovering = 0;
    HWND hPopup = nullptr;
    RunScript([&] {
      hPopup = ClickPicker();
      if (!hPopup) return;
      const POINT cell = ScreenCentre(hPopup, PickerPopupLayout().CellRect(61));
      MoveMouseTo(cell);
      // Drop-down and change. The state read next is then surely that of a hovered cell, with the
      // popup still open.
      m_parent.m_log.WaitForSize(2);
      openWhileHovering = m_picker.IsPopupOpen();
      colourWhileHovering = m_picker.GetColor();
      ::Sleep(50);
      if (end == kClickTheCell) SaveScreenshot(CaptureScreen(), L"picker-open-hovering");
      if (end == kClickTheCell) ClickAt(cell);
      if (end == kEscape) PressKey(VK_ESCAPE);
      // Beyond the popup, which opens near the button at the upper left and is 256 pixels wide at
      // 96 dpi.
      if (end == kClickOutside) ClickAt(POINT{700, 600});
      m_parent.m_log.WaitForSize(4);
    });
    ASSERT_NE(nullptr, hPopup) << "the click opened no popup";
    // Hovering had already told the parent red. Escape and the click outside must end with the
    // initial colour, in the close-up as well as in the cancel.
    const COLORREF final = end == kClickTheCell ? red : initial;
    const UINT last = end == kClickTheCell ? WM_COLORPICK_ACCEPT : WM_COLORPICK_CANCEL;
    // Compares whole lists, so a message that is missing, extra, out of order or carries another
    // id fails.
    EXPECT_EQ((std::vector<PickMessage>{Msg(WM_COLORPICK_DROPDOWN, initial), Msg(WM_COLORPICK_CHANGE, red),
                                        Msg(WM_COLORPICK_CLOSEUP, final), Msg(last, final)}),
              m_parent.m_log.Messages())
        << "the parent never sees BN_CLICKED either";
    EXPECT_TRUE(openWhileHovering);
    EXPECT_EQ(initial, colourWhileHovering) << "hovering leaves the button's colour";
    EXPECT_EQ(final, m_picker.GetColor());
    EXPECT_FALSE(m_picker.IsPopupOpen());
    // The window must be gone, not just hidden.
    EXPECT_FALSE(::IsWindow(hPopup));
  }
}

TEST_F(ColorPickerTest, AParentThatRecoloursOnAcceptHearsTheAcceptedColourOnceMore) {
  const COLORREF initial = RGB(10, 20, 30);
  m_picker.SetColor(initial);
  m_parent.m_pRecolourOnAccept = &m_picker;
  m_parent.m_crRecolour = RGB(200, 100, 0);
  RunScript([&] {
    if (!ClickPicker()) return;
    PressKey(VK_RETURN);  // nothing hovered: the initial colour is accepted
    m_parent.m_log.WaitForSize(4);
  });
  // The handler sets (200, 100, 0) while the accept is still being delivered. The change that
  // follows nevertheless carries the accepted (10, 20, 30), and the picker must not put that
  // colour back over the parent's.
  EXPECT_EQ((std::vector<PickMessage>{Msg(WM_COLORPICK_DROPDOWN, initial), Msg(WM_COLORPICK_CLOSEUP, initial),
                                      Msg(WM_COLORPICK_ACCEPT, initial), Msg(WM_COLORPICK_CHANGE, initial)}),
            m_parent.m_log.Messages());
  EXPECT_EQ(RGB(200, 100, 0), m_picker.GetColor()) << "the parent's colour stays";
}

TEST_F(ColorPickerTest, ClickFromCodeOpensThePopupAsAClickWould) {
  m_picker.SetColor(0x0000FF);
  m_picker.Click();  // BM_CLICK: the button's own BN_CLICKED, reflected back to it
  // No script and no waiting here: the click is handled before Click returns, on this thread.
  HWND hPopup = OpenPopupOf(m_picker.m_hWnd);
  ASSERT_NE(nullptr, hPopup);
  EXPECT_TRUE(m_picker.IsPopupOpen());
  EXPECT_EQ(::GetCapture(), hPopup);
  EXPECT_EQ(std::vector<PickMessage>{Msg(WM_COLORPICK_DROPDOWN, 0x0000FF)}, m_parent.m_log.Messages());
  // The permanent handle map belongs to the thread that made the window, which is this one. Cell
  // 61 is the table's entry for 0x0000FF.
  EXPECT_EQ(61, static_cast<CColorPopup*>(CWnd::FromHandlePermanent(hPopup))->GetChosenCell());
  ::PostMessageW(hPopup, WM_KEYDOWN, VK_ESCAPE, 1);
  PumpMessages(50);
  EXPECT_FALSE(m_picker.IsPopupOpen());
  EXPECT_FALSE(::IsWindow(hPopup));
}

// --- size and drawing ---

struct ArrowSize {
  int a, cx, cy;
};
// Works out the expected arrow from system metrics. With thumbs of 17 and edges of 2 its side is
// max(17, 5 * 2) = 17; the factor 5 takes over only when the edges are wide.
ArrowSize SystemArrow() {
  const int cx = ::GetSystemMetrics(SM_CXEDGE), cy = ::GetSystemMetrics(SM_CYEDGE);
  const int w = std::max(::GetSystemMetrics(SM_CXHTHUMB), 5 * cx);
  const int h = std::max(::GetSystemMetrics(SM_CYVTHUMB), 5 * cy);
  return {std::max(w, h), cx, cy};
}

TEST_F(ColorPickerTest, ItsSizeFollowsTheArrow) {
  const ArrowSize s = SystemArrow();
  struct Case {
    bool bound;  // an existing dialog control bound to a picker, else one created as a picker
    // With a side of 17 and edges of 2, a width of 10 grows to 2 * (17 + 2) = 38, while 200 and
    // 170 are wide enough and stay. The height given does not matter: both 50 and 5 become 17 + 2
    // * 2 = 21.
    int width, height, expectedWidth;
  } cases[] = {{false, 10, 50, 2 * (s.a + s.cx)}, {false, 200, 5, 200}, {true, 10, 50, 2 * (s.a + s.cx)},
               {true, 170, 30, 170}};
  for (const Case& c : cases) {
    CColorPicker picker;
    if (c.bound) {
      HWND h = ::CreateWindowExW(0, L"BUTTON", L"Border", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 60, c.width,
                                 c.height, m_parent.m_hWnd, reinterpret_cast<HMENU>(157), nullptr, nullptr);
      // Takes over an existing push button, the way a dialog's control is bound to its object.
      ASSERT_TRUE(picker.SubclassWindow(h));
    } else {
      ASSERT_TRUE(picker.Create(L"Text", WS_VISIBLE, CRect(30, 60, 30 + c.width, 60 + c.height), &m_parent, 157));
    }
    // Both ways must end as an owner-drawn button, although one control was made as BS_PUSHBUTTON
    // and the other was given no type.
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), picker.GetStyle() & BS_TYPEMASK);
    CRect rc;
    picker.GetWindowRect(&rc);
    m_parent.ScreenToClient(&rc);
    // The upper left corner stays at (30, 60); only the size is corrected.
    EXPECT_EQ(CRect(30, 60, 30 + c.expectedWidth, 60 + s.a + 2 * s.cy), rc) << c.bound << " " << c.width;
    EXPECT_EQ(CRect(c.expectedWidth - s.a - s.cx, s.cy, c.expectedWidth - s.cx, s.a + s.cy), picker.GetArrowRect());
  }
}


TEST_F(ColorPickerTest, DrawsItsSwatchFrameAndArrowInTheClassicStyle) {
  SaveScreenshot(CaptureClient(m_picker.m_hWnd), L"picker-as-the-system-draws-it");
  m_picker.Theme().m_pfnIsAppThemed = &FakeIsNotThemed;
  const CRect arrow = m_picker.GetArrowRect();
  CRect client;
  m_picker.GetClientRect(&client);
  const CPoint inSwatch(6, client.Height() / 2);
  // Without a colour and when disabled, the swatch shows the button face. The disabled case still
  // sets red, to show that the colour is held back and not just missing.
  struct Case {
    LPCWSTR name;
    COLORREF colour;
    bool enabled;
    COLORREF swatch;
    UINT arrowState;
  } cases[] = {
      {L"red", 0x0000FF, true, 0x0000FF, 0},
      {L"no-colour", kNoColor, true, Sys(COLOR_BTNFACE), 0},
      {L"disabled", 0x0000FF, false, Sys(COLOR_BTNFACE), DFCS_INACTIVE},
  };
  for (const Case& c : cases) {
    m_picker.EnableWindow(c.enabled);
    m_picker.SetColor(c.colour);
    PumpMessages(30);
    Pixels shot = CaptureClient(m_picker.m_hWnd);
    SaveScreenshot(shot, (std::wstring(L"picker-") + c.name).c_str());
    EXPECT_EQ(c.swatch, shot.At(inSwatch.x, inSwatch.y)) << Utf8FromString(CString(c.name));
    // The fill stops one column short of the swatch's right edge, which lies an edge's width
    // before the arrow.
    EXPECT_EQ(c.swatch, shot.At(arrow.left - 3, 4)) << "the swatch reaches the arrow";
    // Two opposite corners stand for the whole frame.
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), shot.At(0, 0));
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), shot.At(client.right - 1, client.bottom - 1));
    EXPECT_EQ(0, ArrowDifferences(shot, arrow, ReferenceArrow(arrow, c.arrowState))) << Utf8FromString(CString(c.name));
  }
  // The last case left the picker disabled, and a disabled button would not take the click below.
  m_picker.EnableWindow(TRUE);

  // Open: the arrow is drawn pushed until the popup ends.
  m_picker.SetColor(0x0000FF);
  Pixels open;
  RunScript([&] {
    if (!ClickPicker()) return;
    ::Sleep(60);
    // Taken inside the script, since RunScript returns only after Escape has closed the popup.
    open = CaptureClient(m_picker.m_hWnd);
    PressKey(VK_ESCAPE);
    // Drop-down, close-up and cancel; no cell was hovered, so there is no change among them.
    m_parent.m_log.WaitForSize(3);
  });
  SaveScreenshot(open, L"picker-open");
  EXPECT_EQ(0, ArrowDifferences(open, arrow, ReferenceArrow(arrow, DFCS_PUSHED)));
  PumpMessages(30);
  Pixels closed = CaptureClient(m_picker.m_hWnd);
  EXPECT_EQ(0, ArrowDifferences(closed, arrow, ReferenceArrow(arrow, 0)));
  // With the focus, a dotted frame inside the swatch.
  m_picker.SetFocus();
  PumpMessages(30);
  closed = CaptureClient(m_picker.m_hWnd);
  SaveScreenshot(closed, L"picker-focused");
  CRect focus(4, 4, arrow.left - 4, client.bottom - 3);
  EXPECT_GT(focus.Width() * 2 - closed.Count(CRect(focus.left, focus.top, focus.right, focus.top + 1), 0x0000FF), 0);
  // The frame's top row must have lost some of the swatch's red to the dots; without a frame the
  // whole width would count as red.
  EXPECT_LT(closed.Count(CRect(focus.left, focus.top, focus.right, focus.top + 1), 0x0000FF), focus.Width());
}

// Visual-style functions that record what the picker asks for and paint the arrow's place.
struct ThemeCalls {
  // One entry for each call, in order: the window and class list of each opening, the state and
  // rectangle of each drawing.
  std::vector<HWND> openedFor;
  std::vector<CString> classLists;
  std::vector<int> states;
  std::vector<CRect> rects;
} g_theme;
const COLORREF kThemedArrow = RGB(0, 200, 100);
BOOL WINAPI FakeIsAppThemed() { return TRUE; }
HTHEME WINAPI FakeOpen(HWND hwnd, LPCWSTR list) {
  g_theme.openedFor.push_back(hwnd);
  g_theme.classLists.push_back(CString(list));
  // A made-up handle that is not null. FakeDraw expects to get the same one, which shows that the
  // picker hands on what it was given.
  return reinterpret_cast<HTHEME>(0x4711);
}
HRESULT WINAPI FakeClose(HTHEME) { return S_OK; }
HRESULT WINAPI FakeDraw(HTHEME theme, HDC dc, int part, int state, const RECT* rc, const RECT* clip) {
  EXPECT_EQ(reinterpret_cast<HTHEME>(0x4711), theme);
  EXPECT_EQ(1, part);
  EXPECT_EQ(CRect(rc), CRect(clip));
  g_theme.states.push_back(state);
  g_theme.rects.push_back(CRect(rc));
  HBRUSH brush = ::CreateSolidBrush(kThemedArrow);
  ::FillRect(dc, rc, brush);
  ::DeleteObject(brush);
  return S_OK;
}

TEST_F(ColorPickerTest, ThemedItDrawsTheComboBoxArrowPressedWhileOpen) {
  TestableThemeHelper& theme = m_picker.Theme();
  ASSERT_NE(nullptr, theme.m_hUxTheme);
  // Must come before the functions are replaced: a real handle has to go to the real closing
  // function, and one left in the cache would keep FakeOpen from being called.
  theme.CloseThemeData();  // whatever the first paints opened
  g_theme = ThemeCalls();
  theme.m_pfnIsAppThemed = &FakeIsAppThemed;
  theme.m_pfnOpenThemeData = &FakeOpen;
  theme.m_pfnCloseThemeData = &FakeClose;
  theme.m_pfnDrawThemeBackground = &FakeDraw;
  m_picker.SetColor(0x0000FF);
  RunScript([&] {
    if (!ClickPicker()) return;
    PressKey(VK_ESCAPE);
    m_parent.m_log.WaitForSize(3);
  });
  // A new colour makes the button draw itself once more, now closed, so the last recorded state is
  // the normal one.
  m_picker.SetColor(0x00FF00);
  Pixels shot = CaptureClient(m_picker.m_hWnd);
  SaveScreenshot(shot, L"picker-themed");
  const CRect arrow = m_picker.GetArrowRect();
  // The fill must cover the arrow's rectangle completely, with nothing of the classic arrow left
  // over.
  EXPECT_EQ(arrow.Width() * arrow.Height(), shot.Count(arrow, kThemedArrow));
  ASSERT_FALSE(g_theme.states.empty());
  EXPECT_EQ(1, g_theme.states.front()) << "closed: normal";
  EXPECT_EQ(1, g_theme.states.back());
  // State 3 has to turn up somewhere between the first and the last drawing, which are both
  // closed.
  EXPECT_NE(g_theme.states.end(), std::find(g_theme.states.begin(), g_theme.states.end(), 3)) << "open: pressed";
  for (const CRect& rc : g_theme.rects) EXPECT_EQ(arrow, rc);
  ASSERT_EQ(1u, g_theme.openedFor.size()) << "opened once, then found in the cache";
  EXPECT_EQ(m_parent.m_hWnd, g_theme.openedFor[0]) << "the application's window, at the root of the button's owners";
  EXPECT_EQ(CString(L"COMBOBOX"), g_theme.classLists[0]);
}

// --- a popup that cannot open ---

HHOOK g_refusingHook = nullptr;
HWND g_refusedOwner = nullptr;
int g_refused = 0;
// The system calls this before a window is created, and a result other than zero makes the
// creation fail. Other windows are passed on to the next hook.
LRESULT CALLBACK RefusePopups(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(l)->lpcs;
    // At this point hwndParent is still the window the caller named, the picker itself, and not
    // the top-level window that OpenPopupOf looks for.
    if ((cs->style & WS_POPUP) && cs->hwndParent == g_refusedOwner) {
      ++g_refused;
      return 1;  // the window is not created
    }
  }
  return ::CallNextHookEx(g_refusingHook, code, w, l);
}

TEST_F(ColorPickerTest, WhenThePopupCannotOpenTheButtonIsClosedAgain) {
  const COLORREF initial = RGB(10, 20, 30);
  m_picker.SetColor(initial);
  g_refusedOwner = m_picker.m_hWnd;
  g_refused = 0;
  m_picker.Theme().m_pfnIsAppThemed = &FakeIsNotThemed;
  // A hook for this thread only, where the popup is created because this thread pumps. The
  // procedure lies in this program, so no module is given.
  g_refusingHook = ::SetWindowsHookExW(WH_CBT, &RefusePopups, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(nullptr, g_refusingHook);
  // Taken before the click, so that anything the failed popup leaves behind shows up as a
  // difference.
  const int before = GdiObjectCount();
  RunScript([&] {
    ClickAt(PickerCentre());
    m_parent.m_log.WaitForSize(1);
    ::Sleep(100);
  });
  ::UnhookWindowsHookEx(g_refusingHook);
  // The picker must try once and not again.
  EXPECT_EQ(1, g_refused);
  EXPECT_EQ(std::vector<PickMessage>{Msg(WM_COLORPICK_DROPDOWN, initial)}, m_parent.m_log.Messages())
      << "the drop-down is still told, nothing else";
  EXPECT_FALSE(m_picker.IsPopupOpen());
  EXPECT_EQ(nullptr, OpenPopupOf(m_picker.m_hWnd));
  EXPECT_EQ(nullptr, ::GetCapture());
  Pixels shot = CaptureClient(m_picker.m_hWnd);
  SaveScreenshot(shot, L"picker-refused");
  const CRect arrow = m_picker.GetArrowRect();
  EXPECT_EQ(0, ArrowDifferences(shot, arrow, ReferenceArrow(arrow, 0))) << "drawn closed, not pressed";
  // Temporary wrappers are dropped first so that they do not disturb the count.
  AfxDeleteTempMaps();
  EXPECT_EQ(before, GdiObjectCount()) << "the popup that never opened left nothing behind";

  // And the next click opens the popup as usual.
  m_parent.m_log.Clear();
  RunScript([&] {
    if (!ClickPicker()) return;
    PressKey(VK_ESCAPE);
    m_parent.m_log.WaitForSize(3);
  });
  EXPECT_EQ(3u, m_parent.m_log.Size());
}

// --- placement ---

TEST_F(ColorPickerTest, NearTheBottomRightCornerThePopupOpensAboveAndShiftedLeft) {
  CPickerParent corner;
  // Relies on a screen of 1024 by 768. The picker's left edge lies near 895, so a popup 256 wide
  // would end near 1151, and there is no room below either.
  ASSERT_TRUE(corner.CreateAt(1024 - 140, 768 - 50, 140, 50));
  CColorPicker picker;
  picker.SetDefaultText(L"transparent");
  ASSERT_TRUE(picker.Create(L"Text", WS_VISIBLE, CRect(10, 10, 130, 22), &corner, kPickerId));
  ::SetForegroundWindow(corner.m_hWnd);
  PumpMessages(50);
  CRect rcPicker;
  picker.GetWindowRect(&rcPicker);
  CRect rcPopup;
  RunScript([&] {
    CRect rc;
    picker.GetClientRect(&rc);
    ClickAt(ScreenCentre(picker.m_hWnd, rc));
    HWND hPopup = nullptr;
    WaitUntil([&] { return (hPopup = OpenPopupOf(picker.m_hWnd)) != nullptr; });
    if (!hPopup) return;
    ::Sleep(60);
    ::GetWindowRect(hPopup, &rcPopup);
    SaveScreenshot(CaptureScreen(), L"popup-at-the-corner");
    PressKey(VK_ESCAPE);
    corner.m_log.WaitForSize(3);
  });
  ASSERT_FALSE(rcPopup.IsRectEmpty());
  EXPECT_EQ(1024, rcPopup.right) << "shifted left to the screen's edge";
  // The popup is moved and not cut: its full width at 96 dpi is kept.
  EXPECT_EQ(256, rcPopup.Width());
  EXPECT_EQ(rcPicker.top, rcPopup.bottom) << "above the button";
}

// --- data exchange ---

TEST_F(ColorPickerTest, DataExchangeSetsAndReturnsTheColourExactly) {
  HWND h = ::CreateWindowExW(0, L"BUTTON", L"Border", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 60, 120, 14,
                             m_parent.m_hWnd, reinterpret_cast<HMENU>(157), nullptr, nullptr);
  ASSERT_NE(nullptr, h);
  CColorPicker border;
  COLORREF field = RGB(1, 2, 3);
  {
    CDataExchange load(&m_parent, FALSE);
    // Has to come before DDX_ColorButton, which can set a colour only once control 157 is bound to
    // a picker.
    DDX_Control(&load, 157, border);
    DDX_ColorButton(&load, 157, field);
  }
  EXPECT_EQ(RGB(1, 2, 3), border.GetColor());
  // These must come back unchanged; black, which is 0, must not be confused with having no colour.
  for (COLORREF set : {kNoColor, COLORREF(0), RGB(255, 255, 255)}) {
    border.SetColor(set);
    CDataExchange save(&m_parent, TRUE);
    DDX_ColorButton(&save, 157, field);
    EXPECT_EQ(set, field);
  }

  // A colour accepted in the popup: from no hot cell, Right goes to the custom box, Right again
  // to the first cell (black).
  border.SetColor(RGB(1, 2, 3));
  RunScript([&] {
    CRect rc;
    border.GetClientRect(&rc);
    ClickAt(ScreenCentre(border.m_hWnd, rc));
    if (!WaitUntil([&] { return OpenPopupOf(border.m_hWnd) != nullptr; })) return;
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    PressKey(VK_RETURN);
    // Waits until the popup is gone, so that the accepted colour is in the picker before it is
    // saved.
    WaitUntil([&] { return OpenPopupOf(border.m_hWnd) == nullptr; });
  });
  CDataExchange save(&m_parent, TRUE);
  DDX_ColorButton(&save, 157, field);
  EXPECT_EQ(RGB(0, 0, 0), field);

  // A control that is no picker is left alone.
  COLORREF untouched = RGB(9, 9, 9);
  CDataExchange other(&m_parent, TRUE);
  // The parent has no control with this id, so the call must return without writing to its
  // variable.
  DDX_ColorButton(&other, 999, untouched);
  EXPECT_EQ(RGB(9, 9, 9), untouched);
}

TEST(ColorPickerClassTest, IsCreatableFromItsClassRecord) {
  const CRuntimeClass* pClass = RUNTIME_CLASS(CColorPicker);
  EXPECT_STREQ("CColorPicker", pClass->m_lpszClassName);
  // Creates the object by its class record alone, without a window. The caller owns it and deletes
  // it below.
  CObject* pObject = pClass->CreateObject();
  ASSERT_NE(nullptr, pObject);
  EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CButton)));
  CColorPicker* pPicker = static_cast<CColorPicker*>(pObject);
  EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), pPicker->GetColor());
  EXPECT_FALSE(pPicker->IsPopupOpen());
  delete pObject;
}

}  // namespace
