// The layer's window part (Windows build only): CCmdTarget with its message map, and CWnd, a
// window handle with the class library's operations, binding and message routing.
//
// Binding. A CWnd is bound to its HWND through a window property that points back to the
// object, so a window finds its object without a table of our own. One window procedure,
// AfxWndProc, serves every bound window: windows of our own classes (AfxRegisterWndClass) are
// bound at their first message, inside CreateEx; windows of the system's classes, and windows
// created by someone else (dialog controls, the host's windows), are subclassed: their window
// procedure is replaced by AfxWndProc and the old one is called for default processing.
// Dialogs and property pages will bind the same way, from their dialog procedure's
// WM_INITDIALOG.
//
// Routing. AfxWndProc calls WindowProc, which asks OnWndMsg and falls back to DefWindowProc.
// OnWndMsg sends WM_COMMAND to OnCommand and WM_NOTIFY to OnNotify; both first offer the
// message to the control that sent it (OnChildNotify, the reflected entries of its message map)
// and then look in the window's own message map. Owner-draw and similar messages are offered to
// the control the same way. Every other message is looked up in the message map, whose entries
// are a static table per class chained to the base class's table: one lookup, one call.
//
// Ownership. A CWnd that created, attached or subclassed a window owns it: its destructor
// destroys a window it still holds. Detach or UnsubclassWindow give the window up. The object
// is let go at WM_NCDESTROY (PostNcDestroy is the place for an object that deletes itself).
// FromHandle gives a temporary wrapper for a window without an object of ours; it owns nothing
// and lives until AfxDeleteTempMaps.
#pragma once

#include "afx/gdi.h"

class CCmdTarget;
class CWnd;

// One entry of a message map. nMessage is the window message (WM_COMMAND, WM_NOTIFY, a
// reflected message at WM_REFLECT_BASE + message, or any other); nCode the notification code
// for commands and notifications; nID..nLastID the control IDs it serves. The call cracks the
// message for the handler and answers whether the message was handled.
typedef BOOL (*AFX_MSG_CALL)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  AFX_MSG_CALL pfnCall;  // null ends the table
};
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Messages a parent passes back to the control that sent them.
const UINT WM_REFLECT_BASE = 0xBC00;

class LVAFX_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  ~CCmdTarget() override;

  // The first entry, walking from this class's map to its bases', that matches; then its call.
  // FALSE when no entry matches or the handler declined (the _EX entries).
  BOOL DispatchMessageMap(UINT nMessage, UINT nCode, UINT nID, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

class LVAFX_API CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // --- binding ---
  // The object bound to the window on this thread, else a temporary wrapper; null for null.
  static CWnd* FromHandle(HWND hWnd);
  // The object bound to the window on this thread, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Binds without subclassing: FromHandle finds this object, messages still go where they went.
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Binds and routes the window's messages through this object's message map.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  // --- creation and destruction ---
  BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  // A child window with control ID nID.
  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();

  // --- common operations, one Win32 call each ---
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Changes the style bits; with nFlags, also SetWindowPos with those flags, so the frame follows.
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  void SetWindowText(LPCWSTR lpszString);
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  // Temporary context wrappers; give them back with ReleaseDC.
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // --- modal loop ---
  // Pumps this thread's messages, each through PreTranslateMessage, until EndModalLoop; gives
  // its result (-1 when the window is destroyed first, or when WM_QUIT arrives, which is
  // posted again for the outer loop).
  int RunModalLoop();
  void EndModalLoop(int nResult);
  // Asked by the modal loop before it waits for each message; FALSE ends the loop (its result
  // is then -1). TRUE here: the loop runs until EndModalLoop.
  virtual BOOL ContinueModal();
  // Offers a message to PreTranslateMessage of the window it is for and of each parent up to
  // hWndStop (or the top); TRUE as soon as one of them handled it.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

  // The message being handled on this thread, as AfxWndProc received it.
  static const MSG* GetCurrentMessage();

  // --- overridables ---
  // Called with the window bound, before its messages come through the message map.
  virtual void PreSubclassWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
  // Called for queued messages by the modal loop before they are dispatched; TRUE consumes it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A message this window sent to its parent, offered back to it; TRUE when it handled it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // After the last message; the object is no longer bound. Objects that own themselves delete
  // themselves here.
  virtual void PostNcDestroy();

 protected:
  // Default processing of the current message.
  LRESULT Default();
  // Looks up the reflected form of a child's message in this window's message map.
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Offers a message to the bound object of a child window; FALSE when there is none.
  static BOOL ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // --- handlers with default processing, for the message maps of derived classes ---
  int OnCreate(LPCREATESTRUCTW lpCreateStruct);
  void OnDestroy();
  void OnNcDestroy();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnSize(UINT nType, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* pFocusWnd);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnTimer(UINT_PTR nIDEvent);

  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  WNDPROC m_pfnSuper = nullptr;  // the window procedure replaced by subclassing

 private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  template <class, class>
  friend class CTempMap;
  void AttachTemporary(HWND h) { m_hWnd = h; }
  void DetachTemporary() { m_hWnd = nullptr; }
  void BindAtCreation(HWND hWnd);

  struct ModalState {
    bool running = true;
    bool windowGone = false;  // the object may be gone too
    int result = -1;
    ModalState* outer = nullptr;
  };
  ModalState* m_pModal = nullptr;  // the innermost RunModalLoop for this window, on its stack
};

// The window procedure of every bound window.
LVAFX_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Hands a message to the bound object's WindowProc with it recorded as the current message
// (GetCurrentMessage, Default); the window procedure and the dialog procedure both come here.
LVAFX_API LRESULT AfxCallWindowProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A window class served by AfxWndProc with these styles, cursor, background and icon; the same
// name for the same four values, registered once per process.
LVAFX_API LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                      HICON hIcon = nullptr);

// ---------------------------------------------------------------------------------------------
// Message maps. In the class:      DECLARE_MESSAGE_MAP()
// In its source file:              BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//                                    ON_WM_PAINT()
//                                    ON_BN_CLICKED(IDC_GO, &CMyWnd::OnGo)
//                                  END_MESSAGE_MAP()
// Each entry macro adds one row to a static table, with a small function that unpacks wParam
// and lParam into the handler's typed arguments. Handlers may be protected: the functions are
// written inside a member of the class.
// ---------------------------------------------------------------------------------------------

#define DECLARE_MESSAGE_MAP()                                \
 protected:                                                  \
  static const AFX_MSGMAP* GetThisMessageMap();              \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                              \
    using ThisClass [[maybe_unused]] = theClass;                                 \
    using TheBaseClass = baseClass;                                              \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                         \
  {0, 0, 0, 0, nullptr}};                                                         \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};      \
  return &map;                                                                    \
  }

// One row: message, code, first and last ID, and the statement that calls the handler (with
// `self`, wParam, lParam and pResult in scope). The handler counts as having handled it.
#define LV_MSGMAP_ROW(msg, code, id, lastId, call)                                          \
  {(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId),        \
   [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL {        \
     ThisClass* self = static_cast<ThisClass*>(pTarget);                                    \
     (void)self; (void)wParam; (void)lParam; (void)pResult;                                 \
     call;                                                                                  \
     return TRUE;                                                                           \
   }},
// The same for handlers that answer whether they handled it (`call` is an expression).
#define LV_MSGMAP_ROW_EX(msg, code, id, lastId, call)                                       \
  {(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId),        \
   [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL {        \
     ThisClass* self = static_cast<ThisClass*>(pTarget);                                    \
     (void)self; (void)wParam; (void)lParam; (void)pResult;                                 \
     return (call);                                                                         \
   }},
#define LV_MSG_ROW(msg, call) LV_MSGMAP_ROW(msg, 0, 0, 0, call)
#define LV_MSG_POINT() CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))

// Any message: LRESULT OnMessage(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) LV_MSG_ROW(message, *pResult = (self->*(memberFxn))(wParam, lParam))

// Commands and control notifications to the parent: void OnHandler().
#define ON_COMMAND(id, memberFxn) LV_MSGMAP_ROW(WM_COMMAND, 0, id, id, (self->*(memberFxn))())
#define ON_COMMAND_RANGE(id, lastId, memberFxn) \
  LV_MSGMAP_ROW(WM_COMMAND, 0, id, lastId, (self->*(memberFxn))(LOWORD(wParam)))
#define ON_CONTROL(code, id, memberFxn) LV_MSGMAP_ROW(WM_COMMAND, code, id, id, (self->*(memberFxn))())
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)

// Common-control notifications (WM_NOTIFY): void OnHandler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) \
  LV_MSGMAP_ROW(WM_NOTIFY, code, id, id, (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult))

// Reflected to the control itself. The plain forms consume the message, so the parent does not
// see it; the _EX forms return BOOL, FALSE letting the parent handle it as well.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  LV_MSGMAP_ROW(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))())
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  LV_MSGMAP_ROW_EX(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))())
#define ON_NOTIFY_REFLECT(code, memberFxn)                  \
  LV_MSGMAP_ROW(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, \
                (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult))
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                  \
  LV_MSGMAP_ROW_EX(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, \
                   (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult))

// Window messages, each with the class library's handler name and signature.
#define ON_WM_CREATE() \
  LV_MSG_ROW(WM_CREATE, *pResult = self->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)))
#define ON_WM_DESTROY() LV_MSG_ROW(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() LV_MSG_ROW(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_PAINT() LV_MSG_ROW(WM_PAINT, self->OnPaint())
#define ON_WM_ERASEBKGND() \
  LV_MSG_ROW(WM_ERASEBKGND, *pResult = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))))
#define ON_WM_SIZE() \
  LV_MSG_ROW(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
#define ON_WM_GETMINMAXINFO() LV_MSG_ROW(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)))
#define ON_WM_SETFOCUS() LV_MSG_ROW(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS() LV_MSG_ROW(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_ACTIVATEAPP() \
  LV_MSG_ROW(WM_ACTIVATEAPP, self->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)))
#define ON_WM_QUERYNEWPALETTE() LV_MSG_ROW(WM_QUERYNEWPALETTE, *pResult = self->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED() \
  LV_MSG_ROW(WM_PALETTECHANGED, self->OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KEYDOWN() \
  LV_MSG_ROW(WM_KEYDOWN, self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_MOUSEMOVE() LV_MSG_ROW(WM_MOUSEMOVE, self->OnMouseMove(static_cast<UINT>(wParam), LV_MSG_POINT()))
#define ON_WM_LBUTTONDOWN() LV_MSG_ROW(WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<UINT>(wParam), LV_MSG_POINT()))
#define ON_WM_LBUTTONUP() LV_MSG_ROW(WM_LBUTTONUP, self->OnLButtonUp(static_cast<UINT>(wParam), LV_MSG_POINT()))
#define ON_WM_LBUTTONDBLCLK() \
  LV_MSG_ROW(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(static_cast<UINT>(wParam), LV_MSG_POINT()))
#define ON_WM_TIMER() LV_MSG_ROW(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)))
