// The design-view placeholder's painting, apart from the extension object: a solid rectangle in
// the background colour (none for LV_NO_COLOR), the module's display name centred on one line
// in the text colour, and a thin grey frame. The Windows build paints with GDI
// (placeholder_paint.cpp); the native build has no GDI and paints nothing
// (placeholder_headless.cpp).
#pragma once

#include "afx/platform.h"

// Paints into hdc inside rect; leaves the context's font, text colour and background mode as
// it found them, and no GDI object alive. Nothing for a null context.
void PaintPlaceholder(HDC hdc, const RECT& rect, COLORREF crBackground, COLORREF crText);
