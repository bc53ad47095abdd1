// Reading a breakpoint entry's fields.
#include "extension/breakpoint_entry.h"

#include "output/style_values.h"

// Splits a stored entry at "|" by position, so the order of the pointer table decides which member
// gets which piece. The two size readers turn an empty piece into 0 without parsing it.
BreakpointEntry BreakpointEntry::Parse(const CString& value) {
  BreakpointEntry entry;
  CString* const fields[] = {&entry.strTitleSize, &entry.strSubtitleSize, &entry.strHeight,
                             &entry.strSpacing,   &entry.strImageWidth,   &entry.strImageHeight};
  for (int i = 0; i < 6; ++i) *fields[i] = ExtractField(value, i, '|');
  return entry;
}

int BreakpointEntry::TitleSize() const { return strTitleSize.IsEmpty() ? 0 : ReadDecimalInt(strTitleSize); }

int BreakpointEntry::SubtitleSize() const { return strSubtitleSize.IsEmpty() ? 0 : ReadDecimalInt(strSubtitleSize); }
