// Design-view drawing of the tile wall's placeholder: the host asks each object to paint itself
// in its rectangle, and a tile wall shows a solid rectangle in its background colour, the
// module's display name in its text colour and a thin grey frame. The wall itself (slides,
// rotation, scrolling) exists only on the published page.
#include "extension/extension_object.h"

#ifdef _WIN32
#include "afx/gdi.h"
#endif

namespace {
// The module's display name, as its toolbar text and the property sheet's caption give it.
const WCHAR kLabel[] = _T("Lumivane");
}  // namespace

void CZentaraExtension::Draw(HDC hdc, const RECT* rect) {
  // Without a rectangle there is nowhere to draw, and the last one stays.
  if (!rect) return;
  m_rcPosition = *rect;
#ifdef _WIN32
  if (!hdc) return;
  CDC* pDC = CDC::FromHandle(hdc);

  // 1. The fill, unless the object has no background colour; the host's page then shows.
  if (m_crBackground != LV_NO_COLOR) pDC->FillSolidRect(&m_rcPosition, m_crBackground);

  // 2. The label, in a fresh copy of the system's GUI font, centred on one line. Font, text
  // colour and background mode go back as they were when `context` goes; a font that cannot be
  // made leaves the context's own font in place. The font is declared first, so that it is
  // deselected before it is deleted.
  LOGFONTW lf = {};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  CFont font;
  {
    CDCStateGuard context(pDC);
    if (font.CreateFontIndirect(&lf)) context.SelectObject(&font);
    context.SetTextColor(m_crText);
    context.SetBkMode(TRANSPARENT);
    pDC->DrawText(kLabel, -1, &m_rcPosition, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }

  // 3. The frame, over the fill's outermost pixels and any label that reaches the edge.
  pDC->Draw3dRect(&m_rcPosition, RGB(128, 128, 128), RGB(128, 128, 128));

  // 4. No GDI object outlives the call.
  font.DeleteObject();
#else
  // The native build has no GDI: the object only records its rectangle, as Move does.
  (void)hdc;
#endif
}
