// Text conversions of the layer: UTF-16 to and from UTF-8, and Windows-1252 bytes to UTF-16.
#include <algorithm>
#include <cstdint>

#include "afx/afxstring.h"
#include "afx/text_scan.h"

using lvtext::PackAscii;
using lvtext::WidenAscii;

namespace {

// The UTF-8 of w[i, n) into out[0, room), whole characters only: returns the bytes written and
// leaves i at the first unit not written. A lone surrogate becomes U+FFFD.
size_t EncodeUtf8(const WCHAR* w, size_t n, size_t& i, char* out, size_t room) {
  size_t pos = 0;
  while (i < n) {
    const size_t ascii = PackAscii(w, i, std::min(n, i + (room - pos)), out + pos);
    if (ascii) {
      pos += ascii;
      i += ascii;
      continue;
    }
    uint32_t c = w[i];
    size_t units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00u);
      units = 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    const size_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (pos + bytes > room) break;
    if (bytes == 1) {
      out[pos++] = static_cast<char>(c);
    } else if (bytes == 2) {
      out[pos++] = static_cast<char>(0xC0 | (c >> 6));
      out[pos++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (bytes == 3) {
      out[pos++] = static_cast<char>(0xE0 | (c >> 12));
      out[pos++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[pos++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out[pos++] = static_cast<char>(0xF0 | (c >> 18));
      out[pos++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out[pos++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[pos++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    i += units;
  }
  return pos;
}

}  // namespace

// Room for one byte a unit first; a character that does not fit makes room for itself and, at one
// byte each, for every unit after it.
std::string Utf8FromString(const CString& s) {
  const WCHAR* w = s.GetString();
  const size_t n = static_cast<size_t>(s.GetLength());
  std::string out(n, '\0');
  size_t i = 0, pos = 0;
  for (;;) {
    pos += EncodeUtf8(w, n, i, &out[0] + pos, out.size() - pos);
    if (i == n) break;
    out.resize(std::max(pos + 4 + (n - i - 1) + 64, out.size() + out.size() / 2));
  }
  out.resize(pos);
  return out;
}

size_t Utf8Block(const CString& s, size_t& rFrom, char* out, size_t room) {
  return EncodeUtf8(s.GetString(), static_cast<size_t>(s.GetLength()), rFrom, out, room);
}

// Room for one unit a byte, which is enough for every text (no character takes fewer bytes of
// UTF-8 than units of UTF-16); runs of ASCII go over in whole blocks.
CString StringFromUtf8(const char* s, size_t n) {
  std::basic_string<WCHAR> out(n, WCHAR(0));
  WCHAR* const w = &out[0];
  size_t i = 0, pos = 0;
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < n) {
    const size_t ascii = WidenAscii(s, i, n, w + pos);
    i += ascii;
    pos += ascii;
    if (i == n) break;
    unsigned char b = static_cast<unsigned char>(s[i]);
    uint32_t c = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) { c = b; }
    else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) { c = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3F); len = 2; }
    else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
      c = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F); len = 3;
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      c = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3F); len = 4;
      if (c < 0x10000 || c > 0x10FFFF) c = 0xFFFD;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      w[pos++] = static_cast<WCHAR>(0xD800 + (c >> 10));
      w[pos++] = static_cast<WCHAR>(0xDC00 + (c & 0x3FF));
    } else {
      w[pos++] = static_cast<WCHAR>(c);
    }
    i += len;
  }
  out.resize(pos);
  return CString(std::move(out));
}

CString StringFromUtf8(const std::string& s) { return StringFromUtf8(s.data(), s.size()); }

CString StringFromAnsi(const char* pch, size_t nLength) {
  // The bytes 0x80 to 0x9F of Windows-1252; the undefined five map to themselves, as the system does.
  static const WCHAR kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::basic_string<WCHAR> out;
  out.reserve(nLength);
  for (size_t i = 0; i < nLength; ++i) {
    unsigned char b = static_cast<unsigned char>(pch[i]);
    out += (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<WCHAR>(b);
  }
  return CString(std::move(out));
}
