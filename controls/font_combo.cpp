// CFontCombo: filling the list from the system's fonts, freeing it, and owner drawing.
#include "controls/font_combo.h"

BEGIN_MESSAGE_MAP(CFontCombo, CComboBox)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// Destroyed while this class's message map still serves the window, so that WM_DESTROY frees
// what the entries hold; the base class's destructor would destroy it too late for that.
CFontCombo::~CFontCombo() {
  if (m_hWnd) DestroyWindow();
}

void CFontCombo::PreSubclassWindow() {
  FillList();
  CComboBox::PreSubclassWindow();
}

void CFontCombo::FillList() {
  CClientDC dc(this);
  ::EnumFontsW(dc.GetSafeHdc(), nullptr, &CFontCombo::EnumFontProc, reinterpret_cast<LPARAM>(this));
}

int CALLBACK CFontCombo::EnumFontProc(const LOGFONTW* lpLogFont, const TEXTMETRICW*, DWORD dwFontType, LPARAM lParam) {
  reinterpret_cast<CFontCombo*>(lParam)->AddFont(*lpLogFont, dwFontType);
  return 1;  // every font is visited
}

void CFontCombo::AddFont(const LOGFONTW& font, DWORD fontType) {
  if (fontType != TRUETYPE_FONTTYPE || font.lfCharSet == SYMBOL_CHARSET) return;
  // One entry per face: Wine reports a face once for each character set it covers.
  if (FindStringExact(-1, font.lfFaceName) != CB_ERR) return;
  int index = AddString(font.lfFaceName);
  if (index < 0) return;
  LOGFONTW* copy = new LOGFONTW(font);
  if (SetItemDataPtr(index, copy) == CB_ERR) {
    DeleteString(static_cast<UINT>(index));
    delete copy;
  }
}

void CFontCombo::OnDestroy() {
  int count = GetCount();
  for (int i = 0; i < count; ++i) {
    void* p = GetItemDataPtr(i);
    if (p != reinterpret_cast<void*>(static_cast<INT_PTR>(CB_ERR))) delete static_cast<LOGFONTW*>(p);
  }
  CComboBox::OnDestroy();
}

void CFontCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { lpMeasureItemStruct->itemHeight = kItemHeight; }

void CFontCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rect(lpDrawItemStruct->rcItem);
  bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  COLORREF fill = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  CFont font;  // before the guard: deleted after the guard has deselected it
  CDCStateGuard guard(pDC);
  guard.SetBkMode(TRANSPARENT);
  guard.SetBkColor(fill);  // FillSolidRect leaves its colour set
  pDC->FillSolidRect(&rect, fill);
  guard.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  int index = static_cast<int>(lpDrawItemStruct->itemID);
  if (index < 0) {
    pDC->DrawFocusRect(&rect);
    return;
  }
  CString text;
  GetLBText(index, text);
  void* stored = GetItemDataPtr(index);
  if (stored && stored != reinterpret_cast<void*>(static_cast<INT_PTR>(CB_ERR))) {
    // The face at a point size, as the screen shows it.
    LOGFONTW face = *static_cast<const LOGFONTW*>(stored);
    CClientDC screen(nullptr);
    face.lfHeight = -::MulDiv(kFacePointSize, screen.GetDeviceCaps(LOGPIXELSY), 720);
    face.lfWidth = 0;
    if (font.CreateFontIndirect(&face)) guard.SelectObject(&font);
  }
  pDC->DrawText(text, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
