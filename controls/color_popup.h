// CColorPopup: the borderless palette a colour picker opens below itself. A grid of 140 named
// colours, optionally a default box above it (no colour) and a custom box below it (the system
// colour dialog). Every change of the highlighted cell is reported to the picker at once; a
// click, Enter or Space accepts, Escape, a click outside or the application losing activation
// cancels. The popup holds the mouse capture while open and destroys itself, object included,
// when the selection ends. Windows build only.
#pragma once

#include "afx/windows/common_controls.h"
#include "afx/windows/wnd.h"
#include "controls/color_layout.h"

class CColorPopup : public CWnd {
 public:
  // Opens at pt (screen coordinates: the picker's left and bottom edges) with crColor
  // highlighted as chosen, reporting to pPicker. A null or empty text leaves its box out.
  // Allocate it with new and let it go: it deletes itself when the selection ends. When its
  // window cannot be created it stays unowned (GetSafeHwnd is null) and the caller deletes it.
  CColorPopup(CPoint pt, COLORREF crColor, CWnd* pPicker, LPCWSTR pszDefaultText = nullptr,
              LPCWSTR pszCustomText = nullptr);
  ~CColorPopup() override;

  // FALSE when the window cannot be created; nothing is then sent to the picker.
  BOOL CreatePopup(CPoint pt, COLORREF crColor, CWnd* pPicker, LPCWSTR pszDefaultText, LPCWSTR pszCustomText);

  // Relays the popup's mouse messages to its tooltips and takes the capture back from another
  // window, for whichever message loop feeds the popup.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  int GetHotCell() const { return m_nHotCell; }
  int GetChosenCell() const { return m_nChosenCell; }
  const PaletteLayout& GetLayout() const { return m_layout; }
  CRect GetPopupRect() const { return m_rcPopup; }

 protected:
  void PostNcDestroy() override;

  void OnPaint();
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnKillFocus(CWnd* pNewWnd);
  void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* pFocusWnd);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateMessageFont();
  void CreateTablePalette();
  void LayoutWindow();
  void AddCellTips();
  void MatchColor(COLORREF crColor);
  // Makes nCell the hot cell, repainting the old and the new one, and reports its colour.
  void SelectCell(int nCell);
  void RepaintCell(int nCell);
  void PaintCell(CDC* pDC, int nCell);
  void PaintTextBox(CDC* pDC, int nCell);
  void PaintColorCell(CDC* pDC, int nCell);
  void PaintBoxText(CDC* pDC, int nCell, const CRect& rcInner);
  bool IsHighlighted(int nCell) const { return nCell == m_nHotCell || nCell == m_nChosenCell; }
  // Ends the selection once: the colour dialog for an accepted custom box, the report to the
  // picker, then the window's end (which deletes this object).
  void FinishSelection(bool bAccept);
  void Report(UINT nMessage, COLORREF crColor);

  PaletteLayout m_layout;
  int m_nHotCell = CELL_NONE;
  int m_nChosenCell = CELL_NONE;
  CString m_strDefaultBoxText;
  CString m_strCustomBoxText;
  CRect m_rcPopup;  // screen coordinates
  CFont m_font;
  CPalette m_palette;
  COLORREF m_crInitial = 0;
  COLORREF m_crCurrent = 0;
  CToolTipCtrl m_tooltip;
  CWnd* m_pPicker = nullptr;
  BOOL m_bDialogOpen = FALSE;
  bool m_bOwnsItself = false;  // from a successful creation on: the window's end deletes the object
  bool m_bClosing = false;     // the window is being destroyed: later ends are ignored
};
