// The layer's window part (Windows build only): CWnd, a window handle with the class library's
// operations, binding and message routing. The header every user of windows includes; it
// brings the message maps (afx/windows/msgmap.h) and the window-message entries
// (afx/windows/wnd_messages.h). In afx/windows/:
//
//   msgmap.*            CCmdTarget, message-map tables and the entry macros
//   wnd_binding.cpp     binding, creation, AfxWndProc, the last message
//   wnd_routing.cpp     WindowProc, commands, notifications, reflection to controls
//   wnd_operations.cpp  the common operations, one Win32 call each
//   modal_loop.cpp      RunModalLoop and PreTranslateMessage
//   message_loop.*      the thread's main loop, AfxRunMessageLoop
//
// Binding. The layer keeps one table of the process's bound windows: each window with its object
// and the thread it was bound on, which is always the window's own. A window is bound and found
// on its own thread only: FromHandle and FromHandlePermanent never give another thread's object.
// One window procedure, AfxWndProc, serves every bound window: windows of our own classes
// (AfxRegisterWndClass) are bound at their first message, inside CreateEx; windows of the
// system's classes, and windows created by someone else (dialog controls, the host's windows, a
// common dialog), are subclassed: their window procedure is replaced by AfxWndProc and the old
// one is called for default processing. Dialogs and property pages are bound from their dialog
// procedure's WM_INITDIALOG (dialog.h). Attach binds without subclassing.
//
// Why one table behind a lock, where the style note keeps away from process-wide registries and
// locks. The object is looked up for every message a bound window gets and for each window up
// the chain a message is offered to; a window property (the binding this replaced) costs a round
// trip to the window server each time under Wine. And a window's object may be let go from
// another thread than the window's (Detach, an object destroyed there), which must hold before
// the window's next message on its own thread: with one table under one lock it holds at once,
// where tables per thread would need a queue of releases per thread. The module and the host
// have one user-interface thread, so the lock is never waited for.
//
// Lifetime. A binding ends when the object detaches, or at the window's last message when its
// messages come through the layer (AfxWndProc or AfxDlgProc): the object is let go at
// WM_NCDESTROY. An object attached without subclassing sees no message of its window, so it
// must Detach before the window goes; should the window go first, its binding goes when a
// lookup finds the window gone, and at the latest when a new window of the thread takes its
// handle value (the system hands a value out again after enough windows): from its first such
// binding on, the thread watches the windows it creates, before their first message, so the
// new window never meets the old object.
//
// Routing. AfxWndProc calls WindowProc, which asks OnWndMsg and falls back to DefWindowProc.
// OnWndMsg sends WM_COMMAND to OnCommand and WM_NOTIFY to OnNotify; both first offer the
// message to the control that sent it (OnChildNotify, the reflected entries of its message map)
// and then look in the window's own message map. Owner-draw messages and the WM_CTLCOLOR...
// requests are offered to the control the same way (its reflected entries, else its DrawItem /
// MeasureItem); the parent's own entries see them only when the control declines. Every other
// message is looked up in the message map, whose entries are a static table per class chained
// to the base class's table: one lookup, one call. A handler that throws is stopped in
// AfxWndProc, and the message gets its default processing.
//
// Ownership. A CWnd that created, attached or subclassed a window owns it: its destructor
// destroys a window it still holds. Detach or UnsubclassWindow give the window up. The object
// is let go at WM_NCDESTROY (PostNcDestroy is the place for an object that deletes itself).
// FromHandle gives a temporary wrapper for a window without an object of ours; it owns nothing
// and lives until AfxDeleteTempMaps.
#pragma once

#include "afx/windows/gdi.h"
#include "afx/windows/msgmap.h"

// The WM_CTLCOLOR... messages under one entry: the message number of the colour request that
// stands for all of them, and what the entries' calls receive as lParam.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
struct AFX_CTLCOLOR {
  HWND hWnd;      // the control
  HDC hDC;        // its context, to set colours in
  UINT nCtlType;  // CTLCOLOR_EDIT, CTLCOLOR_BTN, CTLCOLOR_STATIC, ... (the message less WM_CTLCOLORMSGBOX)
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
  // The object sees none of them, its window's last one neither: Detach before the window goes,
  // or the binding goes when a new window takes its handle value (see Lifetime above).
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
  // WM_SETREDRAW: whether the window redraws itself as it changes.
  void SetRedraw(BOOL bRedraw = TRUE);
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
  // Called for queued messages by the modal and main loops before they are dispatched; TRUE
  // consumes it.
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
  // Owner drawing of a control (an owner-draw button, combo box, list box): reached from the
  // parent's WM_DRAWITEM / WM_MEASUREITEM for this control when its message map has no
  // reflected entry for them. The defaults decline, so the parent's own handling follows.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

 protected:
  // Default processing of the current message.
  LRESULT Default();
  // Looks up the reflected form of a child's message in this window's message map.
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Offers a message to the bound object of a child window; FALSE when there is none.
  static BOOL ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The control's reflected entry for an owner-draw message, else its DrawItem / MeasureItem.
  BOOL ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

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
  // A parent's own handling of its controls' owner drawing and colours, after the control
  // declined.
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  // Binds a window of this thread without watching the thread's window creations: one whose
  // messages come through the layer (its window procedure is AfxWndProc, or its dialog
  // procedure AfxDlgProc), whose last message lets the object go, or one bound for the rest of
  // its creation only. FALSE when the object holds a window or the window has an object.
  BOOL Bind(HWND hWndNew);

  WNDPROC m_pfnSuper = nullptr;  // the window procedure replaced by subclassing

 private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  template <class, class>
  friend class CTempMap;
  void AttachTemporary(HWND h) { m_hWnd = h; }
  void DetachTemporary() { m_hWnd = nullptr; }
  void BindAtCreation(HWND hWnd);
  // The object whose CreateEx is making this control of a system class, bound to it for the rest
  // of the creation (not yet subclassed: CreateEx subclasses the window once it is made, and
  // lets it go when it is not); null when the window is not that one.
  static CWnd* AttachDuringCreation(HWND hWndChild);

  struct ModalState {
    bool running = true;
    bool windowGone = false;  // the object may be gone too
    int result = -1;
    ModalState* outer = nullptr;
  };
  ModalState* m_pModal = nullptr;  // the innermost RunModalLoop for this window, on its stack
  bool m_bOwnerDrawDeclined = false;  // set by the default DrawItem / MeasureItem
};

// The window procedure of every bound window. What a handler throws stops here: the exception
// is released (a CException with Delete) and the message gets its default answer.
LVAFX_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Hands a message to the bound object's WindowProc with it recorded as the current message
// (GetCurrentMessage, Default); the window procedure and the dialog procedure both come here,
// each inside AfxCallAtEdge.
LVAFX_API LRESULT AfxCallWindowProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs code that may throw at the edge of a window or dialog procedure, where no exception may
// pass into the system's frames: true when it returned, false when it threw, the exception
// then released (a CException with Delete, anything else dropped).
template <class Fn>
bool AfxCallAtEdge(Fn&& fn) noexcept {
  try {
    fn();
    return true;
  } catch (CException* e) {
    if (e) e->Delete();
  } catch (...) {
  }
  return false;
}

// A window class served by AfxWndProc with these styles, cursor, background and icon; the same
// name for the same four values, registered once per process.
LVAFX_API LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                      HICON hIcon = nullptr);

#include "afx/windows/wnd_messages.h"
#include "afx/windows/message_loop.h"
