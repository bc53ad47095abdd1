// Dialogs: the one dialog procedure, templates from the resource chain, modal runs through the
// layer's modal loop, dialog-initialisation resources and the dialog item operations.
#include "afx/windows/dialog.h"

#include "afx/module.h"
#include "afx/windows/data_exchange.h"

namespace {

// The dialog whose window is being made on this thread, bound at the window's WM_INITDIALOG.
thread_local CDialog* t_pDlgInit = nullptr;

// Messages whose result is the dialog procedure's own return value; every other result goes
// through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

// The 16-bit forms of the list messages that dialog-initialisation resources carry.
const WORD kDlgInitAddString16 = 0x403;    // CB_ADDSTRING
const WORD kDlgInitListAddString16 = 0x401;  // LB_ADDSTRING

}  // namespace

// --- the dialog procedure ---

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && t_pDlgInit) {
    CDialog* pInit = t_pDlgInit;
    t_pDlgInit = nullptr;
    pInit->Bind(hWnd);  // not subclassed: default processing is the dialog manager's
  }
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog))) return FALSE;
  CDialog* pDlg = static_cast<CDialog*>(pWnd);
  if (pDlg->IsDefaultCall(message, wParam, lParam)) return FALSE;

  LRESULT result = 0;
  // What a handler throws stops here; the message then gets the dialog manager's default.
  if (!AfxCallAtEdge([&] { result = AfxCallWindowProc(pDlg, hWnd, message, wParam, lParam); })) return FALSE;
  // The object may be gone now (after WM_NCDESTROY); only the window is touched below.
  if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
  ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}

BOOL CDialog::IsDefaultCall(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_default.pending || m_default.message != message || m_default.wParam != wParam ||
      m_default.lParam != lParam)
    return FALSE;
  m_default.pending = false;
  return TRUE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return 0;
  // DefDlgProc first asks the dialog procedure, which must answer FALSE to this one call.
  // The request is withdrawn when DefDlgProc returns, also by an exception from a handler of a
  // message it sent, so no later message is taken for it.
  struct Request {
    PendingDefault& slot;
    explicit Request(PendingDefault& s, const PendingDefault& asked) : slot(s) { slot = asked; }
    ~Request() { slot.pending = false; }
  } request(m_default, {true, message, wParam, lParam});
  return ::DefDlgProcW(m_hWnd, message, wParam, lParam);
}

void CDialog::BindNextDialogTo(CDialog* pDialog) { t_pDlgInit = pDialog; }

// --- CDialog: construction and templates ---

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::OnInitDialogMessage)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}
CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) { SetTemplate(lpszTemplateName); }
CDialog::~CDialog() = default;

LPCWSTR CDialog::GetTemplateName() const {
  if (!m_strTemplateName.IsEmpty()) return m_strTemplateName;
  return m_nIDTemplate ? MAKEINTRESOURCEW(m_nIDTemplate) : nullptr;
}

HINSTANCE CDialog::FindTemplate(LPCDLGTEMPLATEW* ppTemplate) const {
  *ppTemplate = nullptr;
  LPCWSTR name = GetTemplateName();
  if (!name) return nullptr;
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC hRsrc = hInst ? ::FindResourceW(hInst, name, RT_DIALOG) : nullptr;
  HGLOBAL hGlobal = hRsrc ? ::LoadResource(hInst, hRsrc) : nullptr;
  *ppTemplate = hGlobal ? static_cast<LPCDLGTEMPLATEW>(::LockResource(hGlobal)) : nullptr;
  return *ppTemplate ? hInst : nullptr;
}

// --- CDialog: running ---

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (m_hWnd || !lpDialogTemplate) return FALSE;
  HWND hWndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  CDialog* pOuter = t_pDlgInit;
  t_pDlgInit = this;
  HWND hWnd = ::CreateDialogIndirectParamW(hInst ? hInst : AfxGetResourceHandle(), lpDialogTemplate, hWndParent,
                                           &AfxDlgProc, 0);
  t_pDlgInit = pOuter;
  // A dialog that ended itself in OnInitDialog by DestroyWindow has let its object go already.
  return hWnd && m_hWnd == hWnd;
}

void CDialog::SetTemplate(LPCWSTR lpszTemplateName) {
  m_strTemplateName.Empty();
  m_nIDTemplate = 0;
  if (IS_INTRESOURCE(lpszTemplateName))
    m_nIDTemplate = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
  else
    m_strTemplateName = lpszTemplateName;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
  if (m_hWnd) return FALSE;
  SetTemplate(lpszTemplateName);
  m_pParentWnd = pParentWnd;
  m_bModal = false;
  LPCDLGTEMPLATEW pTemplate = nullptr;
  HINSTANCE hInst = FindTemplate(&pTemplate);
  return hInst ? CreateIndirect(pTemplate, pParentWnd, hInst) : FALSE;
}

INT_PTR CDialog::DoModal() {
  if (m_hWnd) return -1;  // a dialog that is already open (modeless) is not run again
  LPCDLGTEMPLATEW pTemplate = nullptr;
  HINSTANCE hInst = FindTemplate(&pTemplate);
  if (!hInst) return -1;

  CModalOwner owner(m_pParentWnd);
  owner.Disable();
  m_bModal = true;
  m_bEnded = false;
  m_nModalResult = -1;

  INT_PTR result = -1;
  if (CreateIndirect(pTemplate, CWnd::FromHandle(owner.m_hWnd), hInst)) {
    if (m_bEnded) {
      result = m_nModalResult;  // ended in OnInitDialog
    } else {
      if (!(GetStyle() & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
      result = RunModalLoop();
    }
    if (m_hWnd)
      SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  owner.Release(m_hWnd);  // before the dialog goes, so the activation returns to the owner
  if (m_hWnd) DestroyWindow();
  m_bModal = false;
  return result;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  if (m_bModal) {
    m_bEnded = true;
    EndModalLoop(nResult);  // nothing yet when the loop has not started
  } else if (m_hWnd) {
    ShowWindow(SW_HIDE);
  }
}

// --- CDialog: initialisation and data exchange ---

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  if (LPCWSTR name = GetTemplateName()) ExecuteDlgInit(name);
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();  // the user has been told and the focus is on the field
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::ExecuteDlgInit(LPCWSTR lpszResourceName) {
  LPCWSTR type = MAKEINTRESOURCEW(240);
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, type);
  HRSRC hRsrc = hInst ? ::FindResourceW(hInst, lpszResourceName, type) : nullptr;
  if (!hRsrc) return TRUE;  // none: nothing to do
  HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
  const void* data = hGlobal ? ::LockResource(hGlobal) : nullptr;
  return data ? ExecuteDlgInit(data, ::SizeofResource(hInst, hRsrc)) : FALSE;
}

BOOL CDialog::ExecuteDlgInit(const void* pData, DWORD cbData) {
  // Records of: WORD control id, WORD message, DWORD length, that many bytes of 8-bit text with
  // its NUL; a control id of 0 ends them. Nothing is read beyond cbData.
  const BYTE* p = static_cast<const BYTE*>(pData);
  const BYTE* end = p + cbData;
  const DWORD kHeader = 2 + 2 + 4;
  while (end - p >= 2) {
    WORD id = static_cast<WORD>(p[0] | (p[1] << 8));
    if (id == 0) return TRUE;
    if (static_cast<DWORD>(end - p) < kHeader) return FALSE;
    WORD message = static_cast<WORD>(p[2] | (p[3] << 8));
    DWORD length = static_cast<DWORD>(p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<DWORD>(p[7]) << 24));
    p += kHeader;
    if (static_cast<DWORD>(end - p) < length) return FALSE;
    UINT wideMessage = message == kDlgInitAddString16 ? CB_ADDSTRING
                       : message == kDlgInitListAddString16 ? LB_ADDSTRING
                                                            : 0;
    if (wideMessage) {
      DWORD n = 0;
      while (n < length && p[n]) ++n;  // the text ends at its NUL, or with the record
      CString text;
      int wide = ::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(p), static_cast<int>(n), nullptr, 0);
      LPWSTR buf = text.GetBuffer(wide + 1);
      ::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(p), static_cast<int>(n), buf, wide);
      text.ReleaseBuffer(wide);
      HWND hWndCtrl = ::GetDlgItem(m_hWnd, id);
      if (!hWndCtrl) return FALSE;
      LRESULT added = ::SendMessageW(hWndCtrl, wideMessage, 0, reinterpret_cast<LPARAM>(text.GetString()));
      if (added < 0) return FALSE;  // CB_ERR / LB_ERR, CB_ERRSPACE / LB_ERRSPACE
    }
    // Records with other messages are passed over: their data would be of a format we do not know.
    p += length;
  }
  return TRUE;
}

// --- CDialog: keyboard ---

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (!m_hWnd || !AfxIsInputMessage(pMsg->message)) return FALSE;
  return ::IsDialogMessageW(m_hWnd, pMsg);
}

// --- CDialog: dialog item operations ---

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CDialog::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CDialog::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
void CDialog::SetDlgItemText(int nID, LPCWSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }
int CDialog::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND hWnd = ::GetDlgItem(m_hWnd, nID);
  if (hWnd) CWnd::FromHandle(hWnd)->GetWindowText(rString);
  return rString.GetLength();
}
void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
LRESULT CDialog::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl && pWndCtrl->m_hWnd) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}
void CDialog::NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, FALSE); }
void CDialog::PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, FALSE); }
void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
