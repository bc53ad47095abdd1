// What the Properties command copies between the object and its property sheet: the 28 settings
// the Style page edits (its fields carry the settings' names), and the test of whether the
// Slides page gave back another slide list.
#pragma once

#include "afx/afx.h"

// Copies the Style page's 28 settings from one record to another; the same list serves both ways.
template <class From, class To>
void CopyStyleSettings(const From& from, To& to) {
  to.m_strHeight = from.m_strHeight;
  to.m_strSpacing = from.m_strSpacing;
  to.m_strImageWidth = from.m_strImageWidth;
  to.m_strImageHeight = from.m_strImageHeight;
  to.m_nRows = from.m_nRows;
  to.m_nColumns = from.m_nColumns;
  to.m_nTextSpacing = from.m_nTextSpacing;
  to.m_nOrientation = from.m_nOrientation;
  to.m_nAngle = from.m_nAngle;
  to.m_strParallaxSpeeds = from.m_strParallaxSpeeds;
  to.m_nSubtitleSpeed = from.m_nSubtitleSpeed;
  to.m_nTitleSpeed = from.m_nTitleSpeed;
  to.m_crBackground = from.m_crBackground;
  to.m_nImageOpacity = from.m_nImageOpacity;
  to.m_crText = from.m_crText;
  to.m_nTextOpacity = from.m_nTextOpacity;
  to.m_strTitle = from.m_strTitle;
  to.m_strSubtitle = from.m_strSubtitle;
  to.m_strFontFamily = from.m_strFontFamily;
  to.m_nSubtitleSize = from.m_nSubtitleSize;
  to.m_nTitleSize = from.m_nTitleSize;
  to.m_nTextAlign = from.m_nTextAlign;
  to.m_nTextPaddingV = from.m_nTextPaddingV;
  to.m_nVerticalAlign = from.m_nVerticalAlign;
  to.m_nTextPaddingH = from.m_nTextPaddingH;
  to.m_nBorderRadius = from.m_nBorderRadius;
  to.m_crBorder = from.m_crBorder;
  to.m_nBorderWidth = from.m_nBorderWidth;
}

// The same number of entries, each equal to the one at its position, compared exactly.
bool SameSlideLists(const CStringArray& a, const CStringArray& b);
