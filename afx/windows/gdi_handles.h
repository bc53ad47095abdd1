// How the drawing wrappers own their Win32 handles (Windows build only): one template holds the
// rule, and each kind of handle is one line naming its type and the call that frees it.
//
// The rule: a wrapper holds at most one handle and owns what it holds. Attach takes a handle
// into an empty wrapper; Detach hands it back without freeing it; Free frees it and leaves the
// wrapper empty. The handle stays in the wrapper's public member (m_hObject, m_hDC,
// m_hImageList), as the class library has it; these functions are the only ones that change it.
#pragma once

#include <utility>

#include "afx/platform.h"

#include <commctrl.h>

// TKind names the kind and says how to free it (a static FreeHandle).
template <class THandle, class TKind>
struct CHandleOwnership {
  // FALSE when a handle is held already or h is null.
  static BOOL Attach(THandle& held, THandle h) {
    if (held || !h) return FALSE;
    held = h;
    return TRUE;
  }
  static THandle Detach(THandle& held) { return std::exchange(held, THandle()); }
  // The free call's result; FALSE when nothing is held.
  static BOOL Free(THandle& held) {
    THandle h = Detach(held);
    return h ? TKind::FreeHandle(h) : FALSE;
  }
};

// Fonts, brushes, pens, bitmaps and palettes; contexts made or attached; image lists.
struct CGdiObjectOwnership : CHandleOwnership<HGDIOBJ, CGdiObjectOwnership> { static BOOL FreeHandle(HGDIOBJ h) { return ::DeleteObject(h); } };
struct CDCOwnership : CHandleOwnership<HDC, CDCOwnership> { static BOOL FreeHandle(HDC h) { return ::DeleteDC(h); } };
struct CImageListOwnership : CHandleOwnership<HIMAGELIST, CImageListOwnership> { static BOOL FreeHandle(HIMAGELIST h) { return ImageList_Destroy(h); } };
