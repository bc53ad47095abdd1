// Message-map entries for window messages, each with the class library's handler name and
// signature (Windows build only; included by afx/wnd.h). The handlers with default processing
// are CWnd's; a derived class declares its own of the same name and signature.
#pragma once

// Cuts the mouse position out of the lParam in scope where a row below expands it, so it works
// only inside such a row. The words go through short to keep their sign: with the mouse captured,
// a point left of the client area may carry 0xFFFB, which must become -5 and not 65531.
#define LV_MSG_POINT() CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))

// Handlers that return a value store it in *pResult, which becomes the message's result; here -1
// makes window creation fail. Rows for void handlers leave *pResult as it was.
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
// wParam is the window losing the focus, and can be null.
#define ON_WM_SETFOCUS() LV_MSG_ROW(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS() LV_MSG_ROW(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_ACTIVATEAPP() \
  LV_MSG_ROW(WM_ACTIVATEAPP, self->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)))
#define ON_WM_QUERYNEWPALETTE() LV_MSG_ROW(WM_QUERYNEWPALETTE, *pResult = self->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED() \
  LV_MSG_ROW(WM_PALETTECHANGED, self->OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
// The low word is the repeat count, the high word the key flags: lParam 0x01480001 gives count 1
// and flags 0x0148.
#define ON_WM_KEYDOWN() \
  LV_MSG_ROW(WM_KEYDOWN, self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_MOUSEMOVE() LV_MSG_ROW(WM_MOUSEMOVE, self->OnMouseMove(static_cast<UINT>(wParam), LV_MSG_POINT()))
#define ON_WM_LBUTTONDOWN() LV_MSG_ROW(WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<UINT>(wParam), LV_MSG_POINT()))
#define ON_WM_LBUTTONUP() LV_MSG_ROW(WM_LBUTTONUP, self->OnLButtonUp(static_cast<UINT>(wParam), LV_MSG_POINT()))
#define ON_WM_LBUTTONDBLCLK() \
  LV_MSG_ROW(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(static_cast<UINT>(wParam), LV_MSG_POINT()))
// The timer ID keeps its full pointer width.
#define ON_WM_TIMER() LV_MSG_ROW(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)))
