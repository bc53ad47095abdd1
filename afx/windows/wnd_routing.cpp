// Routing a bound window's messages: its message map first, then default processing; commands,
// notifications and owner-draw messages offered to the control that sent them before the
// parent's own map.
#include "afx/windows/wnd.h"

namespace {

// A message a parent receives from a child that the child may want to handle itself: the
// child's window, or null when the message does not name one.
HWND ChildOfParentMessage(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM:
      return wParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;  // 0: a menu
    case WM_MEASUREITEM:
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
      return reinterpret_cast<HWND>(lParam);
    default:
      return nullptr;
  }
}

bool IsCtlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The colour request of a WM_CTLCOLOR... message, for the entries that serve them all.
AFX_CTLCOLOR CtlColorOf(UINT message, WPARAM wParam, LPARAM lParam) {
  return {reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
}

}  // namespace

// --- CWnd: routing ---

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    if (!lParam) return FALSE;
    *pResult = 0;
    return OnNotify(wParam, lParam, pResult);
  }
  // A window's request about itself (a dialog's WM_CTLCOLORDLG) is not a child's.
  HWND hWndChild = ChildOfParentMessage(m_hWnd, message, wParam, lParam);
  if (hWndChild && hWndChild != m_hWnd && ReflectToChild(hWndChild, message, wParam, lParam, pResult)) return TRUE;
  if (DispatchMessageMap(message, 0, 0, wParam, lParam, pResult)) return TRUE;
  if (IsCtlColorMessage(message)) {
    AFX_CTLCOLOR ctl = CtlColorOf(message, wParam, lParam);
    return DispatchMessageMap(WM_CTLCOLOR, 0, 0, wParam, reinterpret_cast<LPARAM>(&ctl), pResult);
  }
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG* msg = GetCurrentMessage();
  if (!msg || msg->hwnd != m_hWnd) return 0;
  return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  LRESULT result = 0;
  if (hWndCtrl && ReflectToChild(hWndCtrl, WM_COMMAND, wParam, lParam, &result)) return TRUE;
  // Without a control the code says where the command came from, a menu (0) or an accelerator
  // (1); one ON_COMMAND entry serves both.
  UINT nCode = HIWORD(wParam);
  if (!hWndCtrl && nCode == 1) nCode = 0;
  return DispatchMessageMap(WM_COMMAND, nCode, LOWORD(wParam), wParam, lParam, &result);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  if (ReflectToChild(pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  return DispatchMessageMap(WM_NOTIFY, pNMHDR->code, static_cast<UINT>(pNMHDR->idFrom), wParam, lParam, pResult);
}

BOOL CWnd::ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* pChild = FromHandlePermanent(hWndChild);
  // A control asks its parent before its CreateEx returns: an owner-draw combo box or list box
  // measures its items from inside its creation.
  if (!pChild) pChild = AttachDuringCreation(hWndChild);
  return pChild ? pChild->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_COMMAND:
      return DispatchMessageMap(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, wParam, lParam, pResult);
    case WM_NOTIFY:
      return DispatchMessageMap(WM_REFLECT_BASE + WM_NOTIFY, reinterpret_cast<NMHDR*>(lParam)->code, 0, wParam,
                                lParam, pResult);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return ReflectOwnerDraw(message, wParam, lParam, pResult);
    default:
      if (IsCtlColorMessage(message)) return ReflectCtlColor(message, wParam, lParam, pResult);
      return DispatchMessageMap(WM_REFLECT_BASE + message, 0, 0, wParam, lParam, pResult);
  }
}

BOOL CWnd::ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // An entry of the map decides, handled or declined; without one the virtual does.
  if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + message, 0, 0))
    return entry->pfnCall(this, wParam, lParam, pResult);
  struct DeclineFlag {
    bool& flag;
    bool outer;
    explicit DeclineFlag(bool& f) : flag(f), outer(f) { flag = false; }
    ~DeclineFlag() { flag = outer; }
  } decline(m_bOwnerDrawDeclined);
  if (message == WM_DRAWITEM)
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  else
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  if (m_bOwnerDrawDeclined) return FALSE;
  *pResult = TRUE;
  return TRUE;
}

BOOL CWnd::ReflectCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  AFX_CTLCOLOR ctl = CtlColorOf(message, wParam, lParam);
  if (DispatchMessageMap(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, wParam, reinterpret_cast<LPARAM>(&ctl), pResult))
    return TRUE;
  return DispatchMessageMap(WM_REFLECT_BASE + message, 0, 0, wParam, lParam, pResult);
}

void CWnd::DrawItem(LPDRAWITEMSTRUCT) { m_bOwnerDrawDeclined = true; }
void CWnd::MeasureItem(LPMEASUREITEMSTRUCT) { m_bOwnerDrawDeclined = true; }

// --- CWnd: default handlers ---

int CWnd::OnCreate(LPCREATESTRUCTW) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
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
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
