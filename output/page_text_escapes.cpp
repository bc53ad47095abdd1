// Escapes for values typed by the designer: addresses in url(), attribute values, style values.
#include "output/page_text_escapes.h"

namespace {

bool BreaksUnquotedUrl(WCHAR c) {
  return c <= 0x20 || c == 0x7F || c >= 0x80 || c == '(' || c == ')' || c == '\'' || c == '"' || c == '\\';
}

void AppendPercentByte(CString& out, unsigned byte) {
  static const WCHAR kHex[] = _T("0123456789ABCDEF");
  out += '%';
  out += kHex[(byte >> 4) & 0xF];
  out += kHex[byte & 0xF];
}

// The code point at text[i], advancing i past a surrogate pair; a lone surrogate is U+FFFD.
unsigned CodePointAt(const CString& text, int& i) {
  unsigned c = static_cast<unsigned>(text[i]);
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.GetLength()) {
    unsigned low = static_cast<unsigned>(text[i + 1]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      ++i;
      return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  if (c >= 0xD800 && c <= 0xDFFF) return 0xFFFD;
  return c;
}

void AppendPercentEncoded(CString& out, unsigned cp) {
  if (cp < 0x80) {
    AppendPercentByte(out, cp);
  } else if (cp < 0x800) {
    AppendPercentByte(out, 0xC0 | (cp >> 6));
    AppendPercentByte(out, 0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    AppendPercentByte(out, 0xE0 | (cp >> 12));
    AppendPercentByte(out, 0x80 | ((cp >> 6) & 0x3F));
    AppendPercentByte(out, 0x80 | (cp & 0x3F));
  } else {
    AppendPercentByte(out, 0xF0 | (cp >> 18));
    AppendPercentByte(out, 0x80 | ((cp >> 12) & 0x3F));
    AppendPercentByte(out, 0x80 | ((cp >> 6) & 0x3F));
    AppendPercentByte(out, 0x80 | (cp & 0x3F));
  }
}

}  // namespace

CString EscapeCssUrl(const CString& address) {
  CString out;
  out.Preallocate(address.GetLength());
  for (int i = 0; i < address.GetLength(); ++i) {
    const WCHAR c = address[i];
    if (BreaksUnquotedUrl(c))
      AppendPercentEncoded(out, CodePointAt(address, i));
    else
      out += c;
  }
  return out;
}

CString EscapeAttribute(const CString& value) {
  if (value.Find('&') < 0 && value.Find('"') < 0) return value;
  CString out;
  out.Preallocate(value.GetLength() + 16);
  for (int i = 0; i < value.GetLength(); ++i) {
    const WCHAR c = value[i];
    if (c == '&')
      out += _T("&amp;");
    else if (c == '"')
      out += _T("&quot;");
    else
      out += c;
  }
  return out;
}

CString EscapeStyleValue(const CString& value) {
  if (value.Find('<') < 0) return value;
  CString out = value;
  out.Replace(_T("<"), _T("\\3c "));
  return out;
}
