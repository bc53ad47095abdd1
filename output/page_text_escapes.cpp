// Escapes for values typed by the designer: addresses in url(), attribute values, style values.
#include "output/page_text_escapes.h"

#include <vector>

namespace {

bool BreaksUnquotedUrl(WCHAR c) {
  return c <= 0x20 || c == 0x7F || c >= 0x80 || c == '(' || c == ')' || c == '\'' || c == '"' || c == '\\';
}

bool BreaksFilePath(WCHAR c) { return BreaksUnquotedUrl(c) || c == '%' || c == '#' || c == '?'; }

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

CString PercentEncode(const CString& address, bool (*breaks)(WCHAR)) {
  CString out;
  out.Preallocate(address.GetLength());
  for (int i = 0; i < address.GetLength(); ++i) {
    const WCHAR c = address[i];
    if (breaks(c))
      AppendPercentEncoded(out, CodePointAt(address, i));
    else
      out += c;
  }
  return out;
}

// Whether every ")" and "]" of text closes the last bracket still open, and none stays open.
bool BracketsNest(const CString& text) {
  std::vector<WCHAR> open;
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR c = text[i];
    if (c == '(' || c == '[') {
      open.push_back(c);
    } else if (c == ')' || c == ']') {
      if (open.empty() || open.back() != (c == ')' ? '(' : '[')) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

// The CSS escape of c (lower-case hex and the blank that ends it), or null when c stands as it
// is. previous is the character before c in the typed text.
const WCHAR* StyleEscape(WCHAR c, WCHAR previous, bool escapeBrackets) {
  switch (c) {
    case '\\': return _T("\\5c ");
    case '<': return _T("\\3c ");
    case '{': return _T("\\7b ");
    case '}': return _T("\\7d ");
    case '"': return _T("\\22 ");
    case '\'': return _T("\\27 ");
    case '*': return previous == '/' ? _T("\\2a ") : nullptr;
    case '(': return escapeBrackets ? _T("\\28 ") : nullptr;
    case ')': return escapeBrackets ? _T("\\29 ") : nullptr;
    case '[': return escapeBrackets ? _T("\\5b ") : nullptr;
    case ']': return escapeBrackets ? _T("\\5d ") : nullptr;
    default: return nullptr;
  }
}

}  // namespace

CString EscapeCssUrl(const CString& address) { return PercentEncode(address, BreaksUnquotedUrl); }

CString EscapeCssUrlFilePath(const CString& path) { return PercentEncode(path, BreaksFilePath); }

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
  const bool escapeBrackets = !BracketsNest(value);
  CString out;
  out.Preallocate(value.GetLength());
  WCHAR previous = 0;
  for (int i = 0; i < value.GetLength(); ++i) {
    const WCHAR c = value[i];
    const WCHAR* escape = StyleEscape(c, previous, escapeBrackets);
    if (escape)
      out += escape;
    else
      out += c;
    previous = c;
  }
  return out;
}
