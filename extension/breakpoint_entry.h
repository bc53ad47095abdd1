// One breakpoint's entry as the breakpoint map stores it: six fields joined by "|",
// "title size|subtitle size|height|spacing|image width|image height". An empty field means the
// breakpoint does not set that value. Whole in this header, as the slide entry is: the object's
// breakpoint store and the breakpoint style sheet read it alike.
#pragma once

#include "afx/afx.h"
#include "output/style_values.h"

struct BreakpointEntry {
  CString strTitleSize;
  CString strSubtitleSize;
  CString strHeight;
  CString strSpacing;
  CString strImageWidth;
  CString strImageHeight;

  // Missing fields are empty.
  static BreakpointEntry Parse(const CString& value) {
    BreakpointEntry entry;
    CString* const fields[] = {&entry.strTitleSize, &entry.strSubtitleSize, &entry.strHeight,
                               &entry.strSpacing,   &entry.strImageWidth,   &entry.strImageHeight};
    for (int i = 0; i < 6; ++i) *fields[i] = ExtractField(value, i, '|');
    return entry;
  }
  // The sizes read as _wtoi reads them; 0 for an empty field.
  int TitleSize() const { return strTitleSize.IsEmpty() ? 0 : ReadDecimalInt(strTitleSize); }
  int SubtitleSize() const { return strSubtitleSize.IsEmpty() ? 0 : ReadDecimalInt(strSubtitleSize); }
};
