// The placeholder in the native build, which has no GDI: nothing to paint. The object still
// records its rectangle (extension/design_view.cpp).
#include "preview/placeholder.h"

void PaintPlaceholder(HDC, const RECT&, COLORREF, COLORREF) {}
