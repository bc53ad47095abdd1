// CColorPicker: a push button drawn as a drop-down combo box, a colour swatch on the left and a
// drop-down arrow on the right, holding one COLORREF. A click opens the palette popup below it;
// the popup's hovered, accepted and cancelled colours come back to the button, which passes each
// on to its parent (WM_COLORPICK_*, lParam the button's control ID). DDX_ColorButton exchanges
// the colour with a dialog's field. Windows build only.
//
// Use: bind a dialog's push button (DDX_Control or SubclassDlgItem), or Create one on any window
// of ours; its height follows the system's scroll-arrow size and its width at least fits the
// arrow. The window text of the button is never drawn.
#pragma once

#include "afx/windows/controls.h"
#include "afx/windows/data_exchange.h"
#include "controls/color_messages.h"
#include "controls/theme_helper.h"

class CColorPicker : public CButton {
  DECLARE_DYNCREATE(CColorPicker)

 public:
  CColorPicker();
  ~CColorPicker() override;

  COLORREF GetColor() const { return m_crColor; }
  // Stores the colour (0xFF000000 for none) and repaints the button at once when it exists.
  void SetColor(COLORREF crColor);
  // The text of the popup's default box, which stands for no colour; null or empty: no box.
  void SetDefaultText(LPCWSTR pszText);
  // Sizes the button to the arrow and places the arrow at its right edge.
  void AdjustSize();

  BOOL IsPopupOpen() const { return m_bPopupOpen; }
  CRect GetArrowRect() const { return m_rcArrow; }

 protected:
  void PreSubclassWindow() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnClicked();
  LRESULT OnSelChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelEndOK(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelEndCancel(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CThemeHelper m_themeHelper;

 private:
  void OpenPopup();
  void NotifyParent(UINT nMessage, COLORREF crColor);
  void DrawArrow(CDC* pDC, UINT nState);
  // The window whose theme the arrow is drawn with.
  HWND ApplicationWindow() const;

  BOOL m_bPopupOpen = FALSE;
  COLORREF m_crColor;
  CRect m_rcArrow;
  CString m_strDefaultText;
  CString m_strCustomText;
};

// Dialog data exchange for a picker bound earlier in the same exchange: saving stores its
// colour in crColor, loading sets crColor as its colour. The control is prepared first, so a
// failed validation puts the focus on it.
void DDX_ColorButton(CDataExchange* pDX, int nIDC, COLORREF& crColor);
