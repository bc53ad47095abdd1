// The stand-in host's standard output and error: exact UTF-8 bytes, and output that cannot be
// written whole failing the verb.
#pragma once

#include <cstdio>
#include <string>

#include "afx/afx.h"

// Writes to the standard output; a failed or short write Fail()s, so that a verb whose output was
// lost does not end as if it had been read.
void WriteOut(const std::string& utf8);
// The same for a text, in UTF-8, converted and written a block at a time: a long text needs no
// copy of itself in UTF-8.
void WriteOutText(const CString& text);
// Writes text to out in UTF-8, a block at a time; false when a block could not be written whole.
bool WriteUtf8(const CString& text, FILE* out);
void WriteErr(const std::string& utf8);
// A text in the form the host's outputs and messages take.
inline std::string U8(const CString& s) { return Utf8FromString(s); }
