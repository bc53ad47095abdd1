// The host's 32-bit canvases.
#include "host/frame/dib_canvas.h"

// Attaches a new DIB section to the caller's bitmap; rBits is cleared first, so a refused size
// leaves it null.
bool CreateTopDownDib(CBitmap& rBitmap, int width, int height, void*& rBits) {
  rBits = nullptr;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  // A negative height is how a DIB asks for its top row first.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return rBitmap.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &rBits, nullptr, 0)) && rBits;
}
