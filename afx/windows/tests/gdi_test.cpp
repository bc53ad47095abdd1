// Device contexts and GDI objects of the layer, read back as pixels and handle counts.
#include <gtest/gtest.h>

#include "afx/windows/wnd.h"
#include "tests/ui/window_test.h"

namespace {

// Passed to each MemoryCanvas as its starting colour and never used as an ink here, so a pixel
// that still has it counts as untouched.
const COLORREF kCanvas = RGB(10, 20, 30);

TEST(Gdi, Draw3dRectPutsTopLeftAndBottomRightColoursOnTheInnerEdge) {
  const COLORREF tl = RGB(200, 0, 0), br = RGB(0, 0, 200);
  struct Case { RECT r; };
  // An ordinary 6 by 4 rectangle, then a 2 by 2 one that is all edge, then a single pixel where
  // the near and far edges coincide.
  for (Case c : {Case{{2, 3, 8, 7}}, Case{{0, 0, 2, 2}}, Case{{4, 4, 5, 5}}}) {
    MemoryCanvas canvas(12, 10, kCanvas);
    CDC::FromHandle(canvas.Dc())->Draw3dRect(&c.r, tl, br);
    Pixels p = canvas.Read();
    const RECT& r = c.r;
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        bool farEdge = x == r.right - 1 || y == r.bottom - 1;
        bool nearEdge = x == r.left || y == r.top;
        // The far edge is tested before the near one, so the two shared corners belong to the
        // bottom-right colour. For the rectangle 2,3,8,7 the pixel (2,3) is tl, while (7,3) and
        // (2,6) are br, and (3,4) inside keeps the canvas colour. The 1 by 1 rectangle comes out
        // as br.
        COLORREF want = !inside ? kCanvas : farEdge ? br : nearEdge ? tl : kCanvas;
        ASSERT_EQ(want, p.At(x, y)) << "at " << x << "," << y << " of rect " << r.left << "," << r.top << ","
                                    << r.right << "," << r.bottom;
      }
    }
  }
  // FromHandle makes temporary wrappers, and no message loop runs here to free them when idle, so
  // the test does it itself.
  AfxDeleteTempMaps();
}

TEST(Gdi, FillSolidRectFillsRightAndBottomExclusiveAndLeavesTheBackgroundColourSet) {
  MemoryCanvas canvas(10, 10, kCanvas);
  CDC* dc = CDC::FromHandle(canvas.Dc());
  CRect r(1, 2, 6, 9);
  dc->FillSolidRect(&r, RGB(1, 2, 3));
  Pixels p = canvas.Read();
  // The rectangle 1,2,6,9 is 5 wide and 7 high, so 35 pixels must match. A fill that included the
  // right or bottom edge would show up in the outside count below.
  EXPECT_EQ(r.Width() * r.Height(), p.Count(r, RGB(1, 2, 3)));
  EXPECT_EQ(0, p.CountOutsideNot(r, kCanvas));
  // The background colour stays changed after the call, so code that draws text or hatches
  // afterwards must set its own.
  EXPECT_EQ(RGB(1, 2, 3), dc->GetBkColor());
  AfxDeleteTempMaps();
}

TEST(Gdi, SelectObjectGivesThePreviousObjectAsATemporaryThatOwnsNothing) {
  MemoryCanvas canvas(4, 4, kCanvas);
  CDC* dc = CDC::FromHandle(canvas.Dc());
  EXPECT_EQ(dc, CDC::FromHandle(canvas.Dc()));  // one wrapper per handle
  // Read before the selection, because this is the handle the returned temporary has to carry.
  HGDIOBJ stockFont = ::GetCurrentObject(canvas.Dc(), OBJ_FONT);
  CFont font;
  LOGFONTW lf = {};
  lf.lfHeight = -12;
  lstrcpyW(lf.lfFaceName, L"Tahoma");
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  CFont* previous = dc->SelectObject(&font);
  ASSERT_NE(nullptr, previous);
  EXPECT_EQ(stockFont, previous->m_hObject);
  EXPECT_EQ(font.m_hObject, dc->GetCurrentFont()->m_hObject);
  EXPECT_EQ(previous, CFont::FromHandle(static_cast<HFONT>(stockFont))) << "one wrapper per handle";
  // Selecting the earlier font also takes `font` out of the context, as GDI requires before its
  // destructor deletes the handle. The result is found through the temporary wrappers even though
  // a CFont already owns the handle, so callers must compare m_hObject and not pointers.
  CFont* back = dc->SelectObject(previous);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(font.m_hObject, back->m_hObject);
  EXPECT_NE(&font, back) << "a temporary, not the owner";
  EXPECT_GT(AfxGetTempMapCount(), 0u);
  AfxDeleteTempMaps();
  EXPECT_EQ(0u, AfxGetTempMapCount());
  EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), ::GetObjectType(canvas.Dc())) << "freeing the wrapper left the context";
  EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), ::GetObjectType(font.m_hObject));
  EXPECT_EQ(nullptr, dc->SelectObject(static_cast<CFont*>(nullptr)));
}

TEST(Gdi, EachObjectDeletesWhatItHoldsAndDetachGivesItBack) {
  const int before = GdiObjectCount();
  ASSERT_GT(before, 0) << "the GDI count must be readable";
  // Declared outside the block so that the detached handle can be examined after the destructors
  // have run.
  HGDIOBJ kept = nullptr;
  {
    CBrush brush(RGB(1, 2, 3));
    CPen pen(PS_SOLID, 1, RGB(4, 5, 6));
    CFont font;
    LOGFONTW lf = {};
    lf.lfHeight = -11;
    font.CreateFontIndirect(&lf);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&memory, 8, 8);
    // LOGPALETTE has room for one entry, so the array behind it supplies the other two in
    // adjoining memory. Red, green and blue become indexes 0, 1 and 2, and the count in the head
    // must agree with that.
    struct { LOGPALETTE head; PALETTEENTRY more[2]; } pal = {{0x300, 3, {{255, 0, 0, 0}}}, {{0, 255, 0, 0}, {0, 0, 255, 0}}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&pal.head));
    EXPECT_EQ(3, palette.GetEntryCount());
    // RGB(0, 0, 250) is not in the palette; the closest entry is pure blue at index 2.
    EXPECT_EQ(2u, palette.GetNearestPaletteIndex(RGB(0, 0, 250)));
    CBrush detached(RGB(7, 8, 9));
    kept = detached.Detach();
    // Brush, pen, font, memory context, bitmap and palette make six; the detached brush is the
    // seventh, since Detach gives up ownership without deleting.
    EXPECT_EQ(before + 7, GdiObjectCount()) << "six objects held and one given back";
  }
  EXPECT_EQ(before + 1, GdiObjectCount());
  // Its CBrush is already destroyed, so a valid brush type here shows that the handle now belongs
  // to the caller.
  EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), ::GetObjectType(kept));
  ::DeleteObject(kept);
  EXPECT_EQ(before, GdiObjectCount());
}

TEST(Gdi, AttachRefusesASecondHandle) {
  CBrush brush(RGB(1, 1, 1));
  HBRUSH other = ::CreateSolidBrush(RGB(2, 2, 2));
  // A refused Attach takes no ownership, which is why the test deletes `other` itself.
  EXPECT_FALSE(brush.Attach(other));
  // Null is refused even by an object that holds nothing.
  EXPECT_FALSE(CBrush().Attach(nullptr));
  ::DeleteObject(other);
}

TEST(Gdi, ImageListDrawsWhatWasAdded) {
  MemoryCanvas canvas(20, 20, kCanvas);
  CDC* dc = CDC::FromHandle(canvas.Dc());
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap image;
  // Made compatible with the canvas and not with `memory`: a new memory context holds a monochrome
  // bitmap, and a bitmap compatible with that could not keep the green.
  image.CreateCompatibleBitmap(dc, 8, 8);
  CBitmap* old = memory.SelectObject(&image);
  memory.FillSolidRect(0, 0, 8, 8, RGB(0, 200, 0));
  // The bitmap has to leave the context before Add, because an image list cannot copy from a
  // bitmap that is still selected.
  memory.SelectObject(old);
  CImageList list;
  ASSERT_TRUE(list.Create(8, 8, ILC_COLOR32, 1, 1));
  EXPECT_EQ(0, list.Add(&image, static_cast<CBitmap*>(nullptr)));
  EXPECT_EQ(1, list.GetImageCount());
  EXPECT_TRUE(list.Draw(dc, 0, CPoint(5, 6), ILD_NORMAL));
  Pixels p = canvas.Read();
  // The 8 by 8 image drawn at (5, 6) ends before (13, 14), which gives 64 pixels.
  EXPECT_EQ(64, p.Count(CRect(5, 6, 13, 14), RGB(0, 200, 0)));
  EXPECT_EQ(0, p.CountOutsideNot(CRect(5, 6, 13, 14), kCanvas));
  AfxDeleteTempMaps();
}

TEST(Gdi, DrawingCallsStayInTheirRectangle) {
  const CRect r(4, 3, 16, 11);
  const COLORREF ink = RGB(0, 160, 0);
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and get the rectangle and ink as
    // arguments.
    void (*draw)(CDC* dc, CRect r, COLORREF ink);
  } cases[] = {
      {"Rectangle",
       [](CDC* dc, CRect r, COLORREF ink) {
         // Pen and brush share the ink, so outline and interior can be counted as one colour.
         CPen pen(PS_SOLID, 1, ink);
         CBrush brush(ink);
         CPen* oldPen = dc->SelectObject(&pen);
         CBrush* oldBrush = dc->SelectObject(&brush);
         dc->Rectangle(&r);
         // Both old objects go back before the local pen and brush are destroyed at the end of the
         // lambda.
         dc->SelectObject(oldPen);
         dc->SelectObject(oldBrush);
       }},
      {"DrawFrameControl", [](CDC* dc, CRect r, COLORREF) { dc->DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLDOWN); }},
      {"DrawFocusRect", [](CDC* dc, CRect r, COLORREF) { dc->DrawFocusRect(&r); }},
      {"BitBlt",
       [](CDC* dc, CRect r, COLORREF ink) {
         CDC memory;
         memory.CreateCompatibleDC(dc);
         CBitmap bitmap;
         bitmap.CreateCompatibleBitmap(dc, r.Width(), r.Height());
         CBitmap* old = memory.SelectObject(&bitmap);
         memory.FillSolidRect(0, 0, r.Width(), r.Height(), ink);
         dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, SRCCOPY);
         memory.SelectObject(old);
       }},
  };
  for (const Case& c : cases) {
    MemoryCanvas canvas(20, 14, kCanvas);
    c.draw(CDC::FromHandle(canvas.Dc()), r, ink);
    Pixels p = canvas.Read();
    // Frame controls and focus rectangles do not use the ink, so the shared checks ask just two
    // things: nothing changed outside, and at least one of the 96 pixels inside did.
    EXPECT_EQ(0, p.CountOutsideNot(r, kCanvas)) << c.name;
    EXPECT_LT(p.Count(r, kCanvas), r.Width() * r.Height()) << c.name << " drew nothing";
    AfxDeleteTempMaps();
  }
  // Rectangle and BitBlt cover exactly the rectangle, right and bottom edges exclusive.
  MemoryCanvas canvas(20, 14, kCanvas);
  // The first entry is Rectangle; with r 12 wide and 8 high, all 96 pixels must be ink.
  cases[0].draw(CDC::FromHandle(canvas.Dc()), r, ink);
  EXPECT_EQ(r.Width() * r.Height(), canvas.Read().Count(r, ink));
  AfxDeleteTempMaps();
}

TEST(Gdi, SelectPaletteGivesThePreviousPaletteBack) {
  MemoryCanvas canvas(4, 4, kCanvas);
  CDC* dc = CDC::FromHandle(canvas.Dc());
  struct { LOGPALETTE head; PALETTEENTRY more[1]; } pal = {{0x300, 2, {{255, 0, 0, 0}}}, {{0, 0, 255, 0}}};
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(&pal.head));
  CPalette* previous = dc->SelectPalette(&palette, FALSE);
  ASSERT_NE(nullptr, previous);
  EXPECT_EQ(::GetStockObject(DEFAULT_PALETTE), previous->m_hObject);
  dc->RealizePalette();
  // Puts the default palette back and, by the handle returned, shows that the new one had been
  // selected. It also frees the palette for deletion by its destructor.
  EXPECT_EQ(palette.m_hObject, dc->SelectPalette(previous, FALSE)->m_hObject);
  AfxDeleteTempMaps();
}

// What a context holds, for comparing before and after a drawing function.
struct ContextState {
  HGDIOBJ pen, brush, font, bitmap;
  COLORREF text, background;
  int mode;
  explicit ContextState(HDC h)
      : pen(::GetCurrentObject(h, OBJ_PEN)), brush(::GetCurrentObject(h, OBJ_BRUSH)),
        font(::GetCurrentObject(h, OBJ_FONT)), bitmap(::GetCurrentObject(h, OBJ_BITMAP)),
        text(::GetTextColor(h)), background(::GetBkColor(h)), mode(::GetBkMode(h)) {}
  // Compares handles, so an equal-looking but different pen or font still counts as a change.
  bool operator==(const ContextState& o) const {
    return pen == o.pen && brush == o.brush && font == o.font && bitmap == o.bitmap && text == o.text &&
           background == o.background && mode == o.mode;
  }
};

// Changes the context step by step and leaves after `steps` of them, as a function with early
// returns does; its objects are made before the guard, so they are deselected before they go.
// Whether it drew anything.
bool DrawInSteps(CDC* dc, int steps) {
  CPen pen(PS_SOLID, 1, RGB(250, 0, 0));
  CBrush brush(RGB(0, 0, 250));
  CFont font, second;
  LOGFONTW lf = {};
  lf.lfHeight = -11;
  font.CreateFontIndirect(&lf);
  second.CreateFontIndirect(&lf);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, 4, 4);
  CDCStateGuard guard(dc);
  // The selection comes before the step test, so steps == 1 leaves with the pen already changed. A
  // failed selection also returns false, which the caller notices at step 6, where it expects
  // true.
  if (!guard.SelectObject(&pen) || steps == 1) return false;
  if (!guard.SelectObject(&brush) || steps == 2) return false;
  guard.SetTextColor(RGB(1, 2, 3));
  guard.SetBkColor(RGB(4, 5, 6));
  if (!guard.SelectObject(&font) || steps == 3) return false;
  guard.SetBkMode(TRANSPARENT);
  guard.SetTextColor(RGB(7, 8, 9));  // a second change: the first value is still the one put back
  if (!guard.SelectObject(&second) || steps == 4) return false;
  // Drawn while the canvas's bitmap is still selected, so the red outline starts at (1, 1) of the
  // canvas and can be read after the guard has finished.
  dc->Rectangle(1, 1, 5, 5);
  if (!guard.SelectObject(&bitmap) || steps == 5) return false;  // a memory context's own bitmap replaced
  return true;
}

TEST(Gdi, TheStateGuardPutsBackWhatWasChangedOnEveryWayOut) {
  const int before = GdiObjectCount();
  // Steps 1 to 5 leave early, each with more changed than the one before; 6 runs to the end.
  for (int steps = 1; steps <= 6; ++steps) {
    MemoryCanvas canvas(8, 8, kCanvas);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // Not the default text colour, so a guard that reset to black instead of the earlier value
    // would fail.
    dc->SetTextColor(RGB(90, 91, 92));
    dc->SetBkMode(OPAQUE);
    const ContextState start(canvas.Dc());
    EXPECT_EQ(steps == 6, DrawInSteps(dc, steps));
    EXPECT_TRUE(start == ContextState(canvas.Dc())) << "left after " << steps << " steps";
    if (steps >= 5) {
      EXPECT_EQ(RGB(250, 0, 0), canvas.Read().At(1, 1)) << "the canvas's own bitmap is back, with the drawing on it";
    }
    AfxDeleteTempMaps();
  }
  // GDI does not delete an object that is still selected, so a wrong order of restoring and
  // deleting would raise this count.
  EXPECT_EQ(before, GdiObjectCount()) << "each object was deselected, then deleted";

  // A guard without a context can be built and destroyed; its selections just report failure.
  CDCStateGuard nothing(static_cast<CDC*>(nullptr));
  EXPECT_FALSE(nothing.SelectStockObject(BLACK_PEN));
  MemoryCanvas canvas(4, 4, kCanvas);
  CDCStateGuard guard(canvas.Dc());
  HRGN region = ::CreateRectRgn(0, 0, 2, 2);
  // For a region, the Win32 SelectObject returns a complexity code and not the previous object, so
  // there is nothing to restore. The test still owns the region and deletes it.
  EXPECT_FALSE(guard.SelectObject(region)) << "a region cannot be put back";
  EXPECT_FALSE(guard.SelectObject(static_cast<HGDIOBJ>(nullptr)));
  ::DeleteObject(region);
}

}  // namespace
