// What the markup and both style sheets share: the layout mode of a wall and the way their text
// is put together (CR LF after every line, declarations indented by three spaces).
#pragma once

#include "afx/afx.h"

// 0 vertical, 1 horizontal, 2 rotated vertical, 3 rotated horizontal. A non-zero angle turns the
// two orientations the editor offers into their rotated modes; any other orientation is its own
// mode and gets none of the mode-dependent lines.
int LayoutMode(int nOrientation, int nAngle);

// Appends text and CR LF.
inline void AppendLine(CString& out, const CString& text) {
  out += text;
  out += _T("\r\n");
}

// Appends a declaration line: three blanks, text, CR LF.
inline void AppendDeclaration(CString& out, const CString& text) {
  out += _T("   ");
  out += text;
  out += _T("\r\n");
}
