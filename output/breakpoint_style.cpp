// The style sheet of one breakpoint: only the declarations that depend on the six values stored
// per breakpoint, with the values stored for that breakpoint.
#include "extension/extension_object.h"
#include "output/layout.h"
#include "output/style_values.h"

CString CZentaraExtension::GetBreakPointCSS(int, int nHeight, int nBreakpoint, int) {
  int titleSize = 0, subtitleSize = 0;
  CString h, s, iw, ih;
  CString value;
  const bool stored = m_mapBreakpoints.Lookup(FormatInt(nBreakpoint), value) != FALSE;
  if (stored) {
    CString field;
    if (!(field = ExtractField(value, 0, '|')).IsEmpty()) titleSize = ReadDecimalInt(field);
    if (!(field = ExtractField(value, 1, '|')).IsEmpty()) subtitleSize = ReadDecimalInt(field);
    h = ExtractField(value, 2, '|');
    s = ExtractField(value, 3, '|');
    iw = ExtractField(value, 4, '|');
    ih = ExtractField(value, 5, '|');
  }

  CString css;
  css.Preallocate(1024);
  if (stored && titleSize != 0 && subtitleSize != 0) {
    if (!m_strTitle.IsEmpty()) {
      AppendLine(css, _T("#$ID$ .tiles-title"));
      AppendLine(css, _T("{"));
      AppendDeclaration(css, _T("font-size: ") + PointSizeToPixels(titleSize) + _T("px;"));
      AppendLine(css, _T("}"));
    }
    if (!m_strSubtitle.IsEmpty()) {
      AppendLine(css, _T("#$ID$ .tiles-description"));
      AppendLine(css, _T("{"));
      AppendDeclaration(css, _T("font-size: ") + PointSizeToPixels(subtitleSize) + _T("px;"));
      AppendLine(css, _T("}"));
    }
  }

  if (h.IsEmpty()) h = FormatInt(nHeight) + _T("px");
  // Without a spacing for the breakpoint the margins and paddings take the wall's own spacing,
  // so that every line holds a valid length.
  if (s.IsEmpty()) s = m_strSpacing;
  // The base sheet raises rows and columns below 1 in the record; this sheet reads them as 1 and
  // leaves the record alone.
  const int rows = m_nRows < 1 ? 1 : m_nRows;
  const int columns = m_nColumns < 1 ? 1 : m_nColumns;

  const int mode = LayoutMode(m_nOrientation, m_nAngle);
  const CString H = CssLength(h);
  const CString S = CssLength(s);
  const CString R = FormatInt(rows);
  const CString R1 = FormatInt(rows - 1);
  const CString P = FormatDecimal(100.0f / static_cast<float>(columns), 4);

  AppendLine(css, _T("#$ID$"));
  AppendLine(css, _T("{"));
  AppendDeclaration(css, _T("height: ") + H + _T(";"));
  AppendLine(css, _T("}"));

  AppendLine(css, _T("#$ID$ .tiles-wrapper"));
  AppendLine(css, _T("{"));
  switch (mode) {
    case 0: AppendDeclaration(css, _T("height: calc(") + H + _T(" * 1.4);")); break;
    case 1:
    case 2: AppendDeclaration(css, _T("height: ") + H + _T(";")); break;
    case 3: AppendDeclaration(css, _T("height: calc(") + H + _T(" * 1.8);")); break;
    default: break;
  }
  AppendLine(css, _T("}"));

  if (mode == 0 || mode == 2) {
    AppendLine(css, _T("#$ID$ .tile-column"));
    AppendLine(css, _T("{"));
    AppendDeclaration(css, _T("padding: 0 calc(") + S + _T(" / 2);"));
    AppendLine(css, _T("}"));
  }

  AppendLine(css, _T("#$ID$ .tile-image "));
  AppendLine(css, _T("{"));
  switch (mode) {
    case 0:
    case 2:
      AppendDeclaration(css, _T("margin: ") + S + _T(" 0;"));
      AppendDeclaration(css, _T("height: ") + CssLength(ih.IsEmpty() ? CString(mode == 0 ? _T("25vw") : _T("400px")) : ih) + _T(";"));
      break;
    case 1:
      AppendDeclaration(css, _T("margin: ") + S + _T(";"));
      AppendDeclaration(css, _T("height: calc(") + H + _T(" / ") + R + _T(" - (") + R + _T(" * ") + S + _T(" / 2));"));
      if (!iw.IsEmpty())
        AppendDeclaration(css, _T("width: ") + CssLength(iw) + _T(";"));
      else
        AppendDeclaration(css, _T("width: calc(") + P + _T("% - ") + S + _T(" * 2);"));
      break;
    case 3:
      AppendDeclaration(css, _T("margin: ") + S + _T(";"));
      AppendDeclaration(css, _T("width: calc(") + P + _T("% - ") + S + _T(" * 2);"));
      AppendDeclaration(css, _T("height: calc(") + H + _T(" * 1.8 / ") + R + _T(" - (") + R1 + _T(" * ") + S + _T(" / 2));"));
      break;
    default:
      break;
  }
  AppendLine(css, _T("}"));
  return css;
}
