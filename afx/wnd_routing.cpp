// Routing a bound window's messages: its message map first, then default processing; commands,
// notifications and owner-draw messages offered to the control that sent them before the
// parent's own map.
#include "afx/wnd.h"

namespace {

// A message a parent receives from a child that the child may want to handle itself: the
// child's window, or null when the message does not name one.
HWND ChildOfParentMessage(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cases are grouped by where each message carries its child: in a structure behind lParam,
  // by control ID, or as lParam itself.
  switch (message) {
    case WM_DRAWITEM:
      // For a menu, hwndItem holds a menu handle, which must not be looked up as a window.
      return wParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;  // 0: a menu
    case WM_MEASUREITEM:
      // This structure has no window handle, so the control is found by its ID among the parent's
      // children.
      return wParam ? ::GetDlgItem(hWndParent, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID) : nullptr;
    case WM_COMPAREITEM:
      return reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
    case WM_DELETEITEM:
      return reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Null when the scroll message comes from the window's own scroll bar; the message then goes
      // straight to this window's map.
      return reinterpret_cast<HWND>(lParam);
    default:
      return nullptr;
  }
}

}  // namespace


// --- CWnd: routing ---

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The result stays 0 when a void handler took the message. On FALSE, whatever was stored in it
  // is replaced by the default processing's answer.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    // OnCommand hands back no result, so a handled command answers 0 whatever its handler
    // produced.
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    // Without a header there is no sender or code to route by, so default processing gets the
    // message.
    if (!lParam) return FALSE;
    *pResult = 0;
    return OnNotify(wParam, lParam, pResult);
  }
  if (HWND hWndChild = ChildOfParentMessage(m_hWnd, message, wParam, lParam)) {
    // A child that declines leaves the message to the parent's own map below.
    if (ReflectToChild(hWndChild, message, wParam, lParam, pResult)) return TRUE;
  }
  return DispatchMessageMap(message, 0, 0, wParam, lParam, pResult);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window procedure kept in m_pfnSuper has to be called through CallWindowProcW, since it may
  // be a handle rather than a plain function address.
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG* msg = GetCurrentMessage();
  // Resends the message now being handled, with its original parameters. When a handler is called
  // directly, with no message or during another window's, there is nothing of this window's to
  // resend and the answer is 0.
  if (!msg || msg->hwnd != m_hWnd) return 0;
  return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  LRESULT result = 0;
  // Menu and accelerator commands have a zero lParam, hence no control to ask first.
  if (hWndCtrl && ReflectToChild(hWndCtrl, WM_COMMAND, wParam, lParam, &result)) return TRUE;
  // The high word is the notification code, the low word the ID: wParam 0x000003E9 is code 0
  // (BN_CLICKED) from control 1001.
  return DispatchMessageMap(WM_COMMAND, HIWORD(wParam), LOWORD(wParam), wParam, lParam, &result);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  if (ReflectToChild(pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  // Unlike OnCommand, this passes the caller's pResult on, so a handler's answer reaches the
  // sender of the notification.
  return DispatchMessageMap(WM_NOTIFY, pNMHDR->code, static_cast<UINT>(pNMHDR->idFrom), wParam, lParam, pResult);
}

BOOL CWnd::ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* pChild = FromHandlePermanent(hWndChild);
  // FALSE, also when no object is found for the handle, tells the caller to go on to the parent's
  // own map.
  return pChild ? pChild->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the child's object, so the child's map is searched. Adding WM_REFLECT_BASE keeps a
// message reflected from the parent apart from the same message sent to the child itself. The ID
// is 0 because the child is the sender and needs no telling apart; only the code selects the row.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_COMMAND:
      return DispatchMessageMap(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, wParam, lParam, pResult);
    case WM_NOTIFY:
      return DispatchMessageMap(WM_REFLECT_BASE + WM_NOTIFY, reinterpret_cast<NMHDR*>(lParam)->code, 0, wParam,
                                lParam, pResult);
    default:
      return DispatchMessageMap(WM_REFLECT_BASE + message, 0, 0, wParam, lParam, pResult);
  }
}

// --- CWnd: default handlers ---

int CWnd::OnCreate(LPCREATESTRUCTW) { return static_cast<int>(Default()); }
// These handlers ignore their arguments because Default takes the parameters from the current
// message. A derived handler that passes changed arguments to its base therefore does not change
// what default processing sees.
void CWnd::OnDestroy() { Default(); }
// Default processing also validates the update region; an override that neither paints through
// BeginPaint nor calls this would keep receiving WM_PAINT.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
