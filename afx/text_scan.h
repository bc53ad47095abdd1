// Scans over long UTF-16 texts that look at several code units at once (sixteen bytes with SSE2,
// else eight in a 64-bit word): the placeholders of a published page, the page turned into UTF-8.
// Inside the layer only.
#pragma once

#include <cstddef>

#include "afx/platform.h"

namespace lvtext {

// The index of the first unit equal to ch in p[from, n), or n.
size_t FindUnit(const WCHAR* p, size_t from, size_t n, WCHAR ch);

// How many units from p[i] on, up to n, are ASCII (below 0x80), in whole blocks; the caller looks
// at the rest one by one.
size_t AsciiBlock(const WCHAR* p, size_t i, size_t n);

// The number of units before the terminating null of a text.
size_t LengthToNull(const WCHAR* start);

// Writes count ASCII units (count a multiple of 4) as bytes.
void PackAscii(const WCHAR* p, size_t count, char* out);

}  // namespace lvtext
