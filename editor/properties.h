// The property sheet the object's Properties command shows, and what it copies between the object
// and the sheet: the 28 settings the Style page edits (its fields carry the settings' names), and
// the test of whether the Slides page gave back another slide list.
#pragma once

#include "afx/afx.h"

class CZentaraExtension;

// The modal property sheet "Lumivane" over hParent, its Slides and Style pages filled with copies
// of object's settings. After OK only, the Style page's settings go back into object, and the
// Slides page's list when it is another one (rSlidesChanged then true); returns whether OK ended
// the sheet. Cancel, or a sheet that could not be made, changes nothing at all. What follows in
// the object itself (its pictures, the current breakpoint's entry) is the object's Properties.
bool EditProperties(HWND hParent, CZentaraExtension& object, bool& rSlidesChanged);

// The 28 settings the Style page edits, each a member of the same name in the object and in
// the page; both copies expand this one list.
#define LV_STYLE_SETTINGS(SETTING)  \
  SETTING(m_strHeight)              \
  SETTING(m_strSpacing)             \
  SETTING(m_strImageWidth)          \
  SETTING(m_strImageHeight)         \
  SETTING(m_nRows)                  \
  SETTING(m_nColumns)               \
  SETTING(m_nTextSpacing)           \
  SETTING(m_nOrientation)           \
  SETTING(m_nAngle)                 \
  SETTING(m_strParallaxSpeeds)      \
  SETTING(m_nSubtitleSpeed)         \
  SETTING(m_nTitleSpeed)            \
  SETTING(m_crBackground)           \
  SETTING(m_nImageOpacity)          \
  SETTING(m_crText)                 \
  SETTING(m_nTextOpacity)           \
  SETTING(m_strTitle)               \
  SETTING(m_strSubtitle)            \
  SETTING(m_strFontFamily)          \
  SETTING(m_nSubtitleSize)          \
  SETTING(m_nTitleSize)             \
  SETTING(m_nTextAlign)             \
  SETTING(m_nTextPaddingV)          \
  SETTING(m_nVerticalAlign)         \
  SETTING(m_nTextPaddingH)          \
  SETTING(m_nBorderRadius)          \
  SETTING(m_crBorder)               \
  SETTING(m_nBorderWidth)

// Copies the Style page's 28 settings from one record to another; the same list serves both ways.
template <class From, class To>
void CopyStyleSettings(const From& from, To& to) {
#define LV_COPY_SETTING(member) to.member = from.member;
  LV_STYLE_SETTINGS(LV_COPY_SETTING)
#undef LV_COPY_SETTING
}

// The same number of entries, each equal to the one at its position, compared exactly.
bool SameSlideLists(const CStringArray& a, const CStringArray& b);
