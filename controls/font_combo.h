// CFontCombo: a drop-down list of the installed TrueType typefaces, symbol fonts left out, each
// entry carrying a copy of its font's LOGFONTW. It fills itself when it is bound to its control
// and frees the copies when the control is destroyed. Windows build only.
#pragma once

#include "afx/windows/controls.h"

class CFontCombo : public CComboBox {
 public:
  CFontCombo() = default;
  ~CFontCombo() override;

  // The height of every item when the control is owner-drawn, and the size the faces are drawn
  // at, in tenths of a point.
  static const int kItemHeight = 14;
  static const int kFacePointSize = 90;

 protected:
  // Fills the list, then binds as every control does.
  void PreSubclassWindow() override;
  // For a control made owner-drawn (with CBS_HASSTRINGS): each face drawn in itself, 9 points.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  // Adds a TrueType, non-symbol face the list does not hold yet.
  void AddFont(const LOGFONTW& font, DWORD fontType);
  static int CALLBACK EnumFontProc(const LOGFONTW* lpLogFont, const TEXTMETRICW* lpMetrics, DWORD dwFontType,
                                   LPARAM lParam);
};
