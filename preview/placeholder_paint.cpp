// The placeholder painted with GDI (Windows build): fill, label, frame, in that
// order, so the frame covers the fill's outermost pixels and any label that reaches the edge.
#include "preview/placeholder.h"

#include "afx/windows/gdi.h"
#include "extension/extension_object.h"

namespace {
// The module's display name, as its toolbar text and the property sheet's caption give it.
const WCHAR kLabel[] = L"Lumivane";
}  // namespace

void PaintPlaceholder(HDC hdc, const RECT& rect, COLORREF crBackground, COLORREF crText) {
  if (!hdc) return;
  CDC* pDC = CDC::FromHandle(hdc);
  CRect r(rect);

  // 1. The fill, unless the object has no background colour; the host's page then shows.
  if (crBackground != LV_NO_COLOR) pDC->FillSolidRect(&r, crBackground);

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
    context.SetTextColor(crText);
    context.SetBkMode(TRANSPARENT);
    pDC->DrawText(kLabel, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }

  // 3. The frame, over the fill's outermost pixels and any label that reaches the edge.
  pDC->Draw3dRect(&r, RGB(128, 128, 128), RGB(128, 128, 128));

  // 4. No GDI object outlives the call.
  font.DeleteObject();
}
