// The style sheet of one breakpoint: only the declarations that depend on the six values stored
// per breakpoint, with the values stored for that breakpoint.
#include "extension/breakpoint_entry.h"
#include "extension/extension_object.h"
#include "output/style_rules.h"
#include "output/style_values.h"

CString CZentaraExtension::GetBreakPointCSS(int, int nHeight, int nBreakpoint, int) {
  CString value;
  const bool stored = m_mapBreakpoints.Lookup(FormatInt(nBreakpoint), value) != FALSE;
  const BreakpointEntry entry = stored ? BreakpointEntry::Parse(value) : BreakpointEntry();

  CString css;
  css.Preallocate(1024);
  // Font sizes only when the breakpoint stores both.
  const int titleSize = entry.TitleSize(), subtitleSize = entry.SubtitleSize();
  if (stored && titleSize != 0 && subtitleSize != 0) {
    if (!m_strTitle.IsEmpty()) {
      CssRuleWriter rule(css, _T("#$ID$ .tiles-title"));
      rule(_T("font-size: ") + PointSizeToPixels(titleSize) + _T("px;"));
    }
    if (!m_strSubtitle.IsEmpty()) {
      CssRuleWriter rule(css, _T("#$ID$ .tiles-description"));
      rule(_T("font-size: ") + PointSizeToPixels(subtitleSize) + _T("px;"));
    }
  }

  const CString height = entry.strHeight.IsEmpty() ? FormatInt(nHeight) + _T("px") : entry.strHeight;
  // Without a spacing for the breakpoint the margins and paddings take the wall's own spacing,
  // so that every line holds a valid length.
  const CString spacing = entry.strSpacing.IsEmpty() ? m_strSpacing : entry.strSpacing;
  // The base sheet raises rows and columns below 1 in the record; this sheet reads them as 1 and
  // leaves the record alone. Borders are the base sheet's alone.
  const int mode = LayoutMode(m_nOrientation, m_nAngle);
  const WallGeometry g = MakeWallGeometry(mode, height, spacing, m_nRows < 1 ? 1 : m_nRows, m_nColumns < 1 ? 1 : m_nColumns, 0);
  {
    CssRuleWriter rule(css, _T("#$ID$"));
    rule(_T("height: ") + g.H + _T(";"));
  }
  {
    CssRuleWriter rule(css, _T("#$ID$ .tiles-wrapper"));
    const CString wrapperHeight = WrapperHeightDeclaration(g);
    if (!wrapperHeight.IsEmpty()) rule(wrapperHeight);
  }
  if (g.Columns()) {
    CssRuleWriter rule(css, _T("#$ID$ .tile-column"));
    rule(ColumnPaddingDeclaration(g));
  }
  {
    CssRuleWriter rule(css, _T("#$ID$ .tile-image "));
    AppendTileSize(rule, g, entry.strImageWidth, entry.strImageHeight.IsEmpty() ? CString(DefaultImageHeight(mode)) : entry.strImageHeight,
                   false);
  }
  return css;
}
