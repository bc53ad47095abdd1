// A 32-bit top-down DIB section: the canvas the host paints into or copies the screen onto before
// writing it as PNG (Windows build).
#pragma once

#include "afx/windows/gdi.h"

// Makes rBitmap a width x height DIB section of 32-bit pixels, top row first, and points rBits at
// them; false when the size is not positive or there is no memory for it.
bool CreateTopDownDib(CBitmap& rBitmap, int width, int height, void*& rBits);
