// The layer's drawing part (Windows build only): device contexts and GDI objects with the class
// library's names, thin over GDI.
//
//   CGdiObject  CFont  CBrush  CPen  CBitmap  CPalette   one GDI object each
//   CDC         CClientDC  CWindowDC  CPaintDC          device contexts
//   CImageList                                          a common-controls image list
//
// Ownership: an object that created or attached a handle owns it and frees it in its
// destructor (DeleteObject, DeleteDC, ReleaseDC, EndPaint, ImageList_Destroy), as the class
// library does; Detach hands the handle back without freeing it. FromHandle gives a temporary
// wrapper that never owns its handle and is freed with the thread's temporary maps
// (AfxDeleteTempMaps), so a pointer from FromHandle, or the previous object that SelectObject
// returns, must not be kept past the current message. None of these objects can be copied.
// The ownership rule is written once, in afx/windows/gdi_handles.h. A function that changes a
// context it was lent puts back what it changed with CDCStateGuard (afx/windows/gdi_guard.h).
#pragma once

#include "afx/afxstring.h"
#include "afx/object.h"
#include "afx/windows/geometry.h"

#include <commctrl.h>

template <class TWrapper, class THandle>
class CTempMap;

class CDC;
class CWnd;

class LVAFX_API CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  ~CGdiObject() override;

  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  static CGdiObject* FromHandle(HGDIOBJ hObject);
  // Takes ownership of a handle; FALSE when this object already holds one or the handle is null.
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  // Deletes the object held (a stock object is left alone by GDI); FALSE when none is held.
  BOOL DeleteObject();

  int GetObject(int nCount, LPVOID lpObject) const;
  UINT GetObjectType() const;
  // Holds one of the system's stock objects (GetStockObject); deleting it later is harmless.
  BOOL CreateStockObject(int nIndex);

 protected:
  template <class, class>
  friend class CTempMap;
  void AttachTemporary(HGDIOBJ h) { m_hObject = h; }
  void DetachTemporary() { m_hObject = nullptr; }
};

class LVAFX_API CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT hFont);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  BOOL CreateFontIndirect(const LOGFONTW* lpLogFont);
  // A font of nPointSize tenths of a point in the face named, for the given context (the screen
  // when null).
  BOOL CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC = nullptr);
  int GetLogFont(LOGFONTW* pLogFont) const;
};

class LVAFX_API CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // A solid brush; the brush holds no handle when GDI cannot make one.
  explicit CBrush(COLORREF crColor);
  static CBrush* FromHandle(HBRUSH hBrush);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateSysColorBrush(int nIndex);
};

class LVAFX_API CPen : public CGdiObject {
 public:
  CPen() = default;
  // A cosmetic pen; the pen holds no handle when GDI cannot make one.
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  static CPen* FromHandle(HPEN hPen);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
};

class LVAFX_API CBitmap : public CGdiObject {
 public:
  static CBitmap* FromHandle(HBITMAP hBitmap);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  // A bitmap resource, from the first module of the resource chain that has it.
  BOOL LoadBitmap(UINT nIDResource);
  BOOL LoadBitmap(LPCWSTR lpszResourceName);
  int GetBitmap(BITMAP* pBitmap) const;
};

class LVAFX_API CPalette : public CGdiObject {
 public:
  static CPalette* FromHandle(HPALETTE hPalette);
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
  int GetEntryCount() const;
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;
  UINT GetNearestPaletteIndex(COLORREF crColor) const;
};

class LVAFX_API CDC : public CObject {
 public:
  CDC() = default;
  // Deletes a context this object created or attached (DeleteDC).
  ~CDC() override;

  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }

  static CDC* FromHandle(HDC hDC);
  BOOL Attach(HDC hDC);
  HDC Detach();
  BOOL DeleteDC();
  // A memory context compatible with pDC (the screen when null).
  BOOL CreateCompatibleDC(CDC* pDC);

  int SaveDC();
  BOOL RestoreDC(int nSavedDC);
  int GetDeviceCaps(int nIndex) const;

  // --- selections: each returns the object it replaced, as a temporary wrapper (null on failure) ---
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  CGdiObject* SelectObject(CGdiObject* pObject);
  HGDIOBJ SelectObject(HGDIOBJ hObject);
  CGdiObject* SelectStockObject(int nIndex);
  CFont* GetCurrentFont() const;
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
  UINT RealizePalette();

  // --- attributes ---
  COLORREF SetTextColor(COLORREF crColor);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF crColor);
  COLORREF GetBkColor() const;
  int SetBkMode(int nBkMode);
  int GetBkMode() const;

  // --- text ---
  int DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
  BOOL TextOut(int x, int y, LPCWSTR lpszString, int nCount);
  CSize GetTextExtent(LPCWSTR lpszString, int nCount) const;
  CSize GetTextExtent(const CString& str) const;
  BOOL GetTextMetrics(LPTEXTMETRICW lpMetrics) const;

  // --- drawing ---
  // A solid fill through the context's background colour (ExtTextOut with ETO_OPAQUE), as the
  // class library does it: the background colour stays set to crColor afterwards.
  void FillSolidRect(LPCRECT lpRect, COLORREF crColor);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor);
  void FillRect(LPCRECT lpRect, CBrush* pBrush);
  void FrameRect(LPCRECT lpRect, CBrush* pBrush);
  // A one-pixel frame on the inner edge of the rectangle: top and left in crTopLeft, right and
  // bottom in crBottomRight (which takes the two far corners).
  void Draw3dRect(LPCRECT lpRect, COLORREF crTopLeft, COLORREF crBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF crTopLeft, COLORREF crBottomRight);
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState);
  void DrawFocusRect(LPCRECT lpRect);
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  BOOL Rectangle(LPCRECT lpRect);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  COLORREF GetPixel(int x, int y) const;
  COLORREF SetPixel(int x, int y, COLORREF crColor);
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);

 protected:
  template <class, class>
  friend class CTempMap;
  void AttachTemporary(HDC h) { m_hDC = h; }
  void DetachTemporary() { m_hDC = nullptr; }
};

// The client area of a window (GetDC), released when the object goes.
class LVAFX_API CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);  // the screen when null
  ~CClientDC() override;
  HWND m_hWnd;
};

// The whole window, non-client area included (GetWindowDC), released when the object goes.
class LVAFX_API CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* pWnd);  // the screen when null
  ~CWindowDC() override;
  HWND m_hWnd;
};

// The context of one WM_PAINT (BeginPaint), ended when the object goes.
class LVAFX_API CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  HWND m_hWnd;
  PAINTSTRUCT m_ps;
};

class LVAFX_API CImageList : public CObject {
 public:
  CImageList() = default;
  ~CImageList() override;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  static CImageList* FromHandle(HIMAGELIST hImageList);
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // The images of a bitmap resource, each cx wide, crMask the transparent colour.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);

  int GetImageCount() const;
  BOOL GetIconSize(int* cx, int* cy) const;
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HICON hIcon);
  BOOL Remove(int nImage);
  COLORREF SetBkColor(COLORREF cr);
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

 protected:
  template <class, class>
  friend class CTempMap;
  void AttachTemporary(HIMAGELIST h) { m_hImageList = h; }
  void DetachTemporary() { m_hImageList = nullptr; }
};

// Frees the temporary wrappers that FromHandle and SelectObject made on this thread (windows,
// contexts, GDI objects, image lists). Whoever runs the message loop calls it when the thread is
// idle, outside any message handler.
LVAFX_API void AfxDeleteTempMaps();
// How many temporary wrappers this thread holds (for tests and diagnostics).
LVAFX_API size_t AfxGetTempMapCount();

#include "afx/windows/gdi_guard.h"
