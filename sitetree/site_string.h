// CSiteString: the type of a site node's strings, a run of characters of the tree's own text.
//
// A parsed tree keeps one copy of the host's text; a node's tag name, attribute text, free text,
// attribute keys and values are nearly always pieces of it, so they stand there as runs of its
// characters instead of strings of their own. The few that are not (a tag that holds a second
// "<", free text around a ">") are kept in the tree's arena. A run owns nothing: it is valid as
// long as the tree it came from is neither parsed again nor cleared, and a CString made from it
// (the conversion below, GetAttribute) is a copy on the ordinary heap, which outlives the tree.
#pragma once

#include "afx/afx.h"

class CSiteString {
 public:
  CSiteString() = default;
  CSiteString(const WCHAR* pch, int nLength) : m_pch(pch), m_nLength(nLength) {}

  int GetLength() const { return m_nLength; }
  bool IsEmpty() const { return m_nLength == 0; }
  WCHAR GetAt(int i) const { return m_pch[i]; }
  WCHAR operator[](int i) const { return GetAt(i); }
  // The first character; the run ends after GetLength() of them, without a terminating null.
  const WCHAR* GetData() const { return m_pch; }

  // As CString's: psz may be null, which is an empty string.
  int Compare(LPCWSTR psz) const;
  int CompareNoCase(LPCWSTR psz) const;

  // A CString of the same characters, on the ordinary heap.
  operator CString() const { return CString(m_pch, m_nLength); }

 private:
  const WCHAR* m_pch = nullptr;
  int m_nLength = 0;
};

inline bool operator==(const CSiteString& a, LPCWSTR b) { return a.Compare(b) == 0; }
inline bool operator!=(const CSiteString& a, LPCWSTR b) { return a.Compare(b) != 0; }
