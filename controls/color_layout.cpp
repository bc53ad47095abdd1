// The colour palette's geometry: scaling, layout, cells, mouse and keyboard targets, screen fit.
#include "controls/color_layout.h"

namespace {

const int kColumns = 14;
const int kCellSizeAt96 = 18;
const int kSwatchMinimumAt96 = 5;  // narrowest swatch inside a cell
const int kSwatchGapAt96 = 2;      // between a cell's edge and its swatch, besides the inset

}  // namespace

int PaletteLayout::ScaleForDpi(int nDpiX, int v) {
  if (nDpiX == 96) return v;
  double f = nDpiX / 96.0;
  if (f < 1.1) f = 1.0;
  return static_cast<int>(v * f + 0.5);
}

PaletteLayout::PaletteLayout(int nDpiX, int nEdge)
    : m_nDpiX(nDpiX), m_nCellSize(ScaleForDpi(nDpiX, kCellSizeAt96)), m_nInset(ScaleForDpi(nDpiX, nEdge)) {
  // Keep a swatch at least Scale(5) wide however wide the edges are.
  const int nMinimum = Scale(kSwatchMinimumAt96);
  if (m_nCellSize - 2 * m_nInset - Scale(kSwatchGapAt96) < nMinimum)
    m_nCellSize = nMinimum + Scale(kSwatchGapAt96) + 2 * m_nInset;
}

void PaletteLayout::Layout(CSize textSize, bool bDefaultBox, bool bCustomBox) {
  const int i = m_nInset;
  const int s = m_nCellSize;
  m_bDefaultBox = bDefaultBox;
  m_bCustomBox = bCustomBox;
  const int nBoxTextWidth = textSize.cx + 2 * i;
  const int nBoxHeight = textSize.cy + 4 * i + Scale(kSwatchGapAt96);

  m_nGridColumns = kColumns;
  m_nGridRows = m_nCellCount / kColumns + (m_nCellCount % kColumns ? 1 : 0);
  int nWidth = kColumns * s + 2 * i;
  int nHeight = m_nGridRows * s + 2 * i;

  m_rcDefaultBox.SetRectEmpty();
  m_rcCustomBox.SetRectEmpty();
  if (m_bDefaultBox) {
    if (nWidth < nBoxTextWidth) nWidth = nBoxTextWidth;
    m_rcDefaultBox.SetRect(i, i, nWidth - i, nBoxHeight + 2 * i);
    nHeight += 2 * i + m_rcDefaultBox.Height();
  }
  if (m_bCustomBox) {
    if (nWidth < nBoxTextWidth) nWidth = nBoxTextWidth;
    m_rcCustomBox.SetRect(i, nHeight, nWidth - i, nHeight + i + nBoxHeight);
    nHeight += 2 * i + m_rcCustomBox.Height();
  }
  m_sizePopup = CSize(nWidth, nHeight);
}

bool PaletteLayout::Exists(int nBox) const {
  return (nBox == CELL_DEFAULT && m_bDefaultBox) || (nBox == CELL_CUSTOM && m_bCustomBox);
}

CRect PaletteLayout::CellRect(int nCell) const {
  if (nCell == CELL_CUSTOM) return m_bCustomBox ? m_rcCustomBox : CRect();
  if (nCell == CELL_DEFAULT) return m_bDefaultBox ? m_rcDefaultBox : CRect();
  if (!IsGridCell(nCell)) return CRect();
  const int nLeft = (nCell % kColumns) * m_nCellSize + m_nInset;
  int nTop = (nCell / kColumns) * m_nCellSize + m_nInset;
  if (m_bDefaultBox) nTop += m_rcDefaultBox.Height() + m_nInset;
  return CRect(nLeft, nTop, nLeft + m_nCellSize, nTop + m_nCellSize);
}

int PaletteLayout::RowOf(int nCell) const {
  if (IsGridCell(nCell)) return nCell / kColumns;
  return Exists(nCell) ? nCell : CELL_NONE;
}

int PaletteLayout::ColumnOf(int nCell) const {
  if (IsGridCell(nCell)) return nCell % kColumns;
  return Exists(nCell) ? nCell : CELL_NONE;
}

int PaletteLayout::CellAt(int nRow, int nColumn) const {
  if ((nRow == CELL_CUSTOM || nColumn == CELL_CUSTOM) && m_bCustomBox) return CELL_CUSTOM;
  if ((nRow == CELL_DEFAULT || nColumn == CELL_DEFAULT) && m_bDefaultBox) return CELL_DEFAULT;
  if (nRow < 0 || nRow >= m_nGridRows || nColumn < 0 || nColumn >= kColumns) return CELL_NONE;
  const int nCell = nRow * kColumns + nColumn;
  return nCell < m_nCellCount ? nCell : CELL_NONE;
}

int PaletteLayout::CellFromPoint(CPoint point) const {
  // The popup holds the mouse capture, so it hears of points anywhere on the screen. Only its
  // own area points at anything: the division below would otherwise take the strip just above
  // or left of the popup (the picker button itself) for the first row or column.
  if (!CRect(CPoint(0, 0), m_sizePopup).PtInRect(point)) return CELL_NONE;
  // The boxes are tested with the point moved by the inset, as the grid is.
  CPoint inner(point.x - m_nInset, point.y - m_nInset);
  if (m_bCustomBox && m_rcCustomBox.PtInRect(inner)) return CELL_CUSTOM;
  if (m_bDefaultBox && m_rcDefaultBox.PtInRect(inner)) return CELL_DEFAULT;
  if (m_bDefaultBox) inner.y -= m_rcDefaultBox.Height();
  // Division truncates toward zero, so the popup's margin left of and above the grid counts
  // as its first column and row.
  const int nCell = CellAt(inner.y / m_nCellSize, inner.x / m_nCellSize);
  return IsGridCell(nCell) ? nCell : CELL_NONE;
}

int PaletteLayout::BoxElse(int nFirstBox, int nSecondBox, int nFallback) const {
  if (Exists(nFirstBox)) return nFirstBox;
  if (Exists(nSecondBox)) return nSecondBox;
  return nFallback;
}

int PaletteLayout::CellAfterKey(UINT nKey, int nHotCell) const {
  const int nRow = RowOf(nHotCell);
  const int nColumn = ColumnOf(nHotCell);
  const bool bFromDefault = nRow == CELL_DEFAULT;
  const bool bFromCustom = nRow == CELL_CUSTOM;
  // A grid position, or (-1, -1) when no cell is hot.
  const int r = bFromDefault || bFromCustom ? CELL_NONE : nRow;
  const int c = bFromDefault || bFromCustom ? CELL_NONE : nColumn;

  switch (nKey) {
    case VK_DOWN: {
      if (bFromDefault) return FirstCell();
      if (bFromCustom) return BoxElse(CELL_DEFAULT, CELL_DEFAULT, FirstCell());
      const int nBelow = CellAt(r + 1, c);
      if (IsGridCell(nBelow)) return nBelow;
      return BoxElse(CELL_CUSTOM, CELL_DEFAULT, FirstCell());
    }
    case VK_UP:
      if (bFromDefault) return BoxElse(CELL_CUSTOM, CELL_CUSTOM, LastCell());
      if (bFromCustom) return LastCell();
      if (r > 0) return CellAt(r - 1, c);
      return BoxElse(CELL_DEFAULT, CELL_CUSTOM, LastCell());
    case VK_RIGHT: {
      if (bFromDefault) return FirstCell();
      if (bFromCustom) return BoxElse(CELL_DEFAULT, CELL_DEFAULT, FirstCell());
      const int nNext = c < kColumns - 1 ? CellAt(r, c + 1) : CellAt(r + 1, 0);
      if (nNext != CELL_NONE) return nNext;
      return BoxElse(CELL_CUSTOM, CELL_DEFAULT, FirstCell());
    }
    case VK_LEFT:
      if (bFromDefault) return BoxElse(CELL_CUSTOM, CELL_CUSTOM, LastCell());
      if (bFromCustom) return LastCell();
      if (c > 0) return CellAt(r, c - 1);
      if (r > 0) return CellAt(r - 1, kColumns - 1);
      return BoxElse(CELL_DEFAULT, CELL_CUSTOM, LastCell());
    default:
      return CELL_NONE;
  }
}

CRect PaletteLayout::FitToScreen(CRect rcPopup, CSize screen, int nPickerHeight) {
  if (rcPopup.right > screen.cx) rcPopup.OffsetRect(screen.cx - rcPopup.right, 0);
  if (rcPopup.left < 0) rcPopup.OffsetRect(-rcPopup.left, 0);
  if (rcPopup.bottom > screen.cy) rcPopup.OffsetRect(0, -(rcPopup.Height() + nPickerHeight));
  return rcPopup;
}
