// Property sheets and pages: the system's sheet run modeless inside the layer's modal loop, and
// its notifications turned into the pages' virtual operations.
#include "afx/windows/property_sheet.h"

#include "afx/module.h"
#include "afx/windows/message_box.h"

namespace {

// The sheet whose window PropertySheetW is making on this thread.
thread_local CPropertySheet* t_pSheetInit = nullptr;

}  // namespace

// --- CPropertyPage ---

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(MAKEINTRESOURCEW(nIDTemplate), nIDCaption) {}

CPropertyPage::CPropertyPage(LPCWSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName), m_strCaption(AfxLoadResourceString(nIDCaption)) {
  m_psp = {};
  m_psp.dwSize = sizeof(m_psp);
  m_psp.dwFlags = PSP_USECALLBACK;
  // Without a caption of its own the page leaves the flag off, and the sheet labels the tab with
  // the caption in the dialog template.
  if (!m_strCaption.IsEmpty()) m_psp.dwFlags |= PSP_USETITLE;
}

CPropertyPage::~CPropertyPage() = default;

// Runs before each hand-over to the system, from CreateSheet and from AddPage on an open sheet, so
// a page object used for a second run gets fresh pointers and counts its first activation anew.
void CPropertyPage::PrepareDescription() {
  // The caller's flags stay; what binds the page to this object is the layer's.
  m_psp.dwSize = sizeof(m_psp);
  // PSP_DLGINDIRECT would make the system read the template field as a template in memory, while a
  // resource name is stored there below.
  m_psp.dwFlags = (m_psp.dwFlags & ~PSP_DLGINDIRECT) | PSP_USECALLBACK;
  m_psp.pszTemplate = GetTemplateName();
  // The module is looked up for this page's template, so pages of one sheet may come from
  // different modules.
  m_psp.hInstance = AfxFindResourceHandle(m_psp.pszTemplate, RT_DIALOG);
  m_psp.pfnDlgProc = &AfxDlgProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
  m_psp.pfnCallback = &CPropertyPage::PageCallback;
  if (m_psp.dwFlags & PSP_USETITLE) m_psp.pszTitle = m_strCaption;
  m_bFirstSetActive = true;
}

// The object travels in lParam, set by PrepareDescription. The system hands back its own copy of
// the description, so the page must be found through that field and not by the structure's
// address.
UINT CALLBACK CPropertyPage::PageCallback(HWND, UINT uMsg, LPPROPSHEETPAGEW ppsp) {
  // The sheet is about to make the page's window: the dialog procedure binds it to this page.
  if (uMsg == PSPCB_CREATE) BindNextDialogTo(reinterpret_cast<CPropertyPage*>(ppsp->lParam));
  // For PSPCB_CREATE a zero here would stop the page from being made.
  return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged) {
  // A page's parent window is the sheet itself, so no pointer to the CPropertySheet is needed.
  HWND hWndSheet = ::GetParent(m_hWnd);
  ::SendMessageW(hWndSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose() { ::SendMessageW(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0); }

BOOL CPropertyPage::OnSetActive() {
  // The first time OnInitDialog has just filled the controls.
  if (m_bFirstSetActive)
    m_bFirstSetActive = false;
  else
    UpdateData(FALSE);
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
// OnOK returns nothing, so it cannot refuse. A page that must keep the sheet open overrides
// OnApply, and then OnOK runs only if that override calls it.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // TRUE from there ends the matter: a PSN_APPLY taken by a plain ON_NOTIFY row does not reach
  // OnApply.
  if (CDialog::OnNotify(wParam, lParam, pResult)) return TRUE;  // the message map first
  return HandleSheetNotification(reinterpret_cast<NMHDR*>(lParam), pResult);
}

// Turns the virtual operations' yes or no into the answers the sheet expects. The sense differs by
// code: for PSN_KILLACTIVE and PSN_QUERYCANCEL a TRUE result means refusal, so the operation's
// answer is inverted.
BOOL CPropertyPage::HandleSheetNotification(NMHDR* pNMHDR, LRESULT* pResult) {
  // Controls on the page send WM_NOTIFY here too; the sender's window tells the sheet's
  // notifications from theirs.
  if (pNMHDR->hwndFrom != ::GetParent(m_hWnd)) return FALSE;
  switch (pNMHDR->code) {
    // -1 refuses the activation, and the sheet moves on to a neighbouring page.
    case PSN_SETACTIVE:
      *pResult = OnSetActive() ? 0 : -1;
      return TRUE;
    case PSN_KILLACTIVE:
      *pResult = OnKillActive() ? FALSE : TRUE;  // TRUE keeps the user on the page
      return TRUE;
    case PSN_APPLY:
      *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return TRUE;
    // The sheet is closing whatever the page says, so no answer is written.
    case PSN_RESET:
      OnReset();
      return TRUE;
    case PSN_QUERYCANCEL:
      *pResult = OnQueryCancel() ? FALSE : TRUE;  // TRUE keeps the sheet open
      return TRUE;
    default:
      return FALSE;
  }
}

// FALSE lets WalkPreTranslateTree climb from the page to the sheet, whose own PreTranslateMessage
// handles the keys. Consuming them here would cut off the sheet's buttons and tabs.
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }

// --- CPropertySheet ---

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : m_strCaption(AfxLoadResourceString(nIDCaption)) {
  CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : m_strCaption(pszCaption) {
  CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet() = default;

// The parent is kept for DoModal; its window is looked up when the sheet opens, as it may not
// exist yet here. Create ignores it and takes its own parent.
void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
  m_psh = {};
  m_psh.dwSize = sizeof(m_psh);
  m_psh.dwFlags = PSH_PROPSHEETPAGE;
  m_psh.nStartPage = iSelectPage;
  m_pParentWnd = pParentWnd;
}

// Before the sheet is open the page is just listed, and CreateSheet hands over the whole list. On
// an open sheet it is passed on at once as well.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (!pPage) return;
  m_pages.push_back(pPage);
  if (!m_hWnd) return;
  pPage->PrepareDescription();
  HPROPSHEETPAGE hPage = ::CreatePropertySheetPageW(&pPage->m_psp);
  // An accepted page handle belongs to the sheet; a refused one is still ours to destroy.
  if (hPage && !PropSheet_AddPage(m_hWnd, hPage)) ::DestroyPropertySheetPage(hPage);
}

// An unknown page gives index -1, which the other overload ignores.
void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return;
  // The sheet and m_pages use the same numbering, so a page leaves both; otherwise GetActivePage
  // would pick the wrong object.
  if (m_hWnd) PropSheet_RemovePage(m_hWnd, nPage, nullptr);
  m_pages.erase(m_pages.begin() + nPage);
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.size()); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == pPage) return static_cast<int>(i);
  return -1;
}

int CPropertySheet::GetActiveIndex() const {
  // This may lie beyond the list, as the constructor does not check it; GetPage then answers null.
  if (!m_hWnd) return static_cast<int>(m_psh.nStartPage);
  return PropSheet_HwndToIndex(m_hWnd, PropSheet_GetCurrentPageHwnd(m_hWnd));
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    // Remembered as the start page, which CreateSheet passes on.
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  // With a null page handle the sheet goes by the index.
  return PropSheet_SetCurSel(m_hWnd, nullptr, nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCWSTR lpszText, UINT nStyle) {
  m_strCaption = lpszText;
  if (m_hWnd) {
    PropSheet_SetTitle(m_hWnd, nStyle, m_strCaption.GetString());
  } else {
    // Of nStyle only the PSH_PROPTITLE bit is kept for the opening; the text itself is picked up
    // by CreateSheet.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
  }
}

// Posted, not sent: the call returns before the button acts, and its result says only whether the
// message was queued.
BOOL CPropertySheet::PressButton(int nButton) { return ::PostMessageW(m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0); }

// The common part of DoModal and Create. Null when the sheet is already open, has no pages, or its
// window could not be made or bound.
HWND CPropertySheet::CreateSheet(HWND hWndOwner) {
  if (m_hWnd || m_pages.empty()) return nullptr;
  // Rebuilt for each opening: ppsp needs one contiguous array, in step with m_pages.
  m_pageDescriptions.clear();
  for (CPropertyPage* pPage : m_pages) {
    pPage->PrepareDescription();
    m_pageDescriptions.push_back(pPage->m_psp);
  }
  // The caller's flags stay; the pages, caption, owner and the modeless run are the layer's.
  m_psh.dwSize = sizeof(m_psh);
  // With PSH_USEPSTARTPAGE the field holding nStartPage would be read as a page name.
  m_psh.dwFlags = (m_psh.dwFlags & ~(PSH_PROPSHEETPAGE | PSH_USEPSTARTPAGE)) | PSH_PROPSHEETPAGE | PSH_MODELESS;
  m_psh.hwndParent = hWndOwner;
  m_psh.hInstance = AfxGetResourceHandle();
  m_psh.pszCaption = m_strCaption;
  m_psh.nPages = static_cast<UINT>(m_pageDescriptions.size());
  m_psh.ppsp = m_pageDescriptions.data();
  // A start page of 5 with three pages opens page 0.
  if (m_psh.nStartPage >= m_psh.nPages) m_psh.nStartPage = 0;

  // SheetCallback takes the caller's place in m_psh and forwards to it. Flag and pointer are put
  // back after the call; if they stayed, the next opening would take SheetCallback for the
  // caller's and it would call itself without end.
  const bool callerCallback = (m_psh.dwFlags & PSH_USECALLBACK) != 0;
  PFNPROPSHEETCALLBACK caller = m_psh.pfnCallback;
  m_pfnCallerCallback = callerCallback ? caller : nullptr;
  m_psh.dwFlags |= PSH_USECALLBACK;
  m_psh.pfnCallback = &CPropertySheet::SheetCallback;

  // A page's start-up code may open another sheet inside PropertySheetW, so the outer one is
  // remembered and restored.
  CPropertySheet* pOuter = t_pSheetInit;
  t_pSheetInit = this;
  INT_PTR created = ::PropertySheetW(&m_psh);
  t_pSheetInit = pOuter;
  if (!callerCallback) m_psh.dwFlags &= ~PSH_USECALLBACK;
  m_psh.pfnCallback = caller;

  HWND hWnd = created == -1 ? nullptr : reinterpret_cast<HWND>(created);
  // Normally SheetCallback has bound the window already. If it is still unbound and cannot be
  // bound now, it is destroyed, since no object would control it.
  if (hWnd && m_hWnd != hWnd && !SubclassWindow(hWnd)) {
    ::DestroyWindow(hWnd);
    return nullptr;
  }
  return hWnd;
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT uMsg, LPARAM lParam) {
  // While PropertySheetW runs the sheet is this thread's t_pSheetInit; later (a button pressed)
  // the object bound to the window.
  CPropertySheet* pSheet = t_pSheetInit;
  if (!pSheet) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet))) pSheet = static_cast<CPropertySheet*>(pWnd);
  }
  // The check of m_hWnd keeps an already bound sheet from being subclassed twice.
  if (uMsg == PSCB_INITIALIZED && pSheet && hWnd && !pSheet->m_hWnd) pSheet->SubclassWindow(hWnd);
  if (pSheet && pSheet->m_pfnCallerCallback) return pSheet->m_pfnCallerCallback(hWnd, uMsg, lParam);
  return 0;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  if (!CreateSheet(pParentWnd ? pParentWnd->m_hWnd : nullptr)) return FALSE;
  // The default of -1 means the system's own style stays.
  if (dwStyle != static_cast<DWORD>(-1)) ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
  if (dwExStyle) ModifyStyleEx(0, dwExStyle);
  return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
  // Found before the sheet exists: with no parent the active window is taken, and afterwards that
  // could be the sheet itself.
  CModalOwner owner(m_pParentWnd);
  if (!CreateSheet(owner.m_hWnd)) return -1;
  // Disabled only once the sheet is made, so a failed opening leaves the owner usable.
  owner.Disable();

  RunModalLoop();  // until the sheet has no current page (ContinueModal), or is destroyed

  // Stands when the window was destroyed during the loop and can no longer be asked.
  INT_PTR result = IDCANCEL;
  if (m_hWnd && PropSheet_GetResult(m_hWnd) > 0) result = IDOK;
  owner.Release(m_hWnd);  // before the sheet goes, so the activation returns to the owner
  if (m_hWnd) DestroyWindow();
  return result;
}

// The system does not destroy a modeless sheet on OK or Cancel; a missing current page is the
// sign. RunModalLoop asks before each message it fetches, so no EndModalLoop call is needed.
BOOL CPropertySheet::ContinueModal() { return m_hWnd && PropSheet_GetCurrentPageHwnd(m_hWnd) != nullptr; }

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (!m_hWnd || !AfxIsInputMessage(pMsg->message)) return FALSE;
  return PropSheet_IsDialogMessage(m_hWnd, pMsg);
}
