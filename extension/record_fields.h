// The fields of a tile wall's project record, in stored order, after the record's version value.
// This list is the one place that fixes the order: the object's Serialize and the stand-in
// host's JSON view of a record both expand it.
//
// FIELD(kind, member): kind is Int (4-byte signed), Color (4-byte COLORREF), String (archive
// string), StringList (CStringArray::Serialize) or StringMap (CMapStringToString::Serialize).
#pragma once

#include <utility>
#include <vector>

#include "afx/archive.h"

#define LV_RECORD_VERSION 100

#define LV_RECORD_FIELDS(FIELD)       \
  FIELD(Int, m_nID)                   \
  FIELD(Int, m_nRows)                 \
  FIELD(Int, m_nColumns)              \
  FIELD(String, m_strHeight)          \
  FIELD(String, m_strSpacing)         \
  FIELD(String, m_strImageWidth)      \
  FIELD(String, m_strImageHeight)     \
  FIELD(Color, m_crText)              \
  FIELD(Int, m_nTextOpacity)          \
  FIELD(String, m_strTitle)           \
  FIELD(String, m_strSubtitle)        \
  FIELD(String, m_strFontFamily)      \
  FIELD(Int, m_nTitleSize)            \
  FIELD(Int, m_nSubtitleSize)         \
  FIELD(Int, m_nTextAlign)            \
  FIELD(Int, m_nVerticalAlign)        \
  FIELD(Int, m_nTextPaddingV)         \
  FIELD(Int, m_nTextPaddingH)         \
  FIELD(Int, m_nOrientation)          \
  FIELD(String, m_strParallaxSpeeds)  \
  FIELD(Int, m_nSubtitleSpeed)        \
  FIELD(Int, m_nTitleSpeed)           \
  FIELD(Int, m_nAngle)                \
  FIELD(Int, m_nImageOpacity)         \
  FIELD(Int, m_nEasing)               \
  FIELD(StringList, m_arrSlides)      \
  FIELD(Color, m_crBackground)        \
  FIELD(Color, m_crBorder)            \
  FIELD(Int, m_nBorderRadius)         \
  FIELD(Int, m_nBorderWidth)          \
  FIELD(Int, m_nTextSpacing)          \
  FIELD(StringMap, m_mapBreakpoints)

// A StringMap field as stored, entry by entry in stored order (the count, then key and value of
// each), before any map has taken them.
typedef std::vector<std::pair<CString, CString>> LvMapEntries;
inline LvMapEntries LoadMapEntries(CArchive& ar) {
  DWORD n = ar.ReadCount();
  ar.RequireAvailable(static_cast<unsigned long long>(n) * 2);  // a key and a value, a byte at least each
  LvMapEntries entries;
  entries.reserve(n);
  for (DWORD i = 0; i < n; ++i) {
    CString key, value;
    ar >> key >> value;
    entries.emplace_back(std::move(key), std::move(value));
  }
  return entries;
}
