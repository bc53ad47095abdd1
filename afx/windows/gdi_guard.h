// CDCStateGuard: puts back what a drawing function changed in a device context it was lent
// (the objects it selected, the text colour, the background colour and mode) on every way
// out of the function, early returns included (Windows build only; included by
// afx/windows/gdi.h).
//
//   CFont font;                      // declared first, so it is deleted after it is deselected
//   CDCStateGuard guard(pDC);
//   guard.SelectObject(&font);
//   guard.SetTextColor(crText);
//   guard.SetBkMode(TRANSPARENT);
//   pDC->DrawText(...);              // the context has its own font and colours back when
//                                    // `guard` goes
#pragma once

#include <optional>

class CDCStateGuard {
 public:
  explicit CDCStateGuard(CDC* pDC) : m_hDC(pDC ? pDC->m_hDC : nullptr) {}
  explicit CDCStateGuard(HDC hDC) : m_hDC(hDC) {}
  ~CDCStateGuard() { Restore(); }
  CDCStateGuard(const CDCStateGuard&) = delete;
  CDCStateGuard& operator=(const CDCStateGuard&) = delete;

  // Selects a pen, brush, font or bitmap, keeping the first object of its kind that a
  // selection through this guard replaced; FALSE when nothing was selected (a null object, a
  // kind the guard cannot put back, or GDI refused it).
  BOOL SelectObject(HGDIOBJ hObject) {
    int kind = KindOf(hObject);
    if (kind < 0 || !m_hDC) return FALSE;
    HGDIOBJ hOld = ::SelectObject(m_hDC, hObject);
    if (!hOld || hOld == HGDI_ERROR) return FALSE;
    if (!m_hOld[kind]) m_hOld[kind] = hOld;
    return TRUE;
  }
  BOOL SelectObject(const CGdiObject* pObject) { return pObject ? SelectObject(pObject->m_hObject) : FALSE; }
  BOOL SelectStockObject(int nIndex) { return SelectObject(::GetStockObject(nIndex)); }

  // Each returns the previous value, as CDC's do; the first one is put back.
  COLORREF SetTextColor(COLORREF crColor) { return Keep(m_crText, ::SetTextColor(m_hDC, crColor)); }
  COLORREF SetBkColor(COLORREF crColor) { return Keep(m_crBk, ::SetBkColor(m_hDC, crColor)); }
  int SetBkMode(int nBkMode) { return Keep(m_nBkMode, ::SetBkMode(m_hDC, nBkMode)); }

  // Puts everything back now: text colour, background colour and mode, then the objects. The
  // guard is then empty and may be used again.
  void Restore() {
    if (!m_hDC) return;
    if (m_crText) ::SetTextColor(m_hDC, *m_crText);
    if (m_crBk) ::SetBkColor(m_hDC, *m_crBk);
    if (m_nBkMode) ::SetBkMode(m_hDC, *m_nBkMode);
    m_crText.reset();
    m_crBk.reset();
    m_nBkMode.reset();
    for (HGDIOBJ& hOld : m_hOld) {
      if (hOld) ::SelectObject(m_hDC, hOld);
      hOld = nullptr;
    }
  }

 private:
  // The slot of the kinds a context holds one of at a time; -1 for the others (a region's
  // selection gives no object back, a palette has SelectPalette).
  static int KindOf(HGDIOBJ hObject) {
    switch (hObject ? ::GetObjectType(hObject) : 0) {
      case OBJ_PEN:
      case OBJ_EXTPEN: return 0;
      case OBJ_BRUSH: return 1;
      case OBJ_FONT: return 2;
      case OBJ_BITMAP: return 3;
      default: return -1;
    }
  }
  template <class T>
  static T Keep(std::optional<T>& kept, T previous) {
    if (!kept) kept = previous;
    return previous;
  }

  HDC m_hDC;
  HGDIOBJ m_hOld[4] = {};
  std::optional<COLORREF> m_crText;
  std::optional<COLORREF> m_crBk;
  std::optional<int> m_nBkMode;
};
