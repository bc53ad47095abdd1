// PNG files of 32-bit device-independent bitmaps, for the draw verb and the window tests.
#pragma once

#include <vector>

#include "afx/platform.h"

// The PNG bytes of a top-down bitmap of width x height pixels, each a DWORD 0x00RRGGBB as a
// 32-bit DIB section holds it (the unused top byte is ignored: GDI leaves it undefined).
// Empty when the size is not positive.
std::vector<BYTE> EncodePng(int width, int height, const DWORD* pixels);
