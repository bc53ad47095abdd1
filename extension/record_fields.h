// The fields of a tile wall's project record, in stored order, after the record's version value.
// This list is the one place that fixes the order and says what each field is: the object's
// Serialize, the stand-in host's JSON view of a record and its table of the keys (show --keys)
// all expand it.
//
// FIELD(kind, member, words, label, unit, range, meaning):
//   kind     Int (4-byte signed), Choice (an Int that the sheet picks from a list), Color (4-byte
//            COLORREF), String (archive string), StringList (CStringArray::Serialize) or
//            StringMap (CMapStringToString::Serialize);
//   words    the texts the JSON view writes for some values, separated by "|": a Choice's list
//            items, value 0 first (as the sheet's list offers them); for a Color, "none" where
//            the value 0xFF000000 means no colour (the background alone: the border and the text
//            draw it black); "" for none;
//   label    where the property sheet shows the field: its page, group and label ("" for a
//            field the sheet does not edit);
//   unit     what a number counts ("" for none); range: what the sheet offers (the record holds
//            any value of the kind); meaning: what the field does on the page.
#pragma once

#include <utility>
#include <vector>

#include "afx/archive.h"

#define LV_RECORD_VERSION 100

// clang-format off
#define LV_RECORD_FIELDS(FIELD) \
  FIELD(Int, m_nID, "", "", "", "any whole number", \
        "the id the host gave the object; stored, and used by no text of the page") \
  FIELD(Int, m_nRows, "", "Style, General: Rows", "tiles", "0 to 99", "the rows of tiles") \
  FIELD(Int, m_nColumns, "", "Style, General: Columns", "tiles", "0 to 99", "the columns of tiles") \
  FIELD(String, m_strHeight, "", "Style, General: Height", "CSS length", "any text (px when it has no unit)", \
        "the wall's height; per breakpoint") \
  FIELD(String, m_strSpacing, "", "Style, General: Spacing", "CSS length", "any text (px when it has no unit)", \
        "the gap between tiles; per breakpoint") \
  FIELD(String, m_strImageWidth, "", "Style, Image: Image width", "CSS length", "any text (px when it has no unit)", \
        "the width of a tile; per breakpoint") \
  FIELD(String, m_strImageHeight, "", "Style, Image: Image height", "CSS length", "any text (px when it has no unit)", \
        "the height of a tile; per breakpoint") \
  FIELD(Color, m_crText, "", "Style, Text: Color", "", "#RRGGBB", "the colour of the title and the subtitle") \
  FIELD(Int, m_nTextOpacity, "", "Style, Text: Opacity", "of 255", "0 to 255", "the opacity of the text colour") \
  FIELD(String, m_strTitle, "", "Style, Text: Title", "", "any text (HTML, as typed)", \
        "the title over the wall; empty for none") \
  FIELD(String, m_strSubtitle, "", "Style, Text: Subtitle", "", "any text (HTML, as typed)", \
        "the subtitle over the wall; empty for none") \
  FIELD(String, m_strFontFamily, "", "Style, Text: Font family", "", "a font family's name", \
        "the font of the title and the subtitle") \
  FIELD(Int, m_nTitleSize, "", "Style, Text: Title size", "points", \
        "6 to 16, 18 to 28 by 2, 32, 36, 40 to 160 by 8", "the title's size; per breakpoint") \
  FIELD(Int, m_nSubtitleSize, "", "Style, Text: Subtitle size", "points", \
        "6 to 16, 18 to 28 by 2, 32, 36, 40 to 160 by 8", "the subtitle's size; per breakpoint") \
  FIELD(Choice, m_nTextAlign, "left|center|right", "Style, Text: Text alignment", "", "", \
        "the texts' horizontal alignment") \
  FIELD(Choice, m_nVerticalAlign, "top|middle|bottom", "Style, Text: Vertical alignment", "", "", \
        "where the texts stand in the wall's height") \
  FIELD(Int, m_nTextPaddingV, "", "Style, Text: Padding (first box)", "px", "0 to 999", \
        "the space above and below the texts") \
  FIELD(Int, m_nTextPaddingH, "", "Style, Text: Padding (second box)", "px", "0 to 999", \
        "the space left and right of the texts") \
  FIELD(Choice, m_nOrientation, "vertical|horizontal", "Style, General: Orientation", "", "", \
        "the lines of the wall: columns that move up and down, or rows that move sideways") \
  FIELD(String, m_strParallaxSpeeds, "", "Style, General: Parallax speeds", "", "numbers separated by commas", \
        "each line's speed, the list used in turn; empty for 1,-1,1,-1") \
  FIELD(Int, m_nSubtitleSpeed, "", "Style, Text: Subtitle parallax speed", "", "-99 to 99", \
        "how fast the subtitle drifts sideways, and which way") \
  FIELD(Int, m_nTitleSpeed, "", "Style, Text: Title parallax speed", "", "-99 to 99", \
        "how fast the title drifts sideways, and which way") \
  FIELD(Int, m_nAngle, "", "Style, General: Angle", "degrees", "-360 to 360", "the wall's turn; 0 for none") \
  FIELD(Int, m_nImageOpacity, "", "Style, Image: Opacity", "percent", "0 to 100", "the opacity of the tiles") \
  FIELD(Int, m_nEasing, "", "", "", "0 to 14", "an easing of the host's list; stored, and used by no text of the page") \
  FIELD(StringList, m_arrSlides, "", "Slides page", "", "image|link|target each", \
        "the slides, in the order they fill the wall") \
  FIELD(Color, m_crBackground, "none", "Style, General: Background", "", "#RRGGBB, or none (transparent)", \
        "the wall's background colour") \
  FIELD(Color, m_crBorder, "", "Style, Image: Border color", "", "#RRGGBB", "the colour of the tiles' borders") \
  FIELD(Int, m_nBorderRadius, "", "Style, Image: Border radius", "px", "0 to 999", "the rounding of the tiles' corners") \
  FIELD(Int, m_nBorderWidth, "", "Style, Image: Border width", "px", "0 to 99", "the width of the tiles' borders") \
  FIELD(Int, m_nTextSpacing, "", "Style, Text: Spacing", "px", "0 to 999", \
        "the space below the title, and twice it below the subtitle") \
  FIELD(StringMap, m_mapBreakpoints, "", "", "", "width: six values joined by |", \
        "per breakpoint (its widest window in px; 0 the base): title size|subtitle size|height|spacing|image width|image height")
// clang-format on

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
