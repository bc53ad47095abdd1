// The printf engine of CString: conversions in the C library's own forms, written as UTF-16.
#include "afx/string_format.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Appends one printf conversion to out. spec holds the conversion text ("%-08.3f") in ASCII.
void AppendConversion(std::basic_string<WCHAR>& out, const std::string& spec, char conv, int lengthMod, va_list& args) {
  char buf[512];
  int n = 0;
  switch (conv) {
    case 'd': case 'i':
      // va_arg has to name the type the caller really passed, so the count of l letters picks long
      // long, long or int; a wrong width here would also misplace every later argument.
      if (lengthMod == 2) n = snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, long long));
      else if (lengthMod == 1) n = snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, long));
      else n = snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, int));
      break;
    case 'u': case 'x': case 'X': case 'o':
      if (lengthMod == 2) n = snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, unsigned long long));
      else if (lengthMod == 1) n = snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, unsigned long));
      else n = snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, unsigned int));
      break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
      n = snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, double));
      break;
    case 'p':
      n = snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, void*));
      break;
    default:
      // An unknown conversion letter writes nothing and takes no argument.
      return;
  }
  if (n < 0) return;
  // snprintf returns the length it wanted, not what it stored, so a result of 600 characters is
  // cut to the 511 that buf holds before its zero.
  if (static_cast<size_t>(n) >= sizeof buf) n = sizeof buf - 1;
  for (int i = 0; i < n; ++i) out += static_cast<WCHAR>(static_cast<unsigned char>(buf[i]));
}

// Pads a text conversion (%s, %c) to its width.
void AppendPadded(std::basic_string<WCHAR>& out, const std::basic_string<WCHAR>& text, int width, bool left) {
  // Testing width first keeps the unsigned subtraction from wrapping: "ab" in width 5 gets 3
  // spaces, in width 1 or no width (-1) none.
  size_t pad = width > 0 && static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
  if (!left) out.append(pad, WCHAR(' '));
  out += text;
  if (left) out.append(pad, WCHAR(' '));
}

}  // namespace

// Text conversions are padded here because they are UTF-16; numbers and pointers go to snprintf
// through a rebuilt ASCII spec, so "%08lld" is collected as "%08" and gets "ll" and "d" back at
// the end.
void LvFormatInto(std::basic_string<WCHAR>& out, LPCWSTR fmt, va_list args) {
  va_list ap;
  // A parameter of type va_list may have decayed to a pointer; the local copy can bind to the
  // va_list& of AppendConversion, which moves it on for the next conversion.
  va_copy(ap, args);
  for (const WCHAR* p = fmt; *p; ++p) {
    if (*p != '%') { out += *p; continue; }
    if (p[1] == '%') { out += WCHAR('%'); ++p; continue; }
    std::string spec = "%";
    const WCHAR* q = p + 1;
    bool left = false;
    // The test against 128 stops a unit such as 0x0130, whose low byte is '0', from passing as a
    // flag.
    while (*q && std::strchr("-+ #0", static_cast<char>(*q)) && *q < 128) { if (*q == '-') left = true; spec += static_cast<char>(*q++); }
    int width = -1, precision = -1;
    // A starred width is written into spec as digits, since snprintf is later given just the one
    // value.
    if (*q == '*') { width = va_arg(ap, int); if (width < 0) { left = true; width = -width; } spec += std::to_string(width); ++q; }
    else { if (*q >= '0' && *q <= '9') width = 0; while (*q >= '0' && *q <= '9') { width = width * 10 + (*q - '0'); spec += static_cast<char>(*q++); } }
    if (*q == '.') {
      spec += '.'; ++q; precision = 0;
      if (*q == '*') { precision = va_arg(ap, int); spec += std::to_string(precision); ++q; }
      else while (*q >= '0' && *q <= '9') { precision = precision * 10 + (*q - '0'); spec += static_cast<char>(*q++); }
    }
    int lengthMod = 0;
    while (*q == 'l' || *q == 'h' || *q == 'L' || *q == 'z') {
      if (*q == 'l') { ++lengthMod; }
      ++q;
    }
    WCHAR conv = *q;
    // A format that ends inside a conversion drops the unfinished piece.
    if (!conv) break;
    p = q;
    if (conv == 's' || conv == 'S') {
      LPCWSTR s = va_arg(ap, LPCWSTR);
      std::basic_string<WCHAR> text = s ? std::basic_string<WCHAR>(s) : std::basic_string<WCHAR>(_T("(null)"));
      // Precision counts UTF-16 units: "%.3s" of "abcdef" gives "abc", and a bare "." gives
      // nothing.
      if (precision >= 0 && text.size() > static_cast<size_t>(precision)) text.resize(static_cast<size_t>(precision));
      AppendPadded(out, text, width, left);
    } else if (conv == 'c' || conv == 'C') {
      WCHAR ch = static_cast<WCHAR>(va_arg(ap, int));
      AppendPadded(out, std::basic_string<WCHAR>(1, ch), width, left);
    } else {
      spec += lengthMod == 2 ? "ll" : (lengthMod == 1 ? "l" : "");
      spec += static_cast<char>(conv);
      AppendConversion(out, spec, static_cast<char>(conv), lengthMod, ap);
    }
  }
  va_end(ap);
}
