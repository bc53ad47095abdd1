// Device contexts, GDI objects and image lists of the layer: one Win32 call per operation.
#include "afx/windows/gdi.h"

#include "afx/module.h"
#include "afx/windows/gdi_handles.h"
#include "afx/windows/temp_maps.h"
#include "afx/windows/wnd.h"

// --- temporary wrappers ---

CThreadTempMaps& AfxThreadTempMaps() {
  // Each thread gets its own set of maps, made at its first call here, so a wrapper looked up on
  // one thread is not in another thread's maps.
  thread_local CThreadTempMaps maps;
  return maps;
}

// Empties the maps of the calling thread only. A map added to CThreadTempMaps needs a line here
// and a term in AfxGetTempMapCount, or its entries outlive the cleanup and go uncounted.
void AfxDeleteTempMaps() {
  CThreadTempMaps& m = AfxThreadTempMaps();
  m.windows.Clear();
  m.dcs.Clear();
  m.objects.Clear();
  m.fonts.Clear();
  m.brushes.Clear();
  m.pens.Clear();
  m.bitmaps.Clear();
  m.palettes.Clear();
  m.imageLists.Clear();
}

size_t AfxGetTempMapCount() {
  CThreadTempMaps& m = AfxThreadTempMaps();
  return m.windows.Count() + m.dcs.Count() + m.objects.Count() + m.fonts.Count() + m.brushes.Count() +
         m.pens.Count() + m.bitmaps.Count() + m.palettes.Count() + m.imageLists.Count();
}

// --- CGdiObject and its kinds ---

CGdiObject::~CGdiObject() { DeleteObject(); }

// Each kind of object has its own map, so the same font handle asked for here and through
// CFont::FromHandle is looked up in two different maps.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return AfxThreadTempMaps().objects.Get(hObject); }

// The Create and Load functions of the GDI classes pass their new handle straight to this, so a
// failed GDI call arrives here as a null handle and the result here is what their caller sees.
BOOL CGdiObject::Attach(HGDIOBJ hObject) { return CGdiObjectOwnership::Attach(m_hObject, hObject); }
HGDIOBJ CGdiObject::Detach() { return CGdiObjectOwnership::Detach(m_hObject); }
BOOL CGdiObject::DeleteObject() { return CGdiObjectOwnership::Free(m_hObject); }

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectW(m_hObject, nCount, lpObject); }
UINT CGdiObject::GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
// The handle is a shared object of the system, not a new one; GDI does not require stock objects
// to be deleted.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

CFont* CFont::FromHandle(HFONT hFont) { return AfxThreadTempMaps().fonts.Get(hFont); }
BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont) { return Attach(::CreateFontIndirectW(lpLogFont)); }
int CFont::GetLogFont(LOGFONTW* pLogFont) const { return GetObject(sizeof(LOGFONTW), pLogFont); }

// nPointSize is in tenths of a point, hence the divisor 720 (72 points to the inch, times 10). For
// 9 points on a 96 dpi context, 96 * 90 / 720 gives 12 pixels, and lfHeight becomes -12 under
// MM_TEXT. Without a pDC the screen's resolution is used.
BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC) {
  LOGFONTW lf = {};
  lf.lfCharSet = DEFAULT_CHARSET;
  // The copy holds at most LF_FACESIZE - 1 characters and its NUL, so a longer face name is cut.
  lstrcpynW(lf.lfFaceName, lpszFaceName ? lpszFaceName : L"", LF_FACESIZE);
  HDC hDC = pDC ? pDC->m_hDC : ::GetDC(nullptr);
  // Tenths of a point to logical units: device pixels of the height, then back through the
  // context's mapping, as a negative (character) height.
  POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), nPointSize, 720)};
  ::DPtoLP(hDC, &pt, 1);
  // DPtoLP converts positions, not lengths, so a moved origin would be counted into the height.
  // Subtracting the converted zero point removes it: with the viewport origin at y = 100 under
  // MM_TEXT, 12 becomes -88 and 0 becomes -100, and the difference is 12 again.
  POINT origin = {0, 0};
  ::DPtoLP(hDC, &origin, 1);
  // In mapping modes whose y axis points up the difference is negative; abs makes the sign the
  // same for all modes before it is negated.
  lf.lfHeight = -abs(pt.y - origin.y);
  // Only the screen context borrowed above is given back; one passed in stays the caller's.
  if (!pDC) ::ReleaseDC(nullptr, hDC);
  return CreateFontIndirect(&lf);
}

// A constructor cannot return the BOOL, so a caller that must know whether the brush was made
// calls CreateSolidBrush itself.
CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
CBrush* CBrush::FromHandle(HBRUSH hBrush) { return AfxThreadTempMaps().brushes.Get(hBrush); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
CPen* CPen::FromHandle(HPEN hPen) { return AfxThreadTempMaps().pens.Get(hPen); }
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return AfxThreadTempMaps().bitmaps.Get(hBitmap); }

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

// pDC must not be null and decides the colour format. A new memory context holds a monochrome
// bitmap, so passing that one gives a monochrome bitmap; pass the window's or screen's context for
// colour.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::LoadBitmap(LPCWSTR lpszResourceName) {
  return Attach(::LoadBitmapW(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEW(nIDResource)); }
int CBitmap::GetBitmap(BITMAP* pBitmap) const { return GetObject(sizeof(BITMAP), pBitmap); }

CPalette* CPalette::FromHandle(HPALETTE hPalette) { return AfxThreadTempMaps().palettes.Get(hPalette); }
BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }

// For a palette GetObject writes just a WORD with the number of entries, which is why the buffer
// is a WORD. A failed call gives 0.
int CPalette::GetEntryCount() const {
  WORD n = 0;
  return GetObject(sizeof n, &n) ? n : 0;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
  return ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const { return ::GetNearestPaletteIndex(*this, crColor); }

// --- CDC ---

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC hDC) { return AfxThreadTempMaps().dcs.Get(hDC); }

BOOL CDC::Attach(HDC hDC) { return CDCOwnership::Attach(m_hDC, hDC); }
HDC CDC::Detach() { return CDCOwnership::Detach(m_hDC); }
BOOL CDC::DeleteDC() { return CDCOwnership::Free(m_hDC); }

// A null pDC makes a context compatible with the screen. It has a bitmap of one monochrome pixel
// until another is selected, so select one before drawing.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// A positive value is a level that SaveDC returned; a negative one counts back, so -1 restores the
// latest save.
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

// The typed overloads below go through this one. A null handle leaves the context as it is and
// gives null.
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return hObject ? ::SelectObject(m_hDC, hObject) : nullptr; }

// The result wraps the pen that was selected before, taken from the map that AfxDeleteTempMaps
// clears, so it is meant for selecting back soon. Do that before the new pen is deleted, as GDI
// objects must not be deleted while selected.
CPen* CDC::SelectObject(CPen* pPen) {
  return pPen ? CPen::FromHandle(static_cast<HPEN>(SelectObject(pPen->m_hObject))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  return pBrush ? CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(pBrush->m_hObject))) : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont) {
  return pFont ? CFont::FromHandle(static_cast<HFONT>(SelectObject(pFont->m_hObject))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return pBitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(pBitmap->m_hObject))) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return pObject ? CGdiObject::FromHandle(SelectObject(pObject->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex)));
}

CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }

// Palettes have their own call because GDI's SelectObject does not take them; RealizePalette must
// follow before the new entries are mapped to the device.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  if (!pPalette) return nullptr;
  return CPalette::FromHandle(::SelectPalette(m_hDC, *pPalette, bForceBackground));
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }

int CDC::DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText(static_cast<LPCWSTR>(str), str.GetLength(), lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, LPCWSTR lpszString, int nCount) { return ::TextOutW(m_hDC, x, y, lpszString, nCount); }

CSize CDC::GetTextExtent(LPCWSTR lpszString, int nCount) const {
  // Stays zero if the call fails, so the caller then gets an empty size.
  SIZE size = {0, 0};
  ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
  return CSize(size);
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
BOOL CDC::GetTextMetrics(LPTEXTMETRICW lpMetrics) const { return ::GetTextMetricsW(m_hDC, lpMetrics); }

// Opaque text output with no characters paints just the rectangle in the background colour, so no
// brush has to be made. The context keeps crColor as its background colour afterwards; a caller
// that draws opaque text next must set its own.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor) {
  ::SetBkColor(m_hDC, crColor);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor) {
  // Right and bottom lie just outside the filled area: x = 10 and cx = 5 give 10 to 15, which
  // paints columns 10 to 14.
  RECT r = {x, y, x + cx, y + cy};
  FillSolidRect(&r, crColor);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, *pBrush); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, *pBrush); }

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF crTopLeft, COLORREF crBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, crTopLeft,
             crBottomRight);
}

// The two crTopLeft strips stop one short, so the top right and bottom left corners get
// crBottomRight. For 10 by 5 at the origin, the top covers columns 0 to 8, the left rows 0 to 3,
// the right column 9 and the bottom row 4. The background colour is left at crBottomRight, through
// FillSolidRect.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF crTopLeft, COLORREF crBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, crTopLeft);                // top, up to the last column
  FillSolidRect(x, y, 1, cy - 1, crTopLeft);                // left, up to the last row
  FillSolidRect(x + cx - 1, y, 1, cy, crBottomRight);       // right, whole height
  FillSolidRect(x, y + cy - 1, cx, 1, crBottomRight);       // bottom, whole width
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
  return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

// Drawn by XOR, so a second call with the same rectangle removes it.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }

CPoint CDC::MoveTo(int x, int y) {
  POINT old = {0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

// The end point itself is not drawn, but it becomes the current position for the next line.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

// The source may be null for raster operations that use none, such as PATCOPY.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

// The window handle is kept because ReleaseDC needs the same one later, whatever has become of the
// CWnd. A null pWnd gives the screen's context.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
// A context from GetDC must go back through ReleaseDC, not DeleteDC. Detach takes the handle out
// first, so the DeleteDC in the base destructor does not get it.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }

// For use while handling WM_PAINT: BeginPaint also validates the update region. pWnd must not be
// null, and m_ps has to last until EndPaint.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd), m_ps() { Attach(::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC() {
  // EndPaint releases the context by way of m_ps, so the handle is only taken from the base class
  // here and its value is not needed.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

// --- CImageList ---

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) { return AfxThreadTempMaps().imageLists.Get(hImageList); }

BOOL CImageList::Attach(HIMAGELIST hImageList) { return CImageListOwnership::Attach(m_hImageList, hImageList); }
HIMAGELIST CImageList::Detach() { return CImageListOwnership::Detach(m_hImageList); }
BOOL CImageList::DeleteImageList() { return CImageListOwnership::Free(m_hImageList); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

// The bitmap is a strip cut into images cx wide, its height being theirs; pixels of crMask become
// transparent.
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  LPCWSTR name = MAKEINTRESOURCEW(nBitmapID);
  return Attach(ImageList_LoadImageW(AfxFindResourceHandle(name, RT_BITMAP), name, cx, nGrow, crMask, IMAGE_BITMAP,
                                     LR_CREATEDIBSECTION));
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }

// The image list copies the bitmaps, so the caller keeps its own. The result is the index of the
// first new image, or -1 on failure.
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, *pbmImage, pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) { return ImageList_AddMasked(m_hImageList, *pbmImage, crMask); }
int CImageList::Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
// Images after the removed one move down by one index, so stored indexes must be adjusted; -1
// removes all images.
BOOL CImageList::Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
COLORREF CImageList::SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}
