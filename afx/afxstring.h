// CString: the class library's wide string, a value type over a standard string of UTF-16 code units.
#pragma once

#include <string>

#include "afx/platform.h"

class LVAFX_API CString {
 public:
  // One replacement of ReplaceRanges: the length units from at become value[0, valueLength).
  struct Edit {
    size_t at;
    size_t length;
    const WCHAR* value;
    size_t valueLength;
  };

  CString() = default;
  CString(LPCWSTR psz);  // a null pointer gives an empty string
  CString(LPCWSTR pch, int nLength);
  CString(WCHAR ch, int nRepeat = 1);
  // Takes the characters of a standard string over, as the layer's conversions make them.
  explicit CString(std::basic_string<WCHAR>&& s) noexcept : m_str(std::move(s)) {}
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCWSTR psz);
  CString& operator=(WCHAR ch);

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  WCHAR GetAt(int i) const { return m_str[static_cast<size_t>(i)]; }
  void SetAt(int i, WCHAR ch) { m_str[static_cast<size_t>(i)] = ch; }
  WCHAR operator[](int i) const { return GetAt(i); }
  operator LPCWSTR() const { return m_str.c_str(); }
  LPCWSTR GetString() const { return m_str.c_str(); }

  CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
  CString& operator+=(LPCWSTR psz);
  CString& operator+=(WCHAR ch) { m_str += ch; return *this; }
  void Append(LPCWSTR pch, int nLength) { m_str.append(pch, static_cast<size_t>(nLength)); }
  void AppendChar(WCHAR ch) { m_str += ch; }

  int Compare(LPCWSTR psz) const;
  int CompareNoCase(LPCWSTR psz) const;

  // Searches return the index of the first match at or after nStart, or -1.
  int Find(WCHAR ch, int nStart = 0) const;
  int Find(LPCWSTR pszSub, int nStart = 0) const;
  int ReverseFind(WCHAR ch) const;
  int FindOneOf(LPCWSTR pszChars) const;

  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;

  // Letter case follows one table in both builds (ASCII, Latin-1, Latin Extended-A,
  // Greek and Cyrillic), so the two builds give the same text.
  CString& MakeLower();
  CString& MakeUpper();

  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim(WCHAR ch);
  CString& TrimLeft(WCHAR ch);
  CString& TrimRight(WCHAR ch);

  int Replace(WCHAR chOld, WCHAR chNew);
  int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
  // Puts every edit in at once: edits[0, count) sorted by place and not overlapping, their values
  // outside this string. The string's own buffer takes the result when it has room for it (the
  // room the string was given beforehand), else the result is put together once in a buffer of
  // its size.
  void ReplaceRanges(const Edit* edits, size_t count);
  int Remove(WCHAR ch);
  int Insert(int nIndex, LPCWSTR psz);
  int Delete(int nIndex, int nCount = 1);

  // printf-style formatting; %s and %c take wide arguments, as in a Unicode build.
  void Format(LPCWSTR pszFormat, ...);
  void AppendFormat(LPCWSTR pszFormat, ...);

  // Raw buffer access for system calls that fill a character buffer.
  LPWSTR GetBuffer(int nMinBufLength);
  void ReleaseBuffer(int nNewLength = -1);
  void Preallocate(int nLength) { m_str.reserve(static_cast<size_t>(nLength)); }
  int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }

 private:
  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

  std::basic_string<WCHAR> m_str;
};

LVAFX_API CString operator+(const CString& a, const CString& b);
LVAFX_API CString operator+(const CString& a, LPCWSTR b);
LVAFX_API CString operator+(LPCWSTR a, const CString& b);
LVAFX_API CString operator+(const CString& a, WCHAR b);
LVAFX_API CString operator+(WCHAR a, const CString& b);
inline bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
inline bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }

// Single code units, by the same tables as CString.
LVAFX_API WCHAR LvToLower(WCHAR ch);
LVAFX_API WCHAR LvToUpper(WCHAR ch);
LVAFX_API bool LvIsSpace(WCHAR ch);
LVAFX_API int LvStrLen(LPCWSTR psz);

// Conversions at the edges of the program (files, console, JSON). Invalid sequences become U+FFFD.
LVAFX_API std::string Utf8FromString(const CString& s);
// The UTF-8 of s from unit rFrom on, as much as fits in out[0, room) in whole characters (room of
// four bytes or more takes at least one): returns the bytes written and moves rFrom past the units
// they hold. A long text goes out block by block this way, without a copy of it whole.
LVAFX_API size_t Utf8Block(const CString& s, size_t& rFrom, char* out, size_t room);
LVAFX_API CString StringFromUtf8(const std::string& s);
LVAFX_API CString StringFromUtf8(const char* pch, size_t nLength);
// Windows-1252, the code page of 8-bit strings in old archives.
LVAFX_API CString StringFromAnsi(const char* pch, size_t nLength);
