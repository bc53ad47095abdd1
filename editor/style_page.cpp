// The Style page: data exchange in its fixed order, the spin ranges, the font and size lists
// and the orientation presets.
#include "editor/style_page.h"

#include <cwchar>

#include "editor/property_help.h"
#include "res/resource.h"

namespace {

struct SpinRange {
  int nID;
  short nLower;
  short nUpper;
};

// Set in this order; the ranges limit the arrows only, typed values are taken as they are.
const SpinRange kSpinRanges[] = {
    {IDC_STYLE_BORDER_WIDTH_SPIN, 0, 99},     {IDC_STYLE_BORDER_RADIUS_SPIN, 0, 999},
    {IDC_STYLE_ROWS_SPIN, 0, 99},             {IDC_STYLE_COLUMNS_SPIN, 0, 99},
    {IDC_STYLE_TEXT_SPACING_SPIN, 0, 999},    {IDC_STYLE_PADDING_V_SPIN, 0, 999},
    {IDC_STYLE_PADDING_H_SPIN, 0, 999},       {IDC_STYLE_TEXT_OPACITY_SPIN, 0, 255},
    {IDC_STYLE_ANGLE_SPIN, -360, 360},        {IDC_STYLE_IMAGE_OPACITY_SPIN, 0, 100},
    {IDC_STYLE_TITLE_SPEED_SPIN, -99, 99},    {IDC_STYLE_SUBTITLE_SPEED_SPIN, -99, 99},
};

struct OrientationPreset {
  LPCWSTR height;
  LPCWSTR spacing;
  LPCWSTR imageWidth;
  LPCWSTR imageHeight;
};

// By orientation: 0 vertical, 1 horizontal.
const OrientationPreset kOrientationPresets[] = {
    {L"100vh", L"2vw", L"100%", L"25vw"},
    {L"50vw", L"2vw", L"", L""},
};

CString FormatSize(int nSize) {
  CString text;
  text.Format(L"%d", nSize);
  return text;
}

// A choice list's index, exchanged as DDX_CBIndex does, except that a list without a selection
// gives nothing back: a stored value the list does not offer (an orientation of 2, a text
// alignment of 9) is shown as no selection and stays as it was, rather than becoming -1.
void ExchangeChoice(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->m_bSaveAndValidate && ::SendMessageW(pDX->PrepareCtrl(nIDC), CB_GETCURSEL, 0, 0) == CB_ERR) return;
  DDX_CBIndex(pDX, nIDC, value);
}

// The selected entry's text; false when the list has no selection.
bool SelectedText(const CComboBox& combo, CString& text) {
  int nSel = combo.GetCurSel();
  if (nSel == CB_ERR) return false;
  combo.GetLBText(nSel, text);
  return true;
}

}  // namespace

const int CLumivanePage2::kFontSizes[] = {6,  7,  8,  9,  10, 11,  12,  13,  14,  15,  16,  18,
                                          20, 22, 24, 26, 28, 32,  36,  40,  48,  56,  64,  72,
                                          80, 88, 96, 104, 112, 120, 128, 136, 144, 152, 160};
const int CLumivanePage2::kFontSizeCount = sizeof kFontSizes / sizeof kFontSizes[0];
const wchar_t CLumivanePage2::kFallbackFontFamily[] = L"Arial";

IMPLEMENT_DYNCREATE(CLumivanePage2, CPropertyPage)

BEGIN_MESSAGE_MAP(CLumivanePage2, CPropertyPage)
  ON_CBN_SELCHANGE(IDC_STYLE_FONT_FAMILY, &CLumivanePage2::OnFontFamilyChange)
  ON_CBN_SELCHANGE(IDC_STYLE_TITLE_SIZE, &CLumivanePage2::OnTitleSizeChange)
  ON_CBN_SELCHANGE(IDC_STYLE_SUBTITLE_SIZE, &CLumivanePage2::OnSubtitleSizeChange)
  ON_CBN_SELCHANGE(IDC_STYLE_ORIENTATION, &CLumivanePage2::OnOrientationChange)
END_MESSAGE_MAP()

CLumivanePage2::CLumivanePage2() : CPropertyPage(IDD_STYLE_PAGE) {}
CLumivanePage2::~CLumivanePage2() = default;

void CLumivanePage2::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STYLE_IMAGE_OPACITY_SPIN, m_spinImageOpacity);
  DDX_Control(pDX, IDC_STYLE_TEXT_SPACING_SPIN, m_spinTextSpacing);
  DDX_Control(pDX, IDC_STYLE_ANGLE_SPIN, m_spinAngle);
  DDX_Control(pDX, IDC_STYLE_PADDING_H_SPIN, m_spinPaddingH);
  DDX_Control(pDX, IDC_STYLE_PADDING_V_SPIN, m_spinPaddingV);
  DDX_Control(pDX, IDC_STYLE_TITLE_SPEED_SPIN, m_spinTitleSpeed);
  DDX_Control(pDX, IDC_STYLE_SUBTITLE_SPEED_SPIN, m_spinSubtitleSpeed);
  DDX_Control(pDX, IDC_STYLE_COLUMNS_SPIN, m_spinColumns);
  DDX_Control(pDX, IDC_STYLE_ROWS_SPIN, m_spinRows);
  DDX_Control(pDX, IDC_STYLE_BORDER_WIDTH_SPIN, m_spinBorderWidth);
  DDX_Control(pDX, IDC_STYLE_BORDER_RADIUS_SPIN, m_spinBorderRadius);
  DDX_Control(pDX, IDC_STYLE_BACKGROUND, m_btnBackground);
  DDX_Control(pDX, IDC_STYLE_BORDER_COLOR, m_btnBorder);
  DDX_Control(pDX, IDC_STYLE_TITLE_SIZE, m_comboTitleSize);
  DDX_Control(pDX, IDC_STYLE_SUBTITLE_SIZE, m_comboSubtitleSize);
  DDX_Control(pDX, IDC_STYLE_FONT_FAMILY, m_comboFontFamily);
  DDX_Control(pDX, IDC_STYLE_TEXT_OPACITY_SPIN, m_spinTextOpacity);
  DDX_Control(pDX, IDC_STYLE_TEXT_COLOR, m_btnText);

  DDX_Text(pDX, IDC_STYLE_BORDER_RADIUS, m_nBorderRadius);
  DDX_Text(pDX, IDC_STYLE_BORDER_WIDTH, m_nBorderWidth);
  DDX_Text(pDX, IDC_STYLE_ROWS, m_nRows);
  DDX_Text(pDX, IDC_STYLE_COLUMNS, m_nColumns);
  ExchangeChoice(pDX, IDC_STYLE_ORIENTATION, m_nOrientation);
  DDX_Text(pDX, IDC_STYLE_PARALLAX_SPEEDS, m_strParallaxSpeeds);
  DDX_Text(pDX, IDC_STYLE_TEXT_OPACITY, m_nTextOpacity);
  ExchangeChoice(pDX, IDC_STYLE_TEXT_ALIGN, m_nTextAlign);
  ExchangeChoice(pDX, IDC_STYLE_VERTICAL_ALIGN, m_nVerticalAlign);
  DDX_Text(pDX, IDC_STYLE_TITLE, m_strTitle);
  DDX_Text(pDX, IDC_STYLE_SUBTITLE, m_strSubtitle);
  DDX_Text(pDX, IDC_STYLE_SUBTITLE_SPEED, m_nSubtitleSpeed);
  DDX_Text(pDX, IDC_STYLE_TITLE_SPEED, m_nTitleSpeed);
  DDX_Text(pDX, IDC_STYLE_PADDING_V, m_nTextPaddingV);
  DDX_Text(pDX, IDC_STYLE_PADDING_H, m_nTextPaddingH);
  DDX_Text(pDX, IDC_STYLE_ANGLE, m_nAngle);
  DDX_Text(pDX, IDC_STYLE_HEIGHT, m_strHeight);
  DDX_Text(pDX, IDC_STYLE_SPACING, m_strSpacing);
  DDX_Text(pDX, IDC_STYLE_IMAGE_WIDTH, m_strImageWidth);
  DDX_Text(pDX, IDC_STYLE_IMAGE_HEIGHT, m_strImageHeight);
  DDX_Text(pDX, IDC_STYLE_TEXT_SPACING, m_nTextSpacing);
  DDX_Text(pDX, IDC_STYLE_IMAGE_OPACITY, m_nImageOpacity);
  DDX_ColorButton(pDX, IDC_STYLE_BORDER_COLOR, m_crBorder);
  DDX_ColorButton(pDX, IDC_STYLE_BACKGROUND, m_crBackground);
  DDX_ColorButton(pDX, IDC_STYLE_TEXT_COLOR, m_crText);
}

BOOL CLumivanePage2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetSpinRanges();
  m_btnBackground.SetDefaultText(L"transparent");
  SelectFontFamily();
  FillSizeLists();
  return TRUE;
}

BOOL CLumivanePage2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  OpenHelpOnSheetHelp(lParam);
  return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CLumivanePage2::SetSpinRanges() {
  for (const SpinRange& range : kSpinRanges)
    SendDlgItemMessage(range.nID, UDM_SETRANGE, 0, MAKELPARAM(range.nUpper, range.nLower));
}

void CLumivanePage2::SelectFontFamily() {
  // Only what the list shows changes: the field keeps the stored family until the user picks one.
  if (m_comboFontFamily.SelectString(-1, m_strFontFamily) == CB_ERR)
    m_comboFontFamily.SelectString(-1, kFallbackFontFamily);
}

void CLumivanePage2::FillSizeLists() {
  for (int nSize : kFontSizes) {
    CString text = FormatSize(nSize);
    m_comboTitleSize.AddString(text);
    m_comboSubtitleSize.AddString(text);
  }
  // A size the lists do not offer leaves its list without a selection; the field keeps it.
  m_comboTitleSize.SetCurSel(m_comboTitleSize.FindStringExact(-1, FormatSize(m_nTitleSize)));
  m_comboSubtitleSize.SetCurSel(m_comboSubtitleSize.FindStringExact(-1, FormatSize(m_nSubtitleSize)));
}

void CLumivanePage2::OnFontFamilyChange() {
  CString text;
  if (SelectedText(m_comboFontFamily, text)) m_strFontFamily = text;
}

void CLumivanePage2::OnTitleSizeChange() {
  CString text;
  if (SelectedText(m_comboTitleSize, text)) m_nTitleSize = static_cast<int>(std::wcstol(text, nullptr, 10));
}

void CLumivanePage2::OnSubtitleSizeChange() {
  CString text;
  if (SelectedText(m_comboSubtitleSize, text)) m_nSubtitleSize = static_cast<int>(std::wcstol(text, nullptr, 10));
}

void CLumivanePage2::OnOrientationChange() {
  if (UpdateData(TRUE)) {
    ApplyOrientationPreset(m_nOrientation);
    UpdateData(FALSE);
    return;
  }
  // A box was refused (the user has been told, and the focus is on it). Writing every field back
  // would put the old orientation over the new choice and the old value over what the user is
  // mending, so only the four lengths follow the new orientation.
  if (ApplyOrientationPreset(static_cast<int>(SendDlgItemMessage(IDC_STYLE_ORIENTATION, CB_GETCURSEL)))) ShowPresetLengths();
}

bool CLumivanePage2::ApplyOrientationPreset(int nOrientation) {
  const int nPresets = static_cast<int>(sizeof kOrientationPresets / sizeof kOrientationPresets[0]);
  if (nOrientation < 0 || nOrientation >= nPresets) return false;
  const OrientationPreset& preset = kOrientationPresets[nOrientation];
  m_strHeight = preset.height;
  m_strSpacing = preset.spacing;
  m_strImageWidth = preset.imageWidth;
  m_strImageHeight = preset.imageHeight;
  return true;
}

void CLumivanePage2::ShowPresetLengths() {
  SetDlgItemText(IDC_STYLE_HEIGHT, m_strHeight);
  SetDlgItemText(IDC_STYLE_SPACING, m_strSpacing);
  SetDlgItemText(IDC_STYLE_IMAGE_WIDTH, m_strImageWidth);
  SetDlgItemText(IDC_STYLE_IMAGE_HEIGHT, m_strImageHeight);
}
