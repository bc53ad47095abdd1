// AfxMessageBox: the application's name as caption, the active window as owner.
#include "afx/windows/message_box.h"

#include "afx/module.h"

namespace {

CString ApplicationName() {
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->m_pszAppName && *pApp->m_pszAppName) return pApp->m_pszAppName;
  WCHAR path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString name(path);
  name = name.Mid(name.ReverseFind(L'\\') + 1);
  int dot = name.ReverseFind(L'.');
  return dot > 0 ? name.Left(dot) : name;
}

}  // namespace

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT) {
  HWND hWndOwner = ::GetActiveWindow();
  if (hWndOwner) hWndOwner = ::GetAncestor(hWndOwner, GA_ROOT);
  CString caption = ApplicationName();
  return ::MessageBoxW(hWndOwner, lpszText, caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT) { return AfxMessageBox(AfxLoadResourceString(nIDPrompt), nType); }

CString AfxLoadResourceString(UINT nID) {
  // String resources live in blocks of 16, the block's name being id / 16 + 1.
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(nID / 16 + 1), RT_STRING);
  LPCWSTR text = nullptr;
  int n = hInst ? ::LoadStringW(hInst, nID, reinterpret_cast<LPWSTR>(&text), 0) : 0;
  return n > 0 ? CString(text, n) : CString();
}
