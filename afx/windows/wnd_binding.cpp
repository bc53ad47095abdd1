// Binding windows to objects: the process's table that finds a window's object (wnd.h says why
// one table behind a lock), subclassing, creation, the one window procedure (AfxWndProc) and the
// window classes it serves. The object is let go at the window's last message, or, attached
// without subclassing, when a new window takes its window's handle value.
#include "afx/windows/wnd.h"

#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "afx/windows/temp_maps.h"

namespace {

// The bound windows of the process: each with its object and the thread it was bound on, the
// window's own. A window is bound and found on its own thread; it may be let go from any.
class CWindowBindings {
 public:
  // The object bound to the window on thread, or null.
  CWnd* Find(HWND hWnd, DWORD thread) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_objects.find(hWnd);
    return found != m_objects.end() && found->second.thread == thread ? found->second.pWnd : nullptr;
  }
  void Bind(HWND hWnd, CWnd* pWnd) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects[hWnd] = {pWnd, ::GetCurrentThreadId()};
  }
  // Only the binding to this object: another's stays.
  void Release(HWND hWnd, const CWnd* pWnd) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_objects.find(hWnd);
    if (found != m_objects.end() && found->second.pWnd == pWnd) m_objects.erase(found);
  }
  // A new window has this handle value: whatever is still bound to it belongs to a window that
  // went while attached.
  void ReleaseStale(HWND hWnd) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects.erase(hWnd);
  }

 private:
  struct Binding {
    CWnd* pWnd;
    DWORD thread;
  };
  std::mutex m_mutex;
  std::unordered_map<HWND, Binding> m_objects;
};

CWindowBindings& Bindings() {
  static CWindowBindings* bindings = new CWindowBindings;  // asked until the process ends
  return *bindings;
}

// An object attached without subclassing sees none of its window's messages, so the window's end
// does not reach the layer; a window created later with the same handle value shows it. From its
// first such binding on, a thread watches the windows it creates (the system's CBT hook, called
// before a new window's first message) and lets go whatever is still bound to a new one's handle.
// The hook goes with the thread.
thread_local HHOOK t_creationWatch = nullptr;

LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) Bindings().ReleaseStale(reinterpret_cast<HWND>(wParam));
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void WatchCreationsOfThisThread() {
  if (!t_creationWatch) t_creationWatch = ::SetWindowsHookExW(WH_CBT, &WatchCreation, nullptr, ::GetCurrentThreadId());
}

// The object whose CreateEx is running on this thread, bound to its window at the window's
// first message; null when no CreateEx waits. t_pCreateInit is what it asked for.
thread_local CWnd* t_pWndInit = nullptr;
thread_local const CREATESTRUCTW* t_pCreateInit = nullptr;

// The message AfxWndProc is handling on this thread (nested messages stack through `previous`).
struct CurrentMessage {
  MSG msg;
  CurrentMessage* previous;
};
thread_local CurrentMessage* t_pCurrent = nullptr;

}  // namespace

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
  // process's object is none of ours.
  if (!hWnd) return nullptr;
  const DWORD thread = ::GetCurrentThreadId();
  CWnd* pWnd = Bindings().Find(hWnd, thread);
  if (!pWnd) return nullptr;
  // A window gone without its last message reaching the object (attached, not subclassed), or
  // whose handle value another thread's window has now: its binding goes with it.
  if (::GetWindowThreadProcessId(hWnd, nullptr) != thread) {
    Bindings().Release(hWnd, pWnd);
    return nullptr;
  }
  return pWnd;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (CWnd* p = FromHandlePermanent(hWnd)) return p;
  return AfxThreadTempMaps().windows.Get(hWnd);
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (!Bind(hWndNew)) return FALSE;
  WatchCreationsOfThisThread();
  return TRUE;
}

BOOL CWnd::Bind(HWND hWndNew) {
  if (m_hWnd || !hWndNew || !::IsWindow(hWndNew)) return FALSE;
  // Only this thread's windows: the binding is looked up on the window's own thread.
  if (::GetWindowThreadProcessId(hWndNew, nullptr) != ::GetCurrentThreadId()) return FALSE;
  if (FromHandlePermanent(hWndNew)) return FALSE;  // one object per window
  Bindings().Bind(hWndNew, this);
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  // A window given up keeps working: the procedure it had before subclassing comes back.
  if (h && m_pfnSuper && ::GetWindowLongPtrW(h, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
    ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  if (h) Bindings().Release(h, this);
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Bind(hWnd)) return FALSE;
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
  Bind(hWnd);
  m_pfnSuper = nullptr;
  PreSubclassWindow();
}

namespace {

// Makes a message the thread's current one for as long as it is handled, and puts the outer
// one back however the handling ends.
class CurrentMessageScope {
 public:
  CurrentMessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
      : m_current{{hWnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {0, 0}}, t_pCurrent} {
    t_pCurrent = &m_current;
  }
  ~CurrentMessageScope() { t_pCurrent = m_current.previous; }
  CurrentMessageScope(const CurrentMessageScope&) = delete;
  CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

 private:
  CurrentMessage m_current;
};

// The answer to a message whose handler threw: a window whose creation failed half-way is
// refused; any other message gets its default processing (a paint is validated, a text set),
// from the object's default procedure while the object is still bound to the window.
LRESULT AnswerAfterFailure(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) return FALSE;
  if (message == WM_CREATE) return -1;
  if (message == WM_NCDESTROY || !::IsWindow(hWnd)) return 0;
  LRESULT result = 0;
  bool bound = pWnd && CWnd::FromHandlePermanent(hWnd) == pWnd;
  if (!AfxCallAtEdge([&] { result = bound ? pWnd->DefWindowProc(message, wParam, lParam)
                                          : ::DefWindowProcW(hWnd, message, wParam, lParam); }))
    return 0;
  return result;
}

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  LRESULT result = 0;
  // Nothing a handler throws may leave this function: the system's frames lie between it and
  // any catcher (under Wine the process ends).
  bool handled = AfxCallAtEdge([&] {
    if (!pWnd && t_pWndInit && ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc)) {
      pWnd = t_pWndInit;
      t_pWndInit = nullptr;
      pWnd->BindAtCreation(hWnd);
    }
    if (!pWnd) {
      result = ::DefWindowProcW(hWnd, message, wParam, lParam);
      return;
    }
    result = AfxCallWindowProc(pWnd, hWnd, message, wParam, lParam);
  });
  return handled ? result : AnswerAfterFailure(pWnd, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWindowProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CurrentMessageScope current(hWnd, message, wParam, lParam);
  // After WM_NCDESTROY the object may be gone (PostNcDestroy), so nothing here touches it.
  return pWnd->WindowProc(message, wParam, lParam);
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

CWnd* CWnd::AttachDuringCreation(HWND hWndChild) {
  CWnd* pWnd = t_pWndInit;
  const CREATESTRUCTW* cs = t_pCreateInit;
  if (!pWnd || pWnd->m_hWnd || !cs || !hWndChild) return nullptr;
  // Only the control this CreateEx is making: same parent, same ID, and of a system class
  // (ours are bound at their first message).
  if (!(cs->style & WS_CHILD) || ::GetParent(hWndChild) != cs->hwndParent) return nullptr;
  if (static_cast<UINT_PTR>(::GetDlgCtrlID(hWndChild)) != reinterpret_cast<UINT_PTR>(cs->hMenu)) return nullptr;
  if (::GetWindowLongPtrW(hWndChild, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc)) return nullptr;
  return pWnd->Bind(hWndChild) ? pWnd : nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  CREATESTRUCTW cs = {lpParam, ::GetModuleHandleW(nullptr), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                      static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) return FALSE;
  CWnd* pOuter = t_pWndInit;
  const CREATESTRUCTW* pOuterCreate = t_pCreateInit;
  t_pWndInit = this;
  t_pCreateInit = &cs;
  HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  bool boundAtCreation = t_pWndInit != this;
  t_pWndInit = pOuter;
  t_pCreateInit = pOuterCreate;
  if (!hWnd) {
    // A window of our class that failed in WM_CREATE was bound, then destroyed, which let it
    // go; a control attached early (AttachDuringCreation) went without telling us.
    if (!boundAtCreation) Detach();
    return FALSE;
  }
  // A window of a system class never ran AfxWndProc: subclass it now. It has missed its
  // creation messages, as a dialog control does, except what it asked its parent
  // (AttachDuringCreation), for which it was attached without being subclassed.
  if (!boundAtCreation) {
    if (m_hWnd == hWnd) Detach();
    return SubclassWindow(hWnd);
  }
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

// --- CWnd: the last message ---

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
