// The breakpoint store: six settings kept per breakpoint as "title|subtitle|height|spacing|width|height".
#include "extension/extension_object.h"
#include "output/style_values.h"

void CZentaraExtension::LoadBreakpointData(int nBreakpoint, int) {
  m_nCurrentBreakpoint = nBreakpoint;
  CString value;
  if (!m_mapBreakpoints.Lookup(FormatInt(nBreakpoint), value)) return;
  CString field;
  if (!(field = ExtractField(value, 0, '|')).IsEmpty()) m_nTitleSize = ReadDecimalInt(field);
  if (!(field = ExtractField(value, 1, '|')).IsEmpty()) m_nSubtitleSize = ReadDecimalInt(field);
  if (!(field = ExtractField(value, 2, '|')).IsEmpty()) m_strHeight = field;
  if (!(field = ExtractField(value, 3, '|')).IsEmpty()) m_strSpacing = field;
  if (!(field = ExtractField(value, 4, '|')).IsEmpty()) m_strImageWidth = field;
  if (!(field = ExtractField(value, 5, '|')).IsEmpty()) m_strImageHeight = field;
}

void CZentaraExtension::StoreBreakpointData() {
  CString value = FormatInt(m_nTitleSize) + _T("|") + FormatInt(m_nSubtitleSize) + _T("|") + m_strHeight + _T("|") +
                  m_strSpacing + _T("|") + m_strImageWidth + _T("|") + m_strImageHeight;
  m_mapBreakpoints.SetAt(FormatInt(m_nCurrentBreakpoint), value);
}
