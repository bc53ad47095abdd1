// CSlideDialog: one slide's image and link.
#include "editor/slide_dialog.h"

#include "afx/windows/common_dialogs.h"
#include "afx/windows/data_exchange.h"
#include "editor/page_picker.h"
#include "res/resource.h"

const wchar_t CSlideDialog::kImageFilter[] =
    L"All Web Images (*.gif,*.jpg,*.jpeg,*.png,*.webp)|*.gif;*.jpg;*.jpeg;*.png;*.webp;|"
    L"GIF Images (*.gif)|*.gif|JPG/JPEG Images (*.jpg,*jpeg)|*.jpg;*jpeg|PNG Images (*.png)|*.png|"
    L"All Files (*.*)|*.*||";

namespace {
const wchar_t kHistoryName[] = L"URL_History";
const wchar_t kAddressPrefix[] = L"http://";
}  // namespace

BEGIN_MESSAGE_MAP(CSlideDialog, CDialog)
  ON_BN_CLICKED(IDC_SLIDE_BROWSE, &CSlideDialog::OnBrowse)
  ON_CBN_SELCHANGE(IDC_SLIDE_LINK_TYPE, &CSlideDialog::OnLinkTypeChange)
  ON_BN_CLICKED(IDC_SLIDE_SELECT, &CSlideDialog::OnSelectPage)
END_MESSAGE_MAP()

CSlideDialog::CSlideDialog(CWnd* pParent) : CDialog(IDD_SLIDE_EDITOR, pParent) {}

void CSlideDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SLIDE_URL, m_comboURL);
  DDX_Text(pDX, IDC_SLIDE_IMAGE, m_strImage);
  DDX_CBString(pDX, IDC_SLIDE_TARGET, m_strTarget);
  DDX_Text(pDX, IDC_SLIDE_URL, m_strURL);
  DDX_CBIndex(pDX, IDC_SLIDE_LINK_TYPE, m_nLinkType);
  DDX_Text(pDX, IDC_SLIDE_PAGE, m_strPage);
}

BOOL CSlideDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboURL.LoadHistory(kHistoryName);
  InitLinkControls();
  m_bFocusPlaced = false;
  if (m_strURL.IsEmpty()) OnLinkTypeChange();
  // TRUE would let the dialog manager move the focus to the first control, away from where
  // the link type put it.
  return m_bFocusPlaced ? FALSE : TRUE;
}

CString CSlideDialog::PageNameOf(const CString& url) {
  CString name = url.Mid(url.ReverseFind(L'/') + 1);
  const int dot = name.ReverseFind(L'.');
  return dot >= 0 ? name.Left(dot) : name;
}

void CSlideDialog::ShowAddressRow() {
  GetDlgItem(IDC_SLIDE_TARGET_LABEL)->EnableWindow(TRUE);
  GetDlgItem(IDC_SLIDE_TARGET)->EnableWindow(TRUE);
  GetDlgItem(IDC_SLIDE_SELECT)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_SLIDE_PAGE)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_SLIDE_URL)->ShowWindow(SW_SHOW);
  SetDlgItemText(IDC_SLIDE_URL_LABEL, L"&URL:");
}

void CSlideDialog::ShowPageRow() {
  GetDlgItem(IDC_SLIDE_TARGET_LABEL)->EnableWindow(TRUE);
  GetDlgItem(IDC_SLIDE_TARGET)->EnableWindow(TRUE);
  GetDlgItem(IDC_SLIDE_SELECT)->ShowWindow(SW_SHOW);
  GetDlgItem(IDC_SLIDE_PAGE)->ShowWindow(SW_SHOW);
  GetDlgItem(IDC_SLIDE_URL)->ShowWindow(SW_HIDE);
  SetDlgItemText(IDC_SLIDE_URL_LABEL, L"&Page:");
}

void CSlideDialog::InitLinkControls() {
  if (m_strURL.Find(L':') >= 0) {
    SendDlgItemMessage(IDC_SLIDE_LINK_TYPE, CB_SETCURSEL, kLinkExternal);
    ShowAddressRow();
  } else if (m_strURL.Find(L"./") >= 0) {
    m_strPage = PageNameOf(m_strURL);
    if (m_pSiteStructure && m_pSiteStructure->FindByName(m_strPage)) {
      SendDlgItemMessage(IDC_SLIDE_LINK_TYPE, CB_SETCURSEL, kLinkPage);
      ShowPageRow();
      SetDlgItemText(IDC_SLIDE_PAGE, m_strPage);
    }
    // A page that is no longer in the project: its address stays in the address box, as stored.
  } else if (!m_strURL.IsEmpty()) {
    // Neither a scheme nor a page of the project (a bare file or host name, an anchor): shown
    // as the external address it is stored as, so the dialog shows what OK keeps.
    SendDlgItemMessage(IDC_SLIDE_LINK_TYPE, CB_SETCURSEL, kLinkExternal);
    ShowAddressRow();
  }
}

void CSlideDialog::OnLinkTypeChange() {
  UpdateData(TRUE);
  ApplyLinkType(m_nLinkType);
  UpdateData(FALSE);
  // The exchange put the caret before the "http://" it wrote; what the user types next belongs
  // after it.
  if (m_nLinkType == kLinkExternal) {
    if (HWND edit = ::GetWindow(GetDlgItem(IDC_SLIDE_URL)->GetSafeHwnd(), GW_CHILD)) {
      const int length = ::GetWindowTextLengthW(edit);
      ::SendMessageW(edit, EM_SETSEL, length, length);
    }
  }
}

void CSlideDialog::ApplyLinkType(int nType) {
  if (nType == kLinkExternal) {
    // An address of a page chosen before stays, so switching back and forth keeps it.
    if (m_strURL.Find(L"./") < 0) m_strURL = kAddressPrefix;
    ShowAddressRow();
    if (HWND edit = ::GetWindow(GetDlgItem(IDC_SLIDE_URL)->GetSafeHwnd(), GW_CHILD)) ::SetFocus(edit);
    m_bFocusPlaced = true;
  } else if (nType == kLinkPage) {
    ShowPageRow();
    m_strURL.Empty();
    m_strPage = kChoosePagePrompt;
    GotoDlgCtrl(GetDlgItem(IDC_SLIDE_SELECT));
    m_bFocusPlaced = true;
  }
}

void CSlideDialog::OnBrowse() {
  UpdateData(TRUE);
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kImageFilter, this);
  if (dialog.DoModal() != IDOK) return;
  m_strImage = dialog.GetPathName();
  UpdateData(FALSE);
}

void CSlideDialog::OnSelectPage() {
  // Take in what was typed meanwhile (image, target), which the exchange below writes back.
  UpdateData(TRUE);
  CPagePickerDialog picker;
  picker.m_pSiteStructure = m_pSiteStructure;
  picker.m_strSelected = m_strPage;
  if (picker.DoModal() != IDOK) return;
  if (picker.m_pSelectedNode) {
    m_strPage = picker.m_pSelectedNode->GetAttribute(L"name");
    m_strURL = picker.m_pSelectedNode->GetAttribute(L"url");
  }
  m_nLinkType = kLinkPage;
  UpdateData(FALSE);
}

void CSlideDialog::OnOK() {
  m_comboURL.AddToHistory();
  CDialog::OnOK();
}
