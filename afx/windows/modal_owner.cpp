// The owner of a modal run: which window it is, disabled for the run, given back at its end.
#include "afx/windows/modal_owner.h"

HWND AfxGetModalOwner(CWnd* pParent) {
  HWND h = pParent && pParent->m_hWnd ? pParent->m_hWnd : ::GetActiveWindow();
  return h ? ::GetAncestor(h, GA_ROOT) : nullptr;
}

bool AfxIsInputMessage(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

void CModalOwner::Disable() {
  m_bReenable = m_hWnd && ::IsWindowEnabled(m_hWnd);
  if (m_bReenable) ::EnableWindow(m_hWnd, FALSE);
}

void CModalOwner::Release(HWND hWndModal) {
  if (m_bReenable) ::EnableWindow(m_hWnd, TRUE);
  m_bReenable = false;
  if (m_hWnd && hWndModal && ::GetActiveWindow() == hWndModal) ::SetActiveWindow(m_hWnd);
}
