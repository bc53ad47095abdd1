// CLumivanePage2: the Style page of the tile wall's property sheet, every setting but the slides:
// the grid, the tile images and the text laid over the wall. It edits copies of the object's
// settings (fields of the same names), which the Properties command fills before the sheet
// opens and takes back after OK. Windows build only.
#pragma once

#include "afx/windows/common_controls.h"
#include "afx/windows/property_sheet.h"
#include "controls/color_picker.h"
#include "controls/font_combo.h"

class CLumivanePage2 : public CPropertyPage {
  DECLARE_DYNCREATE(CLumivanePage2)

 public:
  CLumivanePage2();
  ~CLumivanePage2() override;

  // The title and subtitle sizes the two size lists offer, in their order.
  static const int kFontSizes[];
  static const int kFontSizeCount;
  // The font list's entry shown when no installed family begins with the stored one.
  static const wchar_t kFallbackFontFamily[];

  // --- fields exchanged by the selection handlers or the colour buttons ---
  COLORREF m_crBorder = 0;
  COLORREF m_crBackground = 0;
  COLORREF m_crText = 0;
  CString m_strFontFamily;
  int m_nTitleSize = 0;
  int m_nSubtitleSize = 0;

  // --- controls, bound in this order ---
  CSpinButtonCtrl m_spinImageOpacity;   // 5082
  CSpinButtonCtrl m_spinTextSpacing;    // 5087
  CSpinButtonCtrl m_spinAngle;          // 5081
  CSpinButtonCtrl m_spinPaddingH;       // 5098
  CSpinButtonCtrl m_spinPaddingV;       // 5099
  CSpinButtonCtrl m_spinTitleSpeed;     // 5078
  CSpinButtonCtrl m_spinSubtitleSpeed;  // 5079
  CSpinButtonCtrl m_spinColumns;        // 5076
  CSpinButtonCtrl m_spinRows;           // 5095
  CSpinButtonCtrl m_spinBorderWidth;    // 5077
  CSpinButtonCtrl m_spinBorderRadius;   // 5080
  CColorPicker m_btnBackground;         // 155
  CColorPicker m_btnBorder;             // 157
  CComboBox m_comboTitleSize;           // 5042
  CComboBox m_comboSubtitleSize;        // 5045
  CFontCombo m_comboFontFamily;         // 5043
  CSpinButtonCtrl m_spinTextOpacity;    // 5075
  CColorPicker m_btnText;               // 151

  // --- fields exchanged with the page's boxes and lists ---
  int m_nBorderRadius = 0;
  int m_nBorderWidth = 0;
  int m_nRows = 0;
  int m_nColumns = 0;
  int m_nOrientation = -1;
  CString m_strParallaxSpeeds;
  int m_nTextOpacity = 0;
  int m_nTextAlign = -1;
  int m_nVerticalAlign = -1;
  CString m_strTitle;
  CString m_strSubtitle;
  int m_nSubtitleSpeed = 0;
  int m_nTitleSpeed = 0;
  int m_nTextPaddingV = 0;
  int m_nTextPaddingH = 0;
  int m_nAngle = 0;
  CString m_strHeight;
  CString m_strSpacing;
  CString m_strImageWidth;
  CString m_strImageHeight;
  int m_nTextSpacing = 0;
  int m_nImageOpacity = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Opens the help document on the sheet's Help, then the page's own processing.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void OnFontFamilyChange();
  void OnTitleSizeChange();
  void OnSubtitleSizeChange();
  // Sets height, spacing and the image size to the preset of the orientation chosen.
  void OnOrientationChange();
  DECLARE_MESSAGE_MAP()

 private:
  void SetSpinRanges();
  void SelectFontFamily();
  void FillSizeLists();
  // The four lengths of an orientation's preset; false for an orientation without one.
  bool ApplyOrientationPreset(int nOrientation);
  void ShowPresetLengths();
};
