// CString and the text conversions of the layer.
#include "afx/afxstring.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define LV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LV_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

const size_t npos = CString::Storage::npos;

static_assert(sizeof(WCHAR) == 2, "the text scans below read UTF-16 code units");

// The scans over long texts (placeholders in a published page, the page converted to UTF-8) look
// at several code units at once: sixteen bytes with SSE2, else eight in a 64-bit word.
const uint64_t kUnitOnes = 0x0001000100010001ull;
const uint64_t kUnitHighs = 0x8000800080008000ull;

uint64_t LoadUnits(const WCHAR* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The index of the first unit equal to ch in p[from, n), or n.
size_t FindUnit(const WCHAR* p, size_t from, size_t n, WCHAR ch) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(ch));
  for (; i + 8 <= n; i += 8) {
    __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
    if (mask) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#else
  const uint64_t wanted = kUnitOnes * ch;
  for (; i + 4 <= n; i += 4) {
    uint64_t x = LoadUnits(p + i) ^ wanted;  // a zero unit where ch stands
    if ((x - kUnitOnes) & ~x & kUnitHighs) break;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == ch) return i;
  return n;
}

// How many units from p[i] on, up to n, are ASCII (below 0x80), in whole blocks; the caller looks
// at the rest one by one.
size_t AsciiBlock(const WCHAR* p, size_t i, size_t n) {
  size_t start = i;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 8 <= n; i += 8) {
    __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128())) != 0xFFFF) break;
  }
#endif
  for (; i + 4 <= n; i += 4)
    if (LoadUnits(p + i) & 0xFF80FF80FF80FF80ull) break;
  return i - start;
}

// Writes count ASCII units (count a multiple of 4) as bytes.
void PackAscii(const WCHAR* p, size_t count, char* out) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= count; i += 8) {
    __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(units, units));
  }
#endif
  for (; i < count; i += 4) {
    uint64_t v = LoadUnits(p + i);
    uint32_t bytes = static_cast<uint32_t>((v & 0xFF) | ((v >> 8) & 0xFF00) | ((v >> 16) & 0xFF0000) | ((v >> 24) & 0xFF000000));
    std::memcpy(out + i, &bytes, sizeof bytes);
  }
}

int ClampIndex(int i, int length) { return i < 0 ? 0 : (i > length ? length : i); }

// Appends one printf conversion to out. spec holds the conversion text ("%-08.3f") in ASCII.
void AppendConversion(CString::Storage& out, const std::string& spec, char conv, int lengthMod, va_list& args) {
  char buf[512];
  int n = 0;
  switch (conv) {
    case 'd': case 'i':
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
      return;
  }
  if (n < 0) return;
  if (static_cast<size_t>(n) >= sizeof buf) n = sizeof buf - 1;
  for (int i = 0; i < n; ++i) out += static_cast<WCHAR>(static_cast<unsigned char>(buf[i]));
}

// Pads a text conversion (%s, %c) to its width.
void AppendPadded(CString::Storage& out, const CString::Storage& text, int width, bool left) {
  size_t pad = width > 0 && static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
  if (!left) out.append(pad, WCHAR(' '));
  out += text;
  if (left) out.append(pad, WCHAR(' '));
}

void FormatInto(CString::Storage& out, LPCWSTR fmt, va_list args) {
  va_list ap;
  va_copy(ap, args);
  for (const WCHAR* p = fmt; *p; ++p) {
    if (*p != '%') { out += *p; continue; }
    if (p[1] == '%') { out += WCHAR('%'); ++p; continue; }
    std::string spec = "%";
    const WCHAR* q = p + 1;
    bool left = false;
    while (*q && std::strchr("-+ #0", static_cast<char>(*q)) && *q < 128) { if (*q == '-') left = true; spec += static_cast<char>(*q++); }
    int width = -1, precision = -1;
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
    if (!conv) break;
    p = q;
    if (conv == 's' || conv == 'S') {
      LPCWSTR s = va_arg(ap, LPCWSTR);
      CString::Storage text = s ? CString::Storage(s) : CString::Storage(_T("(null)"));
      if (precision >= 0 && text.size() > static_cast<size_t>(precision)) text.resize(static_cast<size_t>(precision));
      AppendPadded(out, text, width, left);
    } else if (conv == 'c' || conv == 'C') {
      WCHAR ch = static_cast<WCHAR>(va_arg(ap, int));
      AppendPadded(out, CString::Storage(1, ch), width, left);
    } else {
      spec += lengthMod == 2 ? "ll" : (lengthMod == 1 ? "l" : "");
      spec += static_cast<char>(conv);
      AppendConversion(out, spec, static_cast<char>(conv), lengthMod, ap);
    }
  }
  va_end(ap);
}

}  // namespace

// Constructed in place rather than assigned: assignment takes the general path that allows for
// the source lying inside the string itself.
CString::CString(LPCWSTR psz) : m_str(psz ? Storage(psz, static_cast<size_t>(LvStrLen(psz))) : Storage()) {}
CString::CString(LPCWSTR pch, int nLength) : m_str(pch && nLength > 0 ? Storage(pch, static_cast<size_t>(nLength)) : Storage()) {}
CString::CString(LPCWSTR pch, int nLength, std::pmr::memory_resource* resource)
    : m_str(pch && nLength > 0 ? Storage(pch, static_cast<size_t>(nLength), resource) : Storage(resource)) {}
CString::CString(WCHAR ch, int nRepeat) { if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch); }
CString& CString::operator=(LPCWSTR psz) {
  if (psz) m_str.assign(psz, static_cast<size_t>(LvStrLen(psz)));
  else m_str.clear();
  return *this;
}
CString& CString::operator=(WCHAR ch) { m_str.assign(1, ch); return *this; }
CString& CString::operator+=(LPCWSTR psz) { if (psz) m_str += psz; return *this; }

int CString::Compare(LPCWSTR psz) const {
  static const WCHAR kEmpty[1] = {0};
  const WCHAR* a = m_str.c_str();
  const WCHAR* b = psz ? psz : kEmpty;
  while (*a && *a == *b) { ++a; ++b; }
  return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int CString::CompareNoCase(LPCWSTR psz) const {
  static const WCHAR kEmpty[1] = {0};
  const WCHAR* a = m_str.c_str();
  const WCHAR* b = psz ? psz : kEmpty;
  for (;; ++a, ++b) {
    WCHAR ca = LvToLower(*a), cb = LvToLower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

int CString::Find(WCHAR ch, int nStart) const {
  if (nStart < 0 || nStart > GetLength()) return -1;
  size_t i = FindUnit(m_str.data(), static_cast<size_t>(nStart), m_str.size(), ch);
  return i == m_str.size() ? -1 : static_cast<int>(i);
}

int CString::Find(LPCWSTR pszSub, int nStart) const {
  if (!pszSub || nStart < 0 || nStart > GetLength()) return -1;
  size_t i = m_str.find(pszSub, static_cast<size_t>(nStart));
  return i == npos ? -1 : static_cast<int>(i);
}

int CString::ReverseFind(WCHAR ch) const {
  size_t i = m_str.rfind(ch);
  return i == npos ? -1 : static_cast<int>(i);
}

int CString::FindOneOf(LPCWSTR pszChars) const {
  if (!pszChars) return -1;
  size_t i = m_str.find_first_of(pszChars);
  return i == npos ? -1 : static_cast<int>(i);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
  int first = ClampIndex(nFirst, GetLength());
  if (nCount < 0) nCount = 0;
  if (nCount > GetLength() - first) nCount = GetLength() - first;
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
  int n = ClampIndex(nCount, GetLength());
  return CString(m_str.substr(static_cast<size_t>(GetLength() - n)));
}

CString& CString::MakeLower() { for (auto& c : m_str) c = LvToLower(c); return *this; }
CString& CString::MakeUpper() { for (auto& c : m_str) c = LvToUpper(c); return *this; }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_str.size() && LvIsSpace(m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && LvIsSpace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::Trim() { TrimRight(); return TrimLeft(); }

CString& CString::TrimLeft(WCHAR ch) {
  size_t i = 0;
  while (i < m_str.size() && m_str[i] == ch) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight(WCHAR ch) {
  size_t n = m_str.size();
  while (n > 0 && m_str[n - 1] == ch) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::Trim(WCHAR ch) { TrimRight(ch); return TrimLeft(ch); }

int CString::Replace(WCHAR chOld, WCHAR chNew) {
  int n = 0;
  for (auto& c : m_str) if (c == chOld) { c = chNew; ++n; }
  return n;
}

int CString::Replace(LPCWSTR pszOld, LPCWSTR pszNew) {
  if (!pszOld || !*pszOld) return 0;
  const size_t oldLength = static_cast<size_t>(LvStrLen(pszOld));
  const size_t newLength = pszNew ? static_cast<size_t>(LvStrLen(pszNew)) : 0;
  // Where the old text stands, left to right, each match after the end of the one before.
  const WCHAR* text = m_str.data();
  const size_t length = m_str.size();
  std::vector<size_t> matches;
  if (oldLength <= length) {
    const size_t last = length - oldLength;
    for (size_t at = FindUnit(text, 0, last + 1, pszOld[0]); at <= last; at = FindUnit(text, at, last + 1, pszOld[0])) {
      if (std::memcmp(text + at, pszOld, oldLength * sizeof(WCHAR)) == 0) {
        matches.push_back(at);
        at += oldLength;
      } else {
        ++at;
      }
    }
  }
  if (matches.empty()) return 0;
  // The new text may lie inside this string: it is copied before the string changes.
  const Storage newText(pszNew ? pszNew : m_str.c_str() + length, newLength);
  const size_t count = matches.size();
  const size_t finalLength = length - count * oldLength + count * newLength;
  if (finalLength > m_str.capacity()) {
    // No room in place: the result is put together in a buffer of its own size.
    Storage result(m_str.get_allocator());
    result.reserve(finalLength);
    size_t from = 0;
    for (size_t at : matches) {
      result.append(text + from, at - from);
      result.append(newText);
      from = at + oldLength;
    }
    result.append(text + from, length - from);
    m_str = std::move(result);
    return static_cast<int>(count);
  }
  // In place: a shorter text is moved left to right, a longer one right to left, so that nothing
  // is overwritten before it is moved.
  const WCHAR* value = newText.data();
  if (finalLength <= length) {
    WCHAR* p = &m_str[0];
    size_t to = matches[0];
    for (size_t k = 0; k < count; ++k) {
      std::memcpy(p + to, value, newLength * sizeof(WCHAR));
      to += newLength;
      const size_t from = matches[k] + oldLength;
      const size_t until = k + 1 < count ? matches[k + 1] : length;
      std::memmove(p + to, p + from, (until - from) * sizeof(WCHAR));
      to += until - from;
    }
    m_str.resize(finalLength);
  } else {
    m_str.resize(finalLength);
    WCHAR* p = &m_str[0];
    size_t end = finalLength;
    for (size_t k = count; k-- > 0;) {
      const size_t from = matches[k] + oldLength;
      const size_t until = k + 1 < count ? matches[k + 1] : length;
      end -= until - from;
      std::memmove(p + end, p + from, (until - from) * sizeof(WCHAR));
      end -= newLength;
      std::memcpy(p + end, value, newLength * sizeof(WCHAR));
    }
  }
  return static_cast<int>(count);
}

int CString::Remove(WCHAR ch) {
  size_t before = m_str.size();
  Storage kept(m_str.get_allocator());
  kept.reserve(before);
  for (WCHAR c : m_str) if (c != ch) kept += c;
  m_str = std::move(kept);
  return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, LPCWSTR psz) {
  if (psz) m_str.insert(static_cast<size_t>(ClampIndex(nIndex, GetLength())), psz);
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  int first = ClampIndex(nIndex, GetLength());
  if (nCount > 0) m_str.erase(static_cast<size_t>(first), static_cast<size_t>(nCount));
  return GetLength();
}

void CString::Format(LPCWSTR pszFormat, ...) {
  Storage out(m_str.get_allocator());
  va_list args;
  va_start(args, pszFormat);
  if (pszFormat) FormatInto(out, pszFormat, args);
  va_end(args);
  m_str = std::move(out);
}

void CString::AppendFormat(LPCWSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  if (pszFormat) FormatInto(m_str, pszFormat, args);
  va_end(args);
}

LPWSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) m_str.resize(static_cast<size_t>(nMinBufLength));
  return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    size_t n = 0;
    while (n < m_str.size() && m_str[n]) ++n;
    m_str.resize(n);
  } else {
    m_str.resize(static_cast<size_t>(nNewLength));
  }
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, LPCWSTR b) { CString r(a); r += b; return r; }
CString operator+(LPCWSTR a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, WCHAR b) { CString r(a); r += b; return r; }
CString operator+(WCHAR a, const CString& b) { CString r(a); r += b; return r; }

WCHAR LvToLower(WCHAR c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<WCHAR>(c + 32) : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<WCHAR>(c + 32);
  if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: mostly even upper, odd lower
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? static_cast<WCHAR>(c + 1) : c;
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c == 0x178 ? WCHAR(0xFF) : c;
    return (c & 1) ? c : static_cast<WCHAR>(c + 1);
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<WCHAR>(c + 32);  // Greek
  if (c >= 0x410 && c <= 0x42F) return static_cast<WCHAR>(c + 32);                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return static_cast<WCHAR>(c + 80);
  return c;
}

WCHAR LvToUpper(WCHAR c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<WCHAR>(c - 32) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<WCHAR>(c - 32);
  if (c == 0xFF) return WCHAR(0x178);
  if (c >= 0x100 && c <= 0x17F) {
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : static_cast<WCHAR>(c - 1);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c;
    return (c & 1) ? static_cast<WCHAR>(c - 1) : c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<WCHAR>(c - 32);
  if (c >= 0x430 && c <= 0x44F) return static_cast<WCHAR>(c - 32);
  if (c >= 0x450 && c <= 0x45F) return static_cast<WCHAR>(c - 80);
  return c;
}

bool LvIsSpace(WCHAR c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

int LvStrLen(LPCWSTR psz) {
  if (!psz) return 0;
  const WCHAR* p = psz;
#if defined(__SSE2__) && !defined(LV_ADDRESS_SANITIZER)
  // Sixteen bytes at a time from the first aligned block on: an aligned block never reaches into
  // a page the string does not reach. (The sanitizers would see the bytes past the end read.)
  if (!(reinterpret_cast<uintptr_t>(p) & 1)) {
    for (; reinterpret_cast<uintptr_t>(p) & 15; ++p)
      if (!*p) return static_cast<int>(p - psz);
    const __m128i zero = _mm_setzero_si128();
    for (;; p += 8) {
      int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), zero));
      if (mask) return static_cast<int>(p - psz) + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
  }
#endif
  while (*p) ++p;
  return static_cast<int>(p - psz);
}

std::string Utf8FromString(const CString& s) {
  const WCHAR* w = s.GetString();
  const size_t n = static_cast<size_t>(s.GetLength());
  // Room for one byte a unit; a unit that takes more makes room for itself and, at one byte each,
  // for every unit after it, so ASCII runs are written without checks.
  std::string out(n, '\0');
  size_t pos = 0;
  auto room = [&](size_t bytes, size_t i) {
    size_t needed = pos + bytes + (n - i - 1);
    if (needed > out.size()) out.resize(std::max(needed + 64, out.size() + out.size() / 2));
  };
  for (size_t i = 0; i < n;) {
    size_t ascii = AsciiBlock(w, i, n);
    if (ascii) {
      PackAscii(w + i, ascii, &out[pos]);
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
    if (c < 0x80) {
      out[pos++] = static_cast<char>(c);
    } else if (c < 0x800) {
      room(2, i);
      out[pos++] = static_cast<char>(0xC0 | (c >> 6));
      out[pos++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      room(3, i);
      out[pos++] = static_cast<char>(0xE0 | (c >> 12));
      out[pos++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[pos++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      room(4, i + 1);  // two units make these four bytes
      out[pos++] = static_cast<char>(0xF0 | (c >> 18));
      out[pos++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out[pos++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[pos++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    i += units;
  }
  out.resize(pos);
  return out;
}

CString StringFromUtf8(const std::string& s) {
  CString::Storage out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < n) {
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
    if (c >= 0x10000) { c -= 0x10000; out += static_cast<WCHAR>(0xD800 + (c >> 10)); out += static_cast<WCHAR>(0xDC00 + (c & 0x3FF)); }
    else out += static_cast<WCHAR>(c);
    i += len;
  }
  return CString(std::move(out));
}

CString StringFromAnsi(const char* pch, size_t nLength) {
  // The bytes 0x80 to 0x9F of Windows-1252; the undefined five map to themselves, as the system does.
  static const WCHAR kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  CString::Storage out;
  out.reserve(nLength);
  for (size_t i = 0; i < nLength; ++i) {
    unsigned char b = static_cast<unsigned char>(pch[i]);
    out += (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<WCHAR>(b);
  }
  return CString(std::move(out));
}
