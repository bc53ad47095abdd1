// The placeholder in the native build, which has no GDI: nothing to paint. The object still
// records its rectangle (preview.cpp).
#include "preview/placeholder.h"

void PaintPlaceholder(HDC, const RECT&, COLORREF, COLORREF) {}
