// Dialog data exchange: the exchange object with its one failure path, and the DDX_ functions.
#include "afx/windows/data_exchange.h"

#include <climits>

#include "afx/windows/message_box.h"

namespace {

CString WindowText(HWND hWnd) {
  CString text;
  if (hWnd) CWnd::FromHandle(hWnd)->GetWindowText(text);
  return text;
}

bool IsBlank(WCHAR c) { return c == L' ' || c == L'\t'; }

// Blanks, an optional sign, decimal digits, blanks; the value must fit an int.
bool ParseInt(const CString& text, int* pValue) {
  int i = 0;
  const int n = text.GetLength();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  const int firstDigit = i;
  long long value = 0;
  for (; i < n && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    if (value > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (i == firstDigit) return false;
  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) return false;
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return false;
  *pValue = static_cast<int>(value);
  return true;
}

bool HasClass(HWND hWnd, LPCWSTR className) {
  WCHAR name[32] = {};
  ::GetClassNameW(hWnd, name, 32);
  return ::lstrcmpiW(name, className) == 0;
}

}  // namespace

// --- CDataExchange ---

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  m_hWndLastControl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
  m_bEditLastControl = FALSE;
  return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWnd = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hWnd;
}

void CDataExchange::Fail() {
  if (m_hWndLastControl && m_pDlgWnd && m_pDlgWnd->m_hWnd) {
    // As the dialog manager moves the focus, so the default button follows it.
    ::SendMessageW(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
    if (::GetFocus() != m_hWndLastControl && !::IsChild(m_hWndLastControl, ::GetFocus())) ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) {
      if (HasClass(m_hWndLastControl, L"ComboBox"))
        ::SendMessageW(m_hWndLastControl, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
      else
        ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
  }
  AfxThrowUserException();
}

void CDataExchange::Fail(LPCWSTR lpszMessage) {
  AfxMessageBox(lpszMessage, MB_ICONEXCLAMATION);
  Fail();
}

// --- DDX_ ---

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    if (!ParseInt(WindowText(hWnd), &value)) pDX->Fail(L"Please enter an integer.");
  } else {
    CString text;
    text.Format(L"%d", value);
    ::SetWindowTextW(hWnd, text);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = WindowText(hWnd);
  else
    ::SetWindowTextW(hWnd, value);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageW(hWnd, CB_GETCURSEL, 0, 0));
  else
    ::SendMessageW(hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (hWnd && (::GetWindowLongW(hWnd, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = WindowText(hWnd);  // a drop-down list's text is its selected entry
    return;
  }
  // An empty text is no prefix (it would select the first entry and come back as that).
  if (!value.IsEmpty() &&
      ::SendMessageW(hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) != CB_ERR)
    return;
  // No entry fits: no entry stays selected either, so opening and closing the list cannot put
  // an older entry's text back over the stored one. A drop-down list ignores the text.
  ::SendMessageW(hWnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::SetWindowTextW(hWnd, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageW(hWnd, BM_GETCHECK, 0, 0));
  else
    ::SendMessageW(hWnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;  // bound by an earlier exchange
  if (HWND hWnd = pDX->PrepareCtrl(nIDC)) rControl.SubclassWindow(hWnd);
}
