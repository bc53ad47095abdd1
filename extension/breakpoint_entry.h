// One breakpoint's entry as the breakpoint map stores it: six fields joined by "|",
// "title size|subtitle size|height|spacing|image width|image height". An empty field means the
// breakpoint does not set that value.
#pragma once

#include "afx/afx.h"

struct BreakpointEntry {
  CString strTitleSize;
  CString strSubtitleSize;
  CString strHeight;
  CString strSpacing;
  CString strImageWidth;
  CString strImageHeight;

  // Missing fields are empty.
  static BreakpointEntry Parse(const CString& value);
  // The sizes read as _wtoi reads them; 0 for an empty field.
  int TitleSize() const;
  int SubtitleSize() const;
};
