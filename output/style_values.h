// Small stateless helpers that turn numbers, colours and typed lengths into the exact text of the
// published markup and style sheets.
#pragma once

#include "afx/afx.h"

// Decimal text of value, as "%d" writes it.
CString FormatInt(int value);
// Field index (from 0) of text split at separator; empty when the text has fewer fields.
CString ExtractField(LPCWSTR text, int index, WCHAR separator);
// value with at most decimals decimals, trailing zeros (and a bare dot) removed: 12.5, 100, 0.7.
CString FormatDecimal(float value, int decimals);
// The pixel size of a font size in points, from the table of offered sizes; no unit.
CString PointSizeToPixels(int size);
// "#RRGGBB" in upper case from a COLORREF (0x00BBGGRR; the top byte is ignored).
CString ColorToHex(COLORREF color);
// "rgba(r,g,b,a.aa)" with alpha = opacity / 255.
CString ColorToRgba(COLORREF color, int opacity);
// Whether text holds one of the unit markers "%", "em", "rem", "vh", "vw", "pt", "px" (exact case).
bool HasCssUnit(LPCWSTR text);
// text as a CSS length: unchanged when it carries a unit marker, when it begins (after blanks)
// with an ASCII letter (auto, inherit, min(...)), or when it is a number followed directly by
// ASCII letters and nothing else (10cm, 3EM, 80VH); else with "px" appended (" 20px", "1e3px",
// "px" for the empty text).
CString CssLength(LPCWSTR text);
// An int read the way _wtoi reads it: leading blanks, a sign, then digits up to the first other
// character; 0 when there are none. Values beyond the int range stop at its ends.
int ReadDecimalInt(LPCWSTR text);
