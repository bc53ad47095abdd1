// The few characters a value typed by the designer may not carry into the page as they stand,
// because they would end the construct that holds the value. Every other character is written
// unchanged, so a value that already worked gives exactly the same page.
#pragma once

#include "afx/afx.h"

// An address inside url(...) without quotes: space, the other blanks and controls, "(", ")",
// "'", '"', "\" and every character outside ASCII are percent-encoded (UTF-8, upper-case hex).
CString EscapeCssUrl(const CString& address);
// A value inside a double-quoted HTML attribute: "&" as "&amp;", '"' as "&quot;".
CString EscapeAttribute(const CString& value);
// A value inside a style element: "<" as the CSS escape "\3c ", so that no "</style>" ends it.
CString EscapeStyleValue(const CString& value);
