// The geometry of the colour palette popup, apart from its window: sizes scaled to the screen's
// pixel density, where the grid cells and the two text boxes lie, which cell a point or an
// arrow key leads to, and where the popup fits on the screen. Windows build only.
#pragma once

#include "afx/platform.h"
#include "afx/windows/geometry.h"

// Places in the popup besides the grid cells 0..139.
const int CELL_NONE = -1;
const int CELL_CUSTOM = -2;   // the custom box, when it has a text
const int CELL_DEFAULT = -3;  // the default box, when it has a text

class PaletteLayout {
 public:
  // Sizes for a screen of nDpiX pixels per inch whose edges are nEdge pixels (SM_CXEDGE).
  PaletteLayout(int nDpiX, int nEdge);

  // A size given at 96 pixels per inch, at this screen's density. Densities below 1.1 times
  // 96 keep the size unchanged.
  int Scale(int v) const { return ScaleForDpi(m_nDpiX, v); }
  static int ScaleForDpi(int nDpiX, int v);

  // Lays the grid and the boxes out for texts measuring textSize (the larger width and height
  // of the non-empty texts); a box exists when its flag is set. The popup's client size
  // follows (PopupSize).
  void Layout(CSize textSize, bool bDefaultBox, bool bCustomBox);

  bool HasDefaultBox() const { return m_bDefaultBox; }
  bool HasCustomBox() const { return m_bCustomBox; }
  CSize PopupSize() const { return m_sizePopup; }

  // A cell's rectangle in client coordinates: a grid cell, or one of the boxes when it exists;
  // empty for anything else.
  CRect CellRect(int nCell) const;
  // Row and column of a grid cell; a box that exists gives its own value for both, anything
  // else CELL_NONE.
  int RowOf(int nCell) const;
  int ColumnOf(int nCell) const;
  // The place at (row, column): a box when either argument names one that exists, else the grid
  // cell there, else CELL_NONE.
  int CellAt(int nRow, int nColumn) const;

  // The place the mouse at a client point points at: a box, a grid cell, or CELL_NONE when the
  // point is over neither or outside the popup (the hot cell then stays).
  int CellFromPoint(CPoint point) const;
  // Where an arrow key (VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN) leads from the hot cell;
  // CELL_NONE for any other key.
  int CellAfterKey(UINT nKey, int nHotCell) const;

  // The popup rectangle (screen coordinates) moved to fit a primary screen of the given size:
  // shifted left past the right edge, right past the left edge, and above the picker (whose
  // window is nPickerHeight high) when it would reach below the bottom.
  static CRect FitToScreen(CRect rcPopup, CSize screen, int nPickerHeight);

  int m_nDpiX;
  int m_nCellCount = 140;
  int m_nGridColumns = 0;
  int m_nGridRows = 0;
  int m_nCellSize;
  int m_nInset;
  CRect m_rcDefaultBox;
  CRect m_rcCustomBox;

 private:
  bool IsGridCell(int nCell) const { return nCell >= 0 && nCell < m_nCellCount; }
  int FirstCell() const { return 0; }
  int LastCell() const { return m_nCellCount - 1; }
  // The first of the two boxes that exists, else the fallback cell.
  int BoxElse(int nFirstBox, int nSecondBox, int nFallback) const;
  bool Exists(int nBox) const;

  bool m_bDefaultBox = false;
  bool m_bCustomBox = false;
  CSize m_sizePopup;
};
