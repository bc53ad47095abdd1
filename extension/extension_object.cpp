// CZentaraExtension: construction, defaults, the small operations, and the slide entries.
#include "extension/extension_object.h"

#include "extension/slide_entry.h"

namespace {
// The position of a text here is the value m_nEasing holds and the project record stores, so
// inserting or reordering lines would give saved objects another easing. With 15 lines the valid
// values run from 0 to 14.
const WCHAR* const kEasings[] = {
    _T("linear"),
    _T("ease"),
    _T("ease-in"),
    _T("ease-out"),
    _T("ease-in-out"),
    _T("cubic-bezier(0.680, -0.550, 0.265, 1.550)"),
    _T("cubic-bezier(0.3, 1.4, 0.5, 0.9)"),
    _T("cubic-bezier(0, 0, 0.2, 1)"),
    _T("cubic-bezier(0.17, 0.67, 0.05, 1.29)"),
    _T("cubic-bezier(0.2, 1, 0.3, 1)"),
    _T("cubic-bezier(0.22, 0.61, 0.36, 1)"),
    _T("cubic-bezier(0.4, 0, 0.2, 1)"),
    _T("cubic-bezier(0.44, 0.05, 0.55, 0.95)"),
    _T("cubic-bezier(1, 0.01, 0, 1)"),
    _T("cubic-bezier(1, 0.68, 0.16, 0.9)"),
};
const int kEasingCount = sizeof kEasings / sizeof kEasings[0];
}  // namespace

// m_nCurrentBreakpoint has to be set before the body runs, because SetDefaults ends by storing an
// entry under that number.
CZentaraExtension::CZentaraExtension()
    : m_rcPosition{0, 0, 0, 0}, m_nCurrentBreakpoint(LV_INITIAL_BREAKPOINT), m_mapBreakpoints(10) {
  SetDefaults();
}

CZentaraExtension::~CZentaraExtension() = default;

// Resets the settings assigned below but leaves slides, title, subtitle, folders, the current
// breakpoint and other breakpoints' entries as they are.
void CZentaraExtension::SetDefaults() {
  m_nID = 0;
  m_nOrientation = 0;
  m_strParallaxSpeeds = _T("1,-1,1,-1");
  m_nRows = 4;
  m_nColumns = 6;
  m_nTextPaddingV = 20;
  m_nTextPaddingH = 20;
  m_strHeight = _T("100vh");
  m_strSpacing = _T("20px");
  m_strImageWidth = _T("350px");
  m_strImageHeight = _T("250px");
  m_nImageOpacity = 70;
  m_nEasing = 4;
  // Black, not "no colour": that is the separate value LV_NO_COLOR.
  m_crBackground = 0;
  m_crBorder = 0;
  m_nBorderRadius = 0;
  m_nBorderWidth = 0;
  m_crText = 0xFFFFFF;
  m_nTextOpacity = 200;
  m_nTextSpacing = 2;
  m_strFontFamily = _T("Arial");
  m_nTitleSize = 48;
  m_nSubtitleSize = 36;
  m_nTextAlign = 1;
  m_nVerticalAlign = 1;
  m_nSubtitleSpeed = -1;
  m_nTitleSpeed = 3;
  m_nAngle = 25;
  // Overwrites the current breakpoint's entry with "48|36|100vh|20px|350px|250px"; without it, the
  // next load of that breakpoint would bring the earlier values back.
  StoreBreakpointData();
}

// A loaded record may hold any number, so the index is checked: 4 gives "ease-in-out", 15 gives an
// empty string.
CString CZentaraExtension::GetEasing() {
  return (m_nEasing >= 0 && m_nEasing < kEasingCount) ? CString(kEasings[m_nEasing]) : CString();
}

int CZentaraExtension::GetVersion() { return 10; }
void CZentaraExtension::Move(const RECT* rect) { if (rect) m_rcPosition = *rect; }
int CZentaraExtension::UseDIV() { return 1; }
void CZentaraExtension::GetMinimumSize(int& width, int& height) { width = 10; height = 10; }
CString CZentaraExtension::GetBkColor() { return CString(); }
CString CZentaraExtension::GetTheme() { return CString(); }
CString CZentaraExtension::GetUniqueName() { return CString(); }
void CZentaraExtension::SetUniqueName(LPCWSTR) {}
// Null is parsed as an empty text, so Parse is not handed a null pointer.
void CZentaraExtension::SetSiteStructure(LPCWSTR lpszText) { m_siteStructure.Parse(lpszText ? lpszText : _T("")); }
void CZentaraExtension::SetID(int nID) { m_nID = nID; }
int CZentaraExtension::IncludePngFix() { return 0; }
int CZentaraExtension::GetURLCount() { return 0; }
CString CZentaraExtension::GetURL(int) { return CString(); }
void CZentaraExtension::SetURL(int, LPCWSTR) {}
CString CZentaraExtension::GetBkImage() { return CString(); }
CString CZentaraExtension::GetBeginOfBodyHTML() { return CString(); }
void CZentaraExtension::SetStyleSheet(LPCWSTR) {}
void CZentaraExtension::SetRootFolder(LPCWSTR lpszFolder) { m_strRootFolder = lpszFolder; }
void CZentaraExtension::SetSharedFolder(LPCWSTR lpszFolder) { m_strSharedFolder = lpszFolder; }
CString CZentaraExtension::GetEndOfBodyHTML() { return CString(); }
CString CZentaraExtension::GetFontLibrary() { return CString(); }
// Tests the text alone: "0px" still gives 1, and clearing the height gives 3.
int CZentaraExtension::GetDisplayMode() { return m_strHeight.IsEmpty() ? 3 : 1; }
void CZentaraExtension::SetFontLibraryFolder(LPCWSTR, LPCWSTR) {}
CString CZentaraExtension::GetStartofPageHTML() { return CString(); }
void CZentaraExtension::LoadImages() {}

// Replaces the list; entries from an earlier call do not survive, even when the new list is empty.
void CZentaraExtension::SetPublishFolders(CStringArray& list) {
  m_arrPublishFolders.RemoveAll();
  m_arrPublishFolders.Copy(list);
}

// --- slide entries: image|link|target[|carried|carried|carried] ---

int CZentaraExtension::GetAssetCount() { return m_arrSlides.GetSize(); }

CString CZentaraExtension::GetAssetFileName(int nIndex) {
  if (nIndex < 0 || nIndex >= m_arrSlides.GetSize()) return CString();
  return SlideEntry::ImageOf(m_arrSlides[nIndex]);
}

// Keeps link and target and pads to six fields: "b.png" renamed to "b2.png" becomes "b2.png|||||".
// An index outside the list changes nothing.
void CZentaraExtension::SetAssetFileName(int nIndex, LPCWSTR lpszName) {
  if (nIndex < 0 || nIndex >= m_arrSlides.GetSize()) return;
  m_arrSlides[nIndex] = SlideEntry::WithImage(m_arrSlides[nIndex], lpszName);
}
