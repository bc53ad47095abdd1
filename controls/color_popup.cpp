// The colour palette popup: its window, painting, mouse, keyboard, tooltips and the end of a
// selection.
#include "controls/color_popup.h"

#include <vector>

#include "afx/windows/common_dialogs.h"

#include "controls/color_messages.h"
#include "controls/color_table.h"

namespace {

// The two highlight colours are fixed, while the rest of the popup takes its background and lines
// from the system colours at each paint.
const COLORREF kHighlightBackground = RGB(252, 241, 194);
const COLORREF kHighlightFrame = RGB(242, 149, 54);
const UINT_PTR kCellToolId = 1;  // one ID for every cell; the tooltip tells them apart by rectangle
// NONCLIENTMETRICSW without its last field (iPaddedBorderWidth), which older systems reject.
const UINT kNonClientMetricsSize = 500;

// A client DC on a null window covers the whole screen, so the density is known before the popup
// has a window; the constructor needs it for m_layout.
int ScreenDpiX() {
  CClientDC screen(nullptr);
  return screen.GetDeviceCaps(LOGPIXELSX);
}

// The table colour as a palette-relative colour, so that a palette device shows it through the
// popup's own palette.
COLORREF PaletteRelative(COLORREF crColor) { return crColor | 0x02000000; }

// Draw3dRect with the same colour twice gives a plain one-pixel frame just inside rc.
void FrameHighlight(CDC* pDC, const CRect& rc) { pDC->Draw3dRect(&rc, kHighlightFrame, kHighlightFrame); }

}  // namespace

// The font must exist before CreatePopup runs, because LayoutWindow measures the box texts with
// it. A constructor cannot return CreatePopup's FALSE, so the caller learns of a failure from the
// missing window handle.
CColorPopup::CColorPopup(CPoint pt, COLORREF crColor, CWnd* pPicker, LPCWSTR pszDefaultText, LPCWSTR pszCustomText)
    : m_layout(ScreenDpiX(), ::GetSystemMetrics(SM_CXEDGE)) {
  CreateMessageFont();
  CreateTablePalette();
  m_pPicker = pPicker;
  m_crInitial = m_crCurrent = crColor;
  m_strDefaultBoxText = pszDefaultText ? pszDefaultText : L"";
  m_strCustomBoxText = pszCustomText ? pszCustomText : L"";
  CreatePopup(pt, crColor, pPicker, pszDefaultText, pszCustomText);
}

CColorPopup::~CColorPopup() = default;

void CColorPopup::CreateMessageFont() {
  NONCLIENTMETRICSW metrics = {};
  // The shortened size goes both into cbSize and into the call, which have to agree for the system
  // to fill the structure.
  metrics.cbSize = kNonClientMetricsSize;
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0))
    m_font.CreateFontIndirect(&metrics.lfMessageFont);
}

void CColorPopup::CreateTablePalette() {
  // LOGPALETTE already contains one PALETTEENTRY, hence the count less one: 8 bytes plus 139
  // entries of 4 make 564 bytes for 140 colours.
  std::vector<BYTE> buffer(sizeof(LOGPALETTE) + (kNamedColorCount - 1) * sizeof(PALETTEENTRY));
  LOGPALETTE* pLogPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  pLogPalette->palVersion = 0x300;
  pLogPalette->palNumEntries = kNamedColorCount;
  for (int k = 0; k < kNamedColorCount; ++k) {
    const COLORREF cr = g_namedColors[k].crColor;
    pLogPalette->palPalEntry[k] = {GetRValue(cr), GetGValue(cr), GetBValue(cr), 0};
  }
  m_palette.CreatePalette(pLogPalette);
}

BOOL CColorPopup::CreatePopup(CPoint pt, COLORREF crColor, CWnd* pPicker, LPCWSTR pszDefaultText,
                              LPCWSTR pszCustomText) {
  m_pPicker = pPicker;
  m_crInitial = m_crCurrent = crColor;
  // A class background given as a system colour is its index plus one, cast to a brush; no brush
  // is created or freed.
  LPCWSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, nullptr,
                                          reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
  // The 100 by 100 size is provisional. LayoutWindow needs a window for its DC, and afterwards
  // keeps only the top left corner and sets the real size.
  if (!lpszClass ||
      !CreateEx(0, lpszClass, L"", WS_POPUP | WS_VISIBLE, pt.x, pt.y, 100, 100,
                pPicker ? pPicker->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  // Set only once the window exists, so that a PostNcDestroy during a failed creation does not
  // delete an object the caller still holds.
  m_bOwnsItself = true;
  if (pszDefaultText) m_strDefaultBoxText = pszDefaultText;
  if (pszCustomText) m_strCustomBoxText = pszCustomText;
  // The order matters: the tips take their rectangles from the finished layout, and MatchColor
  // asks it which boxes exist.
  LayoutWindow();
  AddCellTips();
  MatchColor(crColor);
  SetCapture();
  return TRUE;
}

// Measures the box texts, lets m_layout place everything, then moves the window. One size, the
// widest and the tallest of both texts, serves both boxes: texts of 60 by 13 and 80 by 12 give 80
// by 13. Without texts it stays 0 by 0.
void CColorPopup::LayoutWindow() {
  CSize text(0, 0);
  if (!m_strDefaultBoxText.IsEmpty() || !m_strCustomBoxText.IsEmpty()) {
    CClientDC dc(this);
    CDCStateGuard guard(&dc);
    guard.SelectObject(&m_font);
    for (const CString* pText : {&m_strDefaultBoxText, &m_strCustomBoxText}) {
      if (pText->IsEmpty()) continue;
      CSize extent = dc.GetTextExtent(*pText);
      if (extent.cx > text.cx) text.cx = extent.cx;
      if (extent.cy > text.cy) text.cy = extent.cy;
    }
  }
  m_layout.Layout(text, !m_strDefaultBoxText.IsEmpty(), !m_strCustomBoxText.IsEmpty());

  CRect rcWindow;
  GetWindowRect(&rcWindow);
  CRect rcPicker;
  if (m_pPicker && m_pPicker->GetSafeHwnd()) m_pPicker->GetWindowRect(&rcPicker);
  // Kept in screen coordinates, because OnLButtonUp tests the mouse position against it to tell a
  // click inside from one outside.
  m_rcPopup = PaletteLayout::FitToScreen(
      CRect(rcWindow.TopLeft(), m_layout.PopupSize()),
      CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)), rcPicker.Height());
  MoveWindow(&m_rcPopup, TRUE);
}

void CColorPopup::AddCellTips() {
  if (!m_tooltip.Create(this)) return;  // the popup works without tips
  // A cell's index is also its index in g_namedColors, so the layout may not have more cells than
  // the table has entries.
  for (int k = 0; k < m_layout.m_nCellCount; ++k) {
    const CRect rc = m_layout.CellRect(k);
    m_tooltip.AddTool(this, g_namedColors[k].pszName, &rc, kCellToolId);
  }
}

void CColorPopup::MatchColor(COLORREF crColor) {
  // Without a default box kNoColor goes on to the search like other colours, matches no entry
  // there and ends at the custom box or at no cell.
  if (crColor == kNoColor && m_layout.HasDefaultBox()) {
    m_nChosenCell = CELL_DEFAULT;
    return;
  }
  for (int k = 0; k < kNamedColorCount; ++k) {
    if (g_namedColors[k].crColor == crColor) {
      m_nChosenCell = k;
      return;
    }
  }
  m_nChosenCell = m_layout.HasCustomBox() ? CELL_CUSTOM : CELL_NONE;
}

// --- painting ---

void CColorPopup::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  // The whole grid is drawn off the screen and copied in one step, so it does not flicker.
  CDC memory;
  // Declared after the memory DC and before the guard: at the end the guard deselects the bitmap
  // first, then the bitmap is deleted, then the DC.
  CBitmap bitmap;
  if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height()))
    return;
  CDCStateGuard guard(&memory);
  guard.SelectObject(&bitmap);
  memory.FillSolidRect(&rcClient, ::GetSysColor(COLOR_WINDOW));
  if (m_layout.HasDefaultBox()) PaintCell(&memory, CELL_DEFAULT);
  for (int k = 0; k < m_layout.m_nCellCount; ++k) PaintCell(&memory, k);
  if (m_layout.HasCustomBox()) PaintCell(&memory, CELL_CUSTOM);
  const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
  // Drawn after the cells, so that none of them paints over the popup's border.
  memory.Draw3dRect(&rcClient, crShadow, crShadow);
  dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &memory, 0, 0, SRCCOPY);
}

// Draws straight to the window, without the off-screen bitmap, as only one cell changes.
// SelectCell uses it for the old and the new hot cell.
void CColorPopup::RepaintCell(int nCell) {
  CClientDC dc(this);
  PaintCell(&dc, nCell);
}

void CColorPopup::PaintCell(CDC* pDC, int nCell) {
  if (nCell == CELL_DEFAULT || nCell == CELL_CUSTOM) {
    // A box that is left out has an empty rectangle and is skipped here, whichever caller asks for
    // it.
    if (!m_layout.CellRect(nCell).IsRectEmpty()) PaintTextBox(pDC, nCell);
  } else if (nCell >= 0 && nCell < m_layout.m_nCellCount) {
    PaintColorCell(pDC, nCell);
  }
}

void CColorPopup::PaintTextBox(CDC* pDC, int nCell) {
  const int i = m_layout.m_nInset;
  const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
  const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
  const bool bHighlighted = IsHighlighted(nCell);
  CRect rcFill = m_layout.CellRect(nCell);
  if (nCell == CELL_CUSTOM) {
    // Below a two-line separator that parts the box from the grid.
    const CRect rcBox = rcFill;
    // The separator takes the top of the box and the fill starts below it. With an inset of 2 the
    // fill begins 4 pixels down, and the two lines start 4 pixels in and are 8 pixels shorter than
    // the box.
    rcFill.top += 2 * i;
    pDC->FillSolidRect(&rcFill, crWindow);
    pDC->FillSolidRect(rcBox.left + 2 * i, rcBox.top, rcBox.Width() - 4 * i, 1, crShadow);
    pDC->FillSolidRect(rcBox.left + 2 * i, rcBox.top + 1, rcBox.Width() - 4 * i, 1,
                       ::GetSysColor(COLOR_BTNHIGHLIGHT));
  } else {
    pDC->FillSolidRect(&rcFill, crWindow);
  }
  CRect rcInner = rcFill;
  rcInner.DeflateRect(1, 1);
  pDC->FillSolidRect(&rcInner, bHighlighted ? kHighlightBackground : crWindow);
  if (nCell == CELL_DEFAULT) {
    CRect rcOutline = rcInner;
    rcOutline.DeflateRect(2 * i, 2 * i);
    // The pen is declared before the guard, so it is deselected before it is deleted.
    CPen pen(PS_SOLID, 1, crShadow);
    CDCStateGuard guard(pDC);
    guard.SelectObject(&pen);
    // Rectangle fills with the current brush; the null brush keeps the highlight background inside
    // the outline.
    guard.SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&rcOutline);
  }
  if (bHighlighted) FrameHighlight(pDC, rcInner);
  PaintBoxText(pDC, nCell, rcInner);
}

void CColorPopup::PaintBoxText(CDC* pDC, int nCell, const CRect& rcInner) {
  const CString& text = nCell == CELL_DEFAULT ? m_strDefaultBoxText : m_strCustomBoxText;
  CDCStateGuard guard(pDC);
  guard.SelectObject(&m_font);
  // Otherwise the text would be drawn on a block of the background colour that FillSolidRect left
  // set.
  guard.SetBkMode(TRANSPARENT);
  CRect rcText = rcInner;
  pDC->DrawText(text, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CColorPopup::PaintColorCell(CDC* pDC, int nCell) {
  CPalette* pOldPalette = nullptr;
  const bool bPaletteDevice = (pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
  if (bPaletteDevice) {
    // The palette has to be selected and realized before the brush is made and used, or the
    // palette-relative colour would be matched against another palette.
    pOldPalette = pDC->SelectPalette(&m_palette, FALSE);
    pDC->RealizePalette();
  }
  const CRect rcCell = m_layout.CellRect(nCell);
  const bool bHighlighted = IsHighlighted(nCell);
  pDC->FillSolidRect(&rcCell, bHighlighted ? kHighlightBackground : ::GetSysColor(COLOR_WINDOW));
  if (bHighlighted) FrameHighlight(pDC, rcCell);

  CRect rcSwatch = rcCell;
  // With an inset of 2 the swatch lies 3 pixels inside the cell, which leaves a ring for the
  // highlight and its frame.
  rcSwatch.DeflateRect(m_layout.m_nInset + 1, m_layout.m_nInset + 1);
  {
    CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CBrush brush(PaletteRelative(g_namedColors[nCell].crColor));
    CDCStateGuard guard(pDC);
    guard.SelectObject(&pen);
    guard.SelectObject(&brush);
    pDC->Rectangle(&rcSwatch);
  }
  if (pOldPalette) pDC->SelectPalette(pOldPalette, FALSE);
}

// --- selection ---

void CColorPopup::Report(UINT nMessage, COLORREF crColor) {
  // SendMessage returns only after the picker has handled the report, so an accept or cancel is
  // dealt with before the popup destroys itself.
  if (m_pPicker && m_pPicker->GetSafeHwnd()) m_pPicker->SendMessage(nMessage, crColor, 0);
}

void CColorPopup::SelectCell(int nCell) {
  if (m_nHotCell != CELL_NONE) {
    const int nOld = m_nHotCell;
    // Cleared before the repaint, because IsHighlighted reads it: the old cell would otherwise be
    // drawn highlighted again. The chosen cell keeps its highlight either way.
    m_nHotCell = CELL_NONE;
    RepaintCell(nOld);
  }
  m_nHotCell = nCell;
  RepaintCell(nCell);
  if (nCell == CELL_CUSTOM) {
    // The custom colour is not known until the dialog closes, so the picker shows the opening
    // colour meanwhile. m_crCurrent can stay as it is, since FinishSelection replaces it for this
    // box.
    Report(WM_COLORPICK_CHANGE, m_crInitial);
  } else if (nCell == CELL_DEFAULT) {
    m_crCurrent = kNoColor;
    Report(WM_COLORPICK_CHANGE, m_crCurrent);
  } else if (nCell >= 0 && nCell < m_layout.m_nCellCount) {
    m_crCurrent = g_namedColors[nCell].crColor;
    Report(WM_COLORPICK_CHANGE, m_crCurrent);
  }
}

void CColorPopup::OnMouseMove(UINT nFlags, CPoint point) {
  const int nTarget = m_layout.CellFromPoint(point);
  // Moves within the hot cell report nothing, and a point on no cell leaves the last cell hot.
  if (nTarget != CELL_NONE && nTarget != m_nHotCell) SelectCell(nTarget);
  CWnd::OnMouseMove(nFlags, point);
}

void CColorPopup::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  // The message position is in screen coordinates like m_rcPopup. Its words are 16 bits wide: x =
  // -5 arrives as 65531 and the cast to short makes it -5 again.
  const DWORD dwPos = ::GetMessagePos();
  // Signed: a popup partly above or left of the primary screen has negative coordinates.
  const CPoint ptScreen(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
  // Must stay the last statement, as the object may be deleted on return; the base class is
  // therefore called first.
  FinishSelection(m_rcPopup.PtInRect(ptScreen));
}

void CColorPopup::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  switch (nChar) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      SelectCell(m_layout.CellAfterKey(nChar, m_nHotCell));
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
    case VK_RETURN:
    case VK_SPACE:
      // With no hot cell yet m_crCurrent is still the opening colour, and that is what gets
      // accepted. Return at once afterwards, since the object may be gone.
      FinishSelection(true);
      return;
    case VK_ESCAPE:
      m_crCurrent = m_crInitial;
      FinishSelection(false);
      return;
    default:
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  }
}

// Mouse, keyboard and deactivation all end here. The capture is released first, so that the colour
// dialog can receive the mouse.
void CColorPopup::FinishSelection(bool bAccept) {
  if (m_bClosing) return;
  ::ReleaseCapture();
  if (bAccept && m_nHotCell == CELL_CUSTOM) {
    m_bDialogOpen = TRUE;
    CColorDialog dialog(m_crInitial, CC_FULLOPEN | CC_ANYCOLOR, this);
    if (dialog.DoModal() == IDOK)
      m_crCurrent = dialog.GetColor();
    else
      bAccept = false;
    m_bDialogOpen = FALSE;
  }
  // Undoes the hovering: opened with red and moved over blue, a cancelled popup reports red.
  if (!bAccept) m_crCurrent = m_crInitial;
  Report(bAccept ? WM_COLORPICK_ACCEPT : WM_COLORPICK_CANCEL, m_crCurrent);
  // An end that comes while the colour dialog is shown reports, and leaves the window to the
  // end that follows the dialog.
  if (m_bDialogOpen) return;
  // DestroyWindow can send this window further messages, and one of them may ask for another end;
  // the flag stops it at the top.
  m_bClosing = true;
  DestroyWindow();  // deletes this object
}

// --- other messages ---

BOOL CColorPopup::PreTranslateMessage(MSG* pMsg) {
  if (m_tooltip.GetSafeHwnd()) m_tooltip.RelayEvent(pMsg);
  HWND hCapture = ::GetCapture();
  // Only a capture held by another window is taken back. When there is none, as after OnKillFocus,
  // it stays released.
  if (hCapture && hCapture != m_hWnd) SetCapture();
  return CWnd::PreTranslateMessage(pMsg);
}

void CColorPopup::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  ::ReleaseCapture();
}

// The base class comes first because FinishSelection may delete the object.
void CColorPopup::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CWnd::OnActivateApp(bActive, dwThreadID);
  if (!bActive) FinishSelection(false);
}

BOOL CColorPopup::OnQueryNewPalette() {
  Invalidate(TRUE);
  return CWnd::OnQueryNewPalette();
}

void CColorPopup::OnPaletteChanged(CWnd* pFocusWnd) {
  CWnd::OnPaletteChanged(pFocusWnd);
  // The popup's own palette change is skipped, or its repaint would realize the palette and bring
  // the same message again.
  if (!pFocusWnd || pFocusWnd->GetSafeHwnd() != m_hWnd) Invalidate(TRUE);
}

// The last call the window makes on its object, so deleting it is possible here and no member may
// be touched afterwards.
void CColorPopup::PostNcDestroy() {
  if (m_bOwnsItself) delete this;
}

BEGIN_MESSAGE_MAP(CColorPopup, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_ACTIVATEAPP()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()
