// Message-map entries for window messages, each with the class library's handler name and
// signature (Windows build only; included by afx/windows/wnd.h). The handlers with default
// processing are CWnd's; a derived class declares its own of the same name and signature.
#pragma once

#define LV_MSG_POINT() CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))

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

// A parent's owner drawing and colours, for the controls that did not handle them themselves:
// void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT), void OnMeasureItem(int, LPMEASUREITEMSTRUCT),
// HBRUSH OnCtlColor(CDC*, CWnd* pWnd, UINT nCtlColor) for every WM_CTLCOLOR... message.
#define ON_WM_DRAWITEM()                                                                      \
  LV_MSG_ROW(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); \
             *pResult = TRUE)
#define ON_WM_MEASUREITEM()                                                                          \
  LV_MSG_ROW(WM_MEASUREITEM,                                                                         \
             self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); \
             *pResult = TRUE)
#define ON_WM_CTLCOLOR()                                                                                   \
  LV_MSG_ROW(WM_CTLCOLOR, const AFX_CTLCOLOR* pCtl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);       \
             *pResult = reinterpret_cast<LRESULT>(                                                         \
                 self->OnCtlColor(CDC::FromHandle(pCtl->hDC), CWnd::FromHandle(pCtl->hWnd), pCtl->nCtlType)))

// The same reflected to the control itself. ON_WM_DRAWITEM_REFLECT and ON_WM_MEASUREITEM_REFLECT
// call DrawItem(LPDRAWITEMSTRUCT) and MeasureItem(LPMEASUREITEMSTRUCT) and consume the message;
// the _EX forms take a handler that answers BOOL, FALSE passing the message on to the parent.
// ON_WM_CTLCOLOR_REFLECT calls HBRUSH CtlColor(CDC*, UINT nCtlColor); a null brush declines,
// and the parent answers as it would have without the control.
#define ON_WM_DRAWITEM_REFLECT() \
  LV_MSG_ROW(WM_REFLECT_BASE + WM_DRAWITEM, self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *pResult = TRUE)
#define ON_WM_DRAWITEM_REFLECT_EX(memberFxn)                                                             \
  LV_MSGMAP_ROW_EX(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0,                                               \
                   LvAnswerTrue((self->*(memberFxn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)), pResult))
#define ON_WM_MEASUREITEM_REFLECT()                                                                        \
  LV_MSG_ROW(WM_REFLECT_BASE + WM_MEASUREITEM, self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); \
             *pResult = TRUE)
#define ON_WM_MEASUREITEM_REFLECT_EX(memberFxn)                                                           \
  LV_MSGMAP_ROW_EX(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0,                                             \
                   LvAnswerTrue((self->*(memberFxn))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)), pResult))
#define ON_WM_CTLCOLOR_REFLECT()                                                                     \
  LV_MSGMAP_ROW_EX(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                           \
                   LvAnswerBrush(self->CtlColor(CDC::FromHandle(reinterpret_cast<const AFX_CTLCOLOR*>(lParam)->hDC), \
                                                reinterpret_cast<const AFX_CTLCOLOR*>(lParam)->nCtlType),           \
                                 pResult))

// What the reflected entries answer: handled as TRUE, or a brush; FALSE passes the message on.
inline BOOL LvAnswerTrue(BOOL bHandled, LRESULT* pResult) {
  if (bHandled) *pResult = TRUE;
  return bHandled;
}
inline BOOL LvAnswerBrush(HBRUSH hBrush, LRESULT* pResult) {
  if (!hBrush) return FALSE;
  *pResult = reinterpret_cast<LRESULT>(hBrush);
  return TRUE;
}
