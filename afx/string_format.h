// The printf engine behind CString::Format and AppendFormat. Inside the layer only.
#pragma once

#include <cstdarg>
#include <string>

#include "afx/afxstring.h"

// Appends fmt, its conversions filled from args, to out.
void LvFormatInto(std::basic_string<WCHAR>& out, LPCWSTR fmt, va_list args);
