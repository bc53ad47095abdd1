// CString's operations and the character classes the layer's text relies on.
#include "afx/afxstring.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "afx/string_format.h"
#include "afx/text_scan.h"

namespace {

// Text operations over a standard string of code units, with int indexes and lengths at the
// interface and -1 for a failed search. Positions for cutting and inserting are clamped to the
// text, and a null text pointer counts as empty, changes nothing or finds nothing. Replacing text
// takes two steps: Replace gathers the matches, then ReplaceRanges puts all the new text in
// together. Case-blind comparison, case changes and trimming of blanks rest on the character
// functions near the end, which consult no locale. GetBuffer and ReleaseBuffer work as a pair
// around an outside write.
typedef std::basic_string<WCHAR> Units;
const size_t npos = Units::npos;

int ClampIndex(int i, int length) { return i < 0 ? 0 : (i > length ? length : i); }

}  // namespace

using lvtext::FindUnit;

// Constructed in place rather than assigned: assignment takes the general path that allows for
// the source lying inside the string itself.
CString::CString(LPCWSTR psz) : m_str(psz ? Units(psz, static_cast<size_t>(LvStrLen(psz))) : Units()) {}
CString::CString(LPCWSTR pch, int nLength) : m_str(pch && nLength > 0 ? Units(pch, static_cast<size_t>(nLength)) : Units()) {}
CString::CString(WCHAR ch, int nRepeat) { if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch); }
CString& CString::operator=(LPCWSTR psz) {
  if (psz) m_str.assign(psz, static_cast<size_t>(LvStrLen(psz)));
  else m_str.clear();
  return *this;
}
CString& CString::operator=(WCHAR ch) { m_str.assign(1, ch); return *this; }
CString& CString::operator+=(LPCWSTR psz) { if (psz) m_str += psz; return *this; }

// Compares by code unit value and gives -1, 0 or 1. Both sides end at their first U+0000, so the
// terminator decides between a text and its prefix: "ab" against "abc" compares 0 with 'c' and
// gives -1.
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
  // The count is held against what is left after first, as first + nCount could overflow for a
  // large count. In "hello", Mid(2, 10) has 3 units left and gives "llo".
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
    // The last place where the old text still fits: 3 for "ab" in "abcab". The search for its
    // first unit stops there, so the memcmp stays inside the text.
    const size_t last = length - oldLength;
    for (size_t at = FindUnit(text, 0, last + 1, pszOld[0]); at <= last; at = FindUnit(text, at, last + 1, pszOld[0])) {
      if (std::memcmp(text + at, pszOld, oldLength * sizeof(WCHAR)) == 0) {
        matches.push_back(at);
        // Going past the whole match keeps matches apart: "aa" is found once in "aaa". A miss
        // moves on by one unit, as a match may begin inside the part just compared.
        at += oldLength;
      } else {
        ++at;
      }
    }
  }
  if (matches.empty()) return 0;
  // The new text may lie inside this string: it is copied before the string changes.
  const Units newText(pszNew ? pszNew : m_str.c_str() + length, newLength);
  std::vector<Edit> edits;
  edits.reserve(matches.size());
  for (size_t at : matches) edits.push_back({at, oldLength, newText.data(), newLength});
  ReplaceRanges(edits.data(), edits.size());
  return static_cast<int>(matches.size());
}

// In place, the text between two edits (a piece) moves by the growth of the edits before it. A
// piece moving left can only land on pieces before it that move left too, and one moving right
// only on pieces after it that move right: the first kind moves left to right, the second right
// to left, and the values go into the gaps last.
void CString::ReplaceRanges(const Edit* edits, size_t count) {
  if (count == 0) return;
  const size_t length = m_str.size();
  size_t finalLength = length;
  for (size_t k = 0; k < count; ++k) finalLength = finalLength - edits[k].length + edits[k].valueLength;
  if (finalLength > m_str.capacity()) {
    Units result;
    result.reserve(finalLength);
    size_t from = 0;
    for (size_t k = 0; k < count; ++k) {
      result.append(m_str, from, edits[k].at - from);
      if (edits[k].valueLength > 0) result.append(edits[k].value, edits[k].valueLength);
      from = edits[k].at + edits[k].length;
    }
    result.append(m_str, from, npos);
    m_str.swap(result);
    return;
  }
  // Growing comes before the moves, to make room at the end; shrinking waits until after them, or
  // the tail would be cut off before it moved. The size stays within the capacity here, so no
  // reallocation happens, and length still marks the end of the old text.
  if (finalLength > length) m_str.resize(finalLength);
  WCHAR* p = &m_str[0];
  // Piece k (k >= 1) runs from the end of edit k - 1 to edit k (the text's end for the last).
  auto pieceFrom = [&](size_t k) { return edits[k - 1].at + edits[k - 1].length; };
  auto pieceUntil = [&](size_t k) { return k < count ? edits[k].at : length; };
  // shift[k] is how far piece k moves. With both X of "aXbXc" becoming "YY" the shifts are 0, 1
  // and 2: c moves from 4 to 6, then b from 2 to 3, and the values land at 1 and 3 + 1 = 4, giving
  // "aYYbYYc".
  std::vector<std::ptrdiff_t> shift(count + 1, 0);
  for (size_t k = 1; k <= count; ++k)
    shift[k] = shift[k - 1] + static_cast<std::ptrdiff_t>(edits[k - 1].valueLength) - static_cast<std::ptrdiff_t>(edits[k - 1].length);
  auto move = [&](size_t k) {
    const size_t from = pieceFrom(k);
    std::memmove(p + from + shift[k], p + from, (pieceUntil(k) - from) * sizeof(WCHAR));
  };
  for (size_t k = 1; k <= count; ++k)
    if (shift[k] < 0) move(k);
  for (size_t k = count; k >= 1; --k)
    if (shift[k] > 0) move(k);
  for (size_t k = 0; k < count; ++k)
    if (edits[k].valueLength > 0) std::memcpy(p + edits[k].at + shift[k], edits[k].value, edits[k].valueLength * sizeof(WCHAR));
  m_str.resize(finalLength);
}

int CString::Remove(WCHAR ch) {
  size_t before = m_str.size();
  Units kept;
  kept.reserve(before);
  for (WCHAR c : m_str) if (c != ch) kept += c;
  m_str.swap(kept);
  return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, LPCWSTR psz) {
  if (psz) m_str.insert(static_cast<size_t>(ClampIndex(nIndex, GetLength())), psz);
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  // A negative index starts at 0 without shortening the count: Delete(-2, 3) takes the first three
  // units. A count past the end stops at the end.
  int first = ClampIndex(nIndex, GetLength());
  if (nCount > 0) m_str.erase(static_cast<size_t>(first), static_cast<size_t>(nCount));
  return GetLength();
}

void CString::Format(LPCWSTR pszFormat, ...) {
  // The result is built apart, so an argument may point into this string's present text, which
  // stays until the swap. A null format leaves the string empty.
  Units out;
  va_list args;
  va_start(args, pszFormat);
  if (pszFormat) LvFormatInto(out, pszFormat, args);
  va_end(args);
  m_str.swap(out);
}

void CString::AppendFormat(LPCWSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  if (pszFormat) LvFormatInto(m_str, pszFormat, args);
  va_end(args);
}

// Makes the string at least nMinBufLength units long, never shorter; added units are zero. The
// pointer holds until the string next changes size, and the length counts the whole buffer until
// ReleaseBuffer sets it.
LPWSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) m_str.resize(static_cast<size_t>(nMinBufLength));
  return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength) {
  // A negative length means the text ends at the first zero unit, or at the buffer's end if there
  // is none.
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
  // 0xD7 is the multiplication sign, which has no case. The letters around it pair up 32 apart:
  // 0xC9 becomes 0xE9.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<WCHAR>(c + 32);
  if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: mostly even upper, odd lower
    // In these two runs the odd unit is the capital, the reverse of the rest of the block: 0x141
    // becomes 0x142.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? static_cast<WCHAR>(c + 1) : c;
    // Units outside the pairing have to leave before the even and odd rule: 0x178 has its small
    // letter in Latin-1 at 0xFF, and 0x130 would otherwise turn into 0x131.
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
    // 0x131 is kept here too, as the odd rule would give 0x130, a different letter.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c;
    return (c & 1) ? static_cast<WCHAR>(c - 1) : c;
  }
  // 0x3C2, the final sigma, stays as it is: 32 below it lies no letter.
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<WCHAR>(c - 32);
  if (c >= 0x430 && c <= 0x44F) return static_cast<WCHAR>(c - 32);
  if (c >= 0x450 && c <= 0x45F) return static_cast<WCHAR>(c - 80);
  return c;
}

bool LvIsSpace(WCHAR c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

int LvStrLen(LPCWSTR psz) { return psz ? static_cast<int>(lvtext::LengthToNull(psz)) : 0; }
