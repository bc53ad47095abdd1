// Comparisons of a site node's strings, with CString's results: a run holds no U+0000 (the text
// it comes from is a C string), so comparing it to a C string up to its end is comparing the two.
#include "sitetree/site_string.h"

int CSiteString::Compare(LPCWSTR psz) const {
  static const WCHAR kEmpty[1] = {0};
  const WCHAR* b = psz ? psz : kEmpty;
  for (int i = 0; i < m_nLength; ++i, ++b) {
    if (m_pch[i] != *b) return m_pch[i] < *b ? -1 : 1;  // a null of b is below every unit of the run
  }
  return *b ? -1 : 0;
}

namespace {
// LvToLower, with ASCII answered here: the search by name compares every node's name.
inline WCHAR Lower(WCHAR ch) {
  return ch < 0x80 ? (ch >= 'A' && ch <= 'Z' ? static_cast<WCHAR>(ch + 32) : ch) : LvToLower(ch);
}
}  // namespace

int CSiteString::CompareNoCase(LPCWSTR psz) const {
  static const WCHAR kEmpty[1] = {0};
  const WCHAR* b = psz ? psz : kEmpty;
  for (int i = 0; i < m_nLength; ++i, ++b) {
    WCHAR ca = Lower(m_pch[i]), cb = Lower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return *b ? -1 : 0;
}
