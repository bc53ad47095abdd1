// Binding windows to objects, routing their messages through message maps, and the common
// window operations.
#include "afx/wnd.h"

#include <map>
#include <tuple>

#include "afx/temp_maps.h"

namespace {

// The window property that points from a bound window to its object.
const WCHAR kObjectProperty[] = L"LvAfx.CWnd";

// The object whose CreateEx is running on this thread, bound to its window at the window's
// first message; null when no CreateEx waits.
thread_local CWnd* t_pWndInit = nullptr;

// The message AfxWndProc is handling on this thread (nested messages stack through `previous`).
struct CurrentMessage {
  MSG msg;
  CurrentMessage* previous;
};
thread_local CurrentMessage* t_pCurrent = nullptr;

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

}  // namespace

// --- CCmdTarget ---

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::DispatchMessageMap(UINT nMessage, UINT nCode, UINT nID, WPARAM wParam, LPARAM lParam,
                                    LRESULT* pResult) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfnCall; ++e) {
      if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
        return e->pfnCall(this, wParam, lParam, pResult);
    }
  }
  return FALSE;
}

// --- CWnd: binding ---

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::~CWnd() {
  // A window still held goes with its object, so no window is left pointing at a dead object.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
  if (m_hWnd) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  // Only this thread's windows: another thread's objects are that thread's business, and another
  // process's property would be an address in that process.
  if (!hWnd || ::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) return nullptr;
  return static_cast<CWnd*>(::GetPropW(hWnd, kObjectProperty));
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (CWnd* p = FromHandlePermanent(hWnd)) return p;
  return AfxThreadTempMaps().windows.Get(hWnd);
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (m_hWnd || !hWndNew || !::IsWindow(hWndNew)) return FALSE;
  // Only this thread's windows: the binding is looked up on the window's own thread.
  if (::GetWindowThreadProcessId(hWndNew, nullptr) != ::GetCurrentThreadId()) return FALSE;
  if (FromHandlePermanent(hWndNew)) return FALSE;  // one object per window
  if (!::SetPropW(hWndNew, kObjectProperty, this)) return FALSE;
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  // A window given up keeps working: the procedure it had before subclassing comes back.
  if (h && m_pfnSuper && ::GetWindowLongPtrW(h, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
    ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  if (h && ::GetPropW(h, kObjectProperty) == this) ::RemovePropW(h, kObjectProperty);
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // A window of our own class already runs AfxWndProc; its default is the system's.
  m_pfnSuper = old == &AfxWndProc ? nullptr : old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWnd = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
  return hWnd ? SubclassWindow(hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

void CWnd::BindAtCreation(HWND hWnd) {
  Attach(hWnd);
  m_pfnSuper = nullptr;
  PreSubclassWindow();
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd && t_pWndInit && ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc)) {
    pWnd = t_pWndInit;
    t_pWndInit = nullptr;
    pWnd->BindAtCreation(hWnd);
  }
  if (!pWnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);
  return AfxCallWindowProc(pWnd, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWindowProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CurrentMessage current = {{hWnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {0, 0}}, t_pCurrent};
  t_pCurrent = &current;
  // After WM_NCDESTROY the object may be gone (PostNcDestroy), so nothing here touches it.
  LRESULT result = pWnd->WindowProc(message, wParam, lParam);
  t_pCurrent = current.previous;
  return result;
}

const MSG* CWnd::GetCurrentMessage() { return t_pCurrent ? &t_pCurrent->msg : nullptr; }

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  // One name per combination, kept for the life of the process (the class stays registered).
  static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, CString> names;
  CString& name = names[std::make_tuple(nClassStyle, hCursor, hbrBackground, hIcon)];
  if (name.IsEmpty()) {
    name.Format(L"LvAfx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
                static_cast<void*>(hIcon));
    WNDCLASSW wc = {};
    wc.style = nClassStyle;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    WNDCLASSW existing;
    if (!::GetClassInfoW(wc.hInstance, name, &existing) && !::RegisterClassW(&wc)) {
      name.Empty();
      return nullptr;
    }
  }
  return name;
}

// --- CWnd: creation and destruction ---

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  CREATESTRUCTW cs = {lpParam, ::GetModuleHandleW(nullptr), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                      static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) return FALSE;
  CWnd* pOuter = t_pWndInit;
  t_pWndInit = this;
  HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  bool boundAtCreation = t_pWndInit != this;
  t_pWndInit = pOuter;
  if (!hWnd) {
    // A window of our class that failed in WM_CREATE was bound, then destroyed, which let it go.
    return FALSE;
  }
  // A window of a system class never ran AfxWndProc: subclass it now. It has missed its
  // creation messages, as a dialog control does.
  if (!boundAtCreation) return SubclassWindow(hWnd);
  return m_hWnd == hWnd;
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, LPVOID lpParam) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW&) { return TRUE; }
void CWnd::PreSubclassWindow() {}
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
void CWnd::PostNcDestroy() {}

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
  if (HWND hWndChild = ChildOfParentMessage(m_hWnd, message, wParam, lParam)) {
    if (ReflectToChild(hWndChild, message, wParam, lParam, pResult)) return TRUE;
  }
  return DispatchMessageMap(message, 0, 0, wParam, lParam, pResult);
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
  return DispatchMessageMap(WM_COMMAND, HIWORD(wParam), LOWORD(wParam), wParam, lParam, &result);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  if (ReflectToChild(pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  return DispatchMessageMap(WM_NOTIFY, pNMHDR->code, static_cast<UINT>(pNMHDR->idFrom), wParam, lParam, pResult);
}

BOOL CWnd::ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* pChild = FromHandlePermanent(hWndChild);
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
    default:
      return DispatchMessageMap(WM_REFLECT_BASE + message, 0, 0, wParam, lParam, pResult);
  }
}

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

void CWnd::OnNcDestroy() {
  Default();
  // The window is going: let the object go (its old procedure back), end a modal loop that
  // still runs for it, then tell the object, which may delete itself.
  Detach();
  for (ModalState* loop = m_pModal; loop; loop = loop->outer) {
    if (loop->running) loop->result = -1;
    loop->running = false;
    loop->windowGone = true;
  }
  m_pModal = nullptr;
  PostNcDestroy();
}

// --- CWnd: modal loop ---

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* pWnd = FromHandlePermanent(h);
    if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hWndStop) break;
  }
  return FALSE;
}

int CWnd::RunModalLoop() {
  // The loop's state lives here, not in the object, which its window's end may delete.
  ModalState state;
  state.outer = m_pModal;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
  m_pModal = &state;  // taken back below, or by OnNcDestroy when the window goes first
#pragma GCC diagnostic pop
  MSG msg;
  // ContinueModal is asked only while the window (and so the object) is there.
  while (state.running && ContinueModal()) {
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // WM_QUIT belongs to the outer loop.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      state.result = -1;
      break;
    }
    if (!WalkPreTranslateTree(nullptr, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // With its window gone the object may be gone as well; OnNcDestroy has let go of the state.
  if (!state.windowGone) m_pModal = state.outer;
  return state.result;
}

BOOL CWnd::ContinueModal() { return TRUE; }

void CWnd::EndModalLoop(int nResult) {
  if (!m_pModal) return;
  m_pModal->result = nResult;
  m_pModal->running = false;
  ::PostMessageW(nullptr, WM_NULL, 0, 0);  // wake the loop
}

// --- CWnd: common operations ---

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

namespace {
BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongW(hWnd, nIndex));
  DWORD wanted = (style & ~dwRemove) | dwAdd;
  if (style == wanted) return FALSE;
  ::SetWindowLongW(hWnd, nIndex, static_cast<LONG>(wanted));
  if (nFlags) ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint); }
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::SetWindowText(LPCWSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }

void CWnd::GetWindowText(CString& rString) const {
  int n = ::GetWindowTextLengthW(m_hWnd);
  LPWSTR buf = rString.GetBuffer(n + 1);
  int got = ::GetWindowTextW(m_hWnd, buf, n + 1);
  rString.ReleaseBuffer(got);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}
CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
