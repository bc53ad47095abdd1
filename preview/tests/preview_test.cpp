// The design-view placeholder, read back pixel by pixel: from a memory canvas, and from a real
// window that paints it in WM_PAINT, as the host's design view does.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>

#include "afx/windows/wnd.h"
#include "extension/extension_object.h"
#include "tests/ui/window_test.h"

namespace {

const COLORREF kCanvas = RGB(40, 90, 160);  // the host's page under the object
const COLORREF kFrame = RGB(128, 128, 128);
const COLORREF kWhite = RGB(255, 255, 255);

// Where the label may lie: the rectangle's middle, as wide as the label and one line high,
// with a little room for the font's overhang.
CRect LabelBox(const RECT& r) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE size;
  ::GetTextExtentPoint32W(dc, L"Lumivane", 8, &size);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  CRect inner(r);
  inner.DeflateRect(1, 1);
  CPoint c = CRect(r).CenterPoint();
  CRect box(c.x - size.cx / 2 - 3, c.y - size.cy / 2 - 3, c.x + size.cx / 2 + 3, c.y + size.cy / 2 + 3);
  box.left = std::max(box.left, inner.left);
  box.top = std::max(box.top, inner.top);
  box.right = std::min(box.right, inner.right);
  box.bottom = std::min(box.bottom, inner.bottom);
  return box;
}

// Pixels inside r but outside box that are not colour c.
int CountBetweenNot(const Pixels& p, const RECT& r, const RECT& box, COLORREF c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (!CRect(box).PtInRect(CPoint(x, y)) && p.At(x, y) != c) ++n;
  return n;
}

// The four lines along the rectangle's innermost edge pixels, all in the frame colour.
void ExpectFrame(const Pixels& p, const RECT& r, const char* name) {
  for (int x = r.left; x < r.right; ++x) {
    ASSERT_EQ(kFrame, p.At(x, r.top)) << name << ": top at " << x;
    ASSERT_EQ(kFrame, p.At(x, r.bottom - 1)) << name << ": bottom at " << x;
  }
  for (int y = r.top; y < r.bottom; ++y) {
    ASSERT_EQ(kFrame, p.At(r.left, y)) << name << ": left at " << y;
    ASSERT_EQ(kFrame, p.At(r.right - 1, y)) << name << ": right at " << y;
  }
}

Pixels DrawOnCanvas(CZentaraExtension& object, const RECT& r, int width = 200, int height = 100) {
  MemoryCanvas canvas(width, height, kCanvas);
  object.Draw(canvas.Dc(), &r);
  AfxDeleteTempMaps();
  return canvas.Read();
}

TEST(Preview, FillsLabelsAndFramesTheRectangleAndNothingElse) {
  struct Case {
    const char* name;
    COLORREF background;
    COLORREF text;
    RECT r;
  } cases[] = {
      {"defaults", 0x000000, 0xFFFFFF, {20, 15, 180, 85}},
      {"colours", RGB(255, 220, 0), RGB(200, 0, 0), {5, 30, 150, 70}},
      {"no fill over the page", LV_NO_COLOR, 0xFFFFFF, {20, 15, 180, 85}},
  };
  for (const Case& c : cases) {
    CZentaraExtension object;
    object.m_crBackground = c.background;
    object.m_crText = c.text;
    RECT moved = {1, 2, 3, 4};
    object.Move(&moved);
    Pixels p = DrawOnCanvas(object, c.r);
    SaveScreenshot(p, CString(StringFromUtf8(c.name)));
    EXPECT_EQ(CRect(c.r), CRect(object.m_rcPosition)) << c.name << ": Draw keeps the rectangle it was given";

    EXPECT_EQ(0, p.CountOutsideNot(c.r, kCanvas)) << c.name << ": nothing drawn outside";
    ExpectFrame(p, c.r, c.name);
    CRect inner(c.r);
    inner.DeflateRect(1, 1);
    CRect box = LabelBox(c.r);
    COLORREF fill = c.background == LV_NO_COLOR ? kCanvas : c.background;
    EXPECT_EQ(0, CountBetweenNot(p, inner, box, fill)) << c.name << ": the fill everywhere but the label";
    EXPECT_GE(p.Count(box, c.text), 15) << c.name << ": label pixels in the text colour at the centre";
    EXPECT_LE(p.Count(box, c.text), box.Width() * box.Height() / 2) << c.name << ": a label, not a block";
  }
}

TEST(Preview, ANarrowRectangleEndsTheLabelWithAnEllipsisAndALowOneClipsIt) {
  CZentaraExtension object;  // white on black
  CRect wide(10, 10, 190, 50);
  Pixels full = DrawOnCanvas(object, wide);
  const int fullColumns = full.ColumnsWith(LabelBox(wide), kWhite);
  ASSERT_GT(fullColumns, 20);

  CRect narrow(60, 20, 60 + 30, 60);
  Pixels cut = DrawOnCanvas(object, narrow);
  SaveScreenshot(cut, L"narrow");
  CRect inner(narrow);
  inner.DeflateRect(1, 1);
  const int cutColumns = cut.ColumnsWith(inner, kWhite);
  EXPECT_GT(cutColumns, 0);
  EXPECT_LT(cutColumns, fullColumns) << "fewer columns than the whole label";
  // The shortened label is still centred (how far in it starts depends on the font's widths).
  const int first = cut.FirstColumnWith(inner, kWhite);
  const int last = cut.LastColumnWith(inner, kWhite);
  EXPECT_LE(std::abs((first - inner.left) - (inner.right - 1 - last)), 2) << "centred: " << first << ".." << last;
  // It ends in dots: the last columns with text hold white pixels on the baseline only, where
  // a label merely clipped would show the strokes of letters there.
  CRect tail(last - 5, inner.top, last + 1, inner.bottom);
  int rowsInTail = 0;
  for (int y = tail.top; y < tail.bottom; ++y) rowsInTail += cut.Count(CRect(tail.left, y, tail.right, y + 1), kWhite) > 0;
  EXPECT_LE(rowsInTail, 2) << "an ellipsis at the end";
  EXPECT_EQ(0, cut.CountOutsideNot(narrow, kCanvas));
  ExpectFrame(cut, narrow, "narrow");

  CRect low(20, 40, 180, 48);  // lower than one line of text
  Pixels clipped = DrawOnCanvas(object, low);
  SaveScreenshot(clipped, L"low");
  inner = low;
  inner.DeflateRect(1, 1);
  EXPECT_GT(clipped.Count(inner, kWhite), 0) << "the middle of the line shows";
  EXPECT_EQ(0, clipped.CountOutsideNot(low, kCanvas)) << "clipped at the rectangle";
  ExpectFrame(clipped, low, "low");
}

TEST(Preview, LeavesTheContextAsItFoundItAndNoGdiObjectBehind) {
  HFONT ownFont = ::CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  struct Case {
    HGDIOBJ font;
    COLORREF text;
    int bkMode;
  } cases[] = {
      {::GetStockObject(SYSTEM_FONT), RGB(0, 0, 255), OPAQUE},
      {ownFont, RGB(1, 2, 3), TRANSPARENT},
  };
  for (const Case& c : cases) {
    MemoryCanvas canvas(100, 60, kCanvas);
    HDC dc = canvas.Dc();
    ::SelectObject(dc, c.font);
    ::SetTextColor(dc, c.text);
    ::SetBkMode(dc, c.bkMode);
    CZentaraExtension object;
    RECT r = {5, 5, 95, 55};
    object.Draw(dc, &r);  // a first call, so that what GDI caches for itself is in place
    AfxDeleteTempMaps();

    const int before = GdiObjectCount();
    HBRUSH probe = ::CreateSolidBrush(0);
    ASSERT_EQ(before + 1, GdiObjectCount()) << "the count sees a new object";
    ::DeleteObject(probe);
    for (int i = 0; i < 5; ++i) object.Draw(dc, &r);
    AfxDeleteTempMaps();
    EXPECT_EQ(before, GdiObjectCount()) << "every font made for a call is deleted";
    EXPECT_EQ(c.font, ::GetCurrentObject(dc, OBJ_FONT));
    EXPECT_EQ(c.text, ::GetTextColor(dc));
    EXPECT_EQ(c.bkMode, ::GetBkMode(dc));
  }
  ::DeleteObject(ownFont);
}

TEST(Preview, WithoutAContextOrARectangleNothingIsDrawn) {
  CZentaraExtension object;
  RECT moved = {1, 2, 30, 40};
  object.Move(&moved);
  object.Draw(nullptr, nullptr);
  EXPECT_EQ(CRect(moved), CRect(object.m_rcPosition)) << "no rectangle: the last one stays";
  RECT r = {5, 6, 70, 80};
  object.Draw(nullptr, &r);
  EXPECT_EQ(CRect(r), CRect(object.m_rcPosition)) << "no context: the rectangle is still recorded";

  MemoryCanvas canvas(50, 50, kCanvas);
  object.Draw(canvas.Dc(), nullptr);
  EXPECT_EQ(0, canvas.Read().CountOutsideNot(CRect(), kCanvas));
}

// The host's design view, in short: a page in its own colour with two tile walls on it, the
// second without a background colour.
class CDesignView : public CWnd {
 public:
  CZentaraExtension m_filled;
  CZentaraExtension m_unfilled;
  CRect m_rcFilled{20, 20, 200, 100};
  CRect m_rcUnfilled{220, 20, 400, 100};

 protected:
  void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kCanvas);
    m_filled.Draw(dc, &m_rcFilled);
    m_unfilled.Draw(dc, &m_rcUnfilled);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDesignView, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(PreviewWindow, PaintsInARealWindow) {
  CDesignView view;
  view.m_unfilled.m_crBackground = LV_NO_COLOR;
  ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"Design view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 440,
                            180, nullptr, nullptr));
  view.UpdateWindow();
  PumpMessages(300);
  Pixels p = CaptureClient(view.m_hWnd);
  SaveScreenshot(p, L"design-view");
  SaveScreenshot(CaptureScreen(), L"design-view-screen");
  ASSERT_FALSE(p.IsEmpty());
  for (const CRect* r : {&view.m_rcFilled, &view.m_rcUnfilled}) {
    ExpectFrame(p, *r, "window");
    EXPECT_GE(p.Count(LabelBox(*r), kWhite), 15);
  }
  EXPECT_EQ(RGB(0, 0, 0), p.At(view.m_rcFilled.left + 3, view.m_rcFilled.top + 3));
  EXPECT_EQ(kCanvas, p.At(view.m_rcUnfilled.left + 3, view.m_rcUnfilled.top + 3));
  EXPECT_EQ(kCanvas, p.At(210, 60)) << "the page between the two";
  view.DestroyWindow();
  AfxDeleteTempMaps();
}

}  // namespace
