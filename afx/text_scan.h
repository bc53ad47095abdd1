// Scans over long UTF-16 texts that look at several code units at once (sixteen bytes with SSE2,
// else eight in a 64-bit word): the placeholders of a published page, the page turned into UTF-8,
// the tags and attributes of the site tree's text. The two finds are exported for the site tree;
// the others serve the layer's strings alone.
#pragma once

#include <cstddef>

#include "afx/platform.h"

namespace lvtext {

// The index of the first unit equal to ch in p[from, n), or n.
LVAFX_API size_t FindUnit(const WCHAR* p, size_t from, size_t n, WCHAR ch);

// The index of the first unit equal to a or to b in p[from, n), or n.
LVAFX_API size_t FindEitherUnit(const WCHAR* p, size_t from, size_t n, WCHAR a, WCHAR b);

// Writes the ASCII units (below 0x80) from p[i] on, up to n, as bytes to out, in whole blocks, and
// returns how many it wrote; the caller looks at the rest one by one.
size_t PackAscii(const WCHAR* p, size_t i, size_t n, char* out);

// The number of units before the terminating null of a text.
size_t LengthToNull(const WCHAR* start);

}  // namespace lvtext
