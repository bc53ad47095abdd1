// The few characters a value typed by the designer may not carry into the page as they stand,
// because they would end the construct that holds the value. Every other character is written
// unchanged. Not every value that needs an escape broke its page before: a picture named with a
// character outside ASCII, and an "&" in a picture's name, a link or a target, were read right by
// browsers and now change bytes of the page, as intended (the browser reads the same address).
#pragma once

#include "afx/afx.h"

// An address inside url(...) without quotes: space, the other blanks and controls, "(", ")",
// "'", '"', "\" and every character outside ASCII are percent-encoded (UTF-8, upper-case hex).
CString EscapeCssUrl(const CString& address);
// A file's path inside url(...): as EscapeCssUrl, and also "%", "#" and "?", which an address
// would read as the start of an encoded byte, of a fragment and of a query.
CString EscapeCssUrlFilePath(const CString& path);
// A value inside a double-quoted HTML attribute: "&" as "&amp;", '"' as "&quot;".
CString EscapeAttribute(const CString& value);
// A typed length inside a declaration of a style element, so that it can spoil no more than its
// own declaration: "\" as "\5c ", "<" as "\3c " (no "</style>" ends the element), "{" and "}" as
// "\7b " and "\7d " (no rule ends or begins), "/*" as "/\2a " (no comment), quotes as "\22 " and
// "\27 " (no string runs past the declaration's end), and, when the brackets do not nest (a
// closing one that does not close the last one open, or one left open), every "(", ")", "[" and
// "]" as "\28 ", "\29 ", "\5b " and "\5d " (no block swallows the rules after it).
CString EscapeStyleValue(const CString& value);
