// The breakpoint store: six settings kept per breakpoint as "title|subtitle|height|spacing|width|height".
#include "extension/breakpoint_entry.h"
#include "extension/extension_object.h"
#include "output/style_values.h"

// Moves six settings between the object's members and one map string per breakpoint, keyed by the
// breakpoint's number as text. Loading makes the breakpoint current even when it has no entry, so
// a later store writes under that number.
void CZentaraExtension::LoadBreakpointData(int nBreakpoint, int) {
  m_nCurrentBreakpoint = nBreakpoint;
  CString value;
  if (!m_mapBreakpoints.Lookup(FormatInt(nBreakpoint), value)) return;
  // A field the breakpoint leaves empty keeps the value the object has.
  const BreakpointEntry entry = BreakpointEntry::Parse(value);
  // The text is tested, not the number: "x" sets the size to 0, while an empty field leaves it
  // alone.
  if (!entry.strTitleSize.IsEmpty()) m_nTitleSize = entry.TitleSize();
  if (!entry.strSubtitleSize.IsEmpty()) m_nSubtitleSize = entry.SubtitleSize();
  if (!entry.strHeight.IsEmpty()) m_strHeight = entry.strHeight;
  if (!entry.strSpacing.IsEmpty()) m_strSpacing = entry.strSpacing;
  if (!entry.strImageWidth.IsEmpty()) m_strImageWidth = entry.strImageWidth;
  if (!entry.strImageHeight.IsEmpty()) m_strImageHeight = entry.strImageHeight;
}

void CZentaraExtension::StoreBreakpointData() {
  // The order must match the one BreakpointEntry::Parse reads.
  CString value = FormatInt(m_nTitleSize) + _T("|") + FormatInt(m_nSubtitleSize) + _T("|") + m_strHeight + _T("|") +
                  m_strSpacing + _T("|") + m_strImageWidth + _T("|") + m_strImageHeight;
  m_mapBreakpoints.SetAt(FormatInt(m_nCurrentBreakpoint), value);
}
