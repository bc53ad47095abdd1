// The colour picker button: sizing, owner drawing (themed and classic), the popup it opens and
// the notifications it passes on; and its dialog data exchange.
#include "controls/color_picker.h"

#include <algorithm>

#include "controls/color_popup.h"
#include "controls/color_table.h"

namespace {

const int kComboDropDownPart = 1;  // the combo box's drop-down button
const int kComboStateNormal = 1;
const int kComboStatePressed = 3;

}  // namespace

HWND CColorPicker::ApplicationWindow() const {
  // The window that owns, at the root, the dialog this button is on: the application's main
  // window when the dialog belongs to it. A live window, so the helper's cached theme fits.
  return m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOTOWNER) : nullptr;
}

IMPLEMENT_DYNCREATE(CColorPicker, CButton)

CColorPicker::CColorPicker() : m_crColor(::GetSysColor(COLOR_BTNFACE)), m_strCustomText(L"More Colors...") {}

CColorPicker::~CColorPicker() = default;

void CColorPicker::SetColor(COLORREF crColor) {
  m_crColor = crColor;
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CColorPicker::SetDefaultText(LPCWSTR pszText) { m_strDefaultText = pszText ? pszText : L""; }

void CColorPicker::PreSubclassWindow() {
  ModifyStyle(0, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
  AdjustSize();
}

int CColorPicker::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
  AdjustSize();
  return 0;
}

void CColorPicker::AdjustSize() {
  const int cx = ::GetSystemMetrics(SM_CXEDGE);
  const int cy = ::GetSystemMetrics(SM_CYEDGE);
  const int nArrowWidth = std::max(::GetSystemMetrics(SM_CXHTHUMB), 5 * cx);
  const int nArrowHeight = std::max(::GetSystemMetrics(SM_CYVTHUMB), 5 * cy);
  const int a = std::max(nArrowWidth, nArrowHeight);  // the arrow is square

  CRect rc;
  GetWindowRect(&rc);
  if (CWnd* pParent = GetParent()) pParent->ScreenToClient(&rc);
  MoveWindow(rc.left, rc.top, std::max(rc.Width(), 2 * (a + cx)), a + 2 * cy, TRUE);

  GetWindowRect(&rc);
  const int w = rc.Width();
  const int h = rc.Height();
  m_rcArrow.SetRect(w - a - cx, cy, w - cx, h - cy);
}

// --- drawing ---

void CColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  UINT nState = lpDrawItemStruct->itemState;
  if (m_bPopupOpen) nState |= ODS_SELECTED;
  DrawArrow(pDC, nState);

  const CRect rcItem(lpDrawItemStruct->rcItem);
  const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
  pDC->Draw3dRect(&rcItem, crShadow, crShadow);

  CRect rcSwatch = rcItem;
  rcSwatch.DeflateRect(3, 3);
  rcSwatch.right -= m_rcArrow.Width();
  rcSwatch.bottom += 1;
  const bool bFace = (nState & ODS_DISABLED) || m_crColor == kNoColor;
  {
    CBrush brush(bFace ? ::GetSysColor(COLOR_BTNFACE) : m_crColor);
    CDCStateGuard guard(pDC);
    guard.SelectObject(&brush);
    guard.SelectStockObject(NULL_PEN);
    pDC->Rectangle(&rcSwatch);  // with the null pen: all but the last column and row
  }

  if (nState & ODS_FOCUS) {
    rcSwatch.DeflateRect(1, 1);
    pDC->DrawFocusRect(&rcSwatch);
  }
}

void CColorPicker::DrawArrow(CDC* pDC, UINT nState) {
  const bool bPressed = (nState & ODS_SELECTED) != 0;
  if (m_themeHelper.IsAppThemed()) {
    if (m_themeHelper.OpenThemeData(ApplicationWindow(), L"COMBOBOX")) {
      // Left open: the next paint finds it in the helper's cache.
      m_themeHelper.DrawThemeBackground(pDC->GetSafeHdc(), kComboDropDownPart,
                                        bPressed ? kComboStatePressed : kComboStateNormal, &m_rcArrow, &m_rcArrow);
    }
    return;
  }
  UINT nFlags = DFCS_SCROLLDOWN;
  if (bPressed) nFlags |= DFCS_PUSHED;
  if (nState & ODS_DISABLED) nFlags |= DFCS_INACTIVE;
  CRect rcArrow = m_rcArrow;
  pDC->DrawFrameControl(&rcArrow, DFC_SCROLL, nFlags);
}

// --- the popup and the notifications ---

void CColorPicker::NotifyParent(UINT nMessage, COLORREF crColor) {
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(nMessage, crColor, static_cast<LPARAM>(GetDlgCtrlID()));
}

void CColorPicker::OnClicked() { OpenPopup(); }

void CColorPicker::OpenPopup() {
  m_bPopupOpen = TRUE;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // pressed while open
  CRect rc;
  GetWindowRect(&rc);
  CColorPopup* pPopup = new CColorPopup(CPoint(rc.left, rc.bottom), GetColor(), this, m_strDefaultText,
                                        m_strCustomText);
  if (!pPopup->GetSafeHwnd()) {
    // No window, so no end of the selection will come: the button closes again at once.
    delete pPopup;
    m_bPopupOpen = FALSE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  // Otherwise the popup owns itself from here on.
  NotifyParent(WM_COLORPICK_DROPDOWN, GetColor());
}

LRESULT CColorPicker::OnSelChange(WPARAM wParam, LPARAM) {
  NotifyParent(WM_COLORPICK_CHANGE, static_cast<COLORREF>(wParam));
  return TRUE;
}

LRESULT CColorPicker::OnSelEndOK(WPARAM wParam, LPARAM) {
  const COLORREF crColor = static_cast<COLORREF>(wParam);
  m_bPopupOpen = FALSE;
  SetColor(crColor);
  if (GetParent()) {
    NotifyParent(WM_COLORPICK_CLOSEUP, crColor);
    NotifyParent(WM_COLORPICK_ACCEPT, crColor);
    // A parent that changed the colour while handling those hears the accepted one once more.
    if (GetColor() != crColor) NotifyParent(WM_COLORPICK_CHANGE, crColor);
  }
  return TRUE;
}

LRESULT CColorPicker::OnSelEndCancel(WPARAM wParam, LPARAM) {
  const COLORREF crColor = static_cast<COLORREF>(wParam);  // the colour from before the popup
  m_bPopupOpen = FALSE;
  SetColor(crColor);
  NotifyParent(WM_COLORPICK_CLOSEUP, crColor);
  NotifyParent(WM_COLORPICK_CANCEL, crColor);
  return TRUE;
}

BEGIN_MESSAGE_MAP(CColorPicker, CButton)
  ON_WM_CREATE()
  ON_CONTROL_REFLECT(BN_CLICKED, &CColorPicker::OnClicked)
  ON_MESSAGE(WM_COLORPICK_CHANGE, &CColorPicker::OnSelChange)
  ON_MESSAGE(WM_COLORPICK_ACCEPT, &CColorPicker::OnSelEndOK)
  ON_MESSAGE(WM_COLORPICK_CANCEL, &CColorPicker::OnSelEndCancel)
END_MESSAGE_MAP()

// --- data exchange ---

void DDX_ColorButton(CDataExchange* pDX, int nIDC, COLORREF& crColor) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  CWnd* pWnd = CWnd::FromHandlePermanent(hWndCtrl);
  if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CColorPicker))) return;  // not bound to a picker: nothing to exchange
  CColorPicker* pPicker = static_cast<CColorPicker*>(pWnd);
  if (pDX->m_bSaveAndValidate)
    crColor = pPicker->GetColor();
  else
    pPicker->SetColor(crColor);
}
