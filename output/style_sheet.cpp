// The base style sheet of a wall: outer element, wrapper, lines, tiles, tile links, text overlay.
#include "extension/extension_object.h"
#include "output/style_rules.h"
#include "output/style_values.h"

namespace {

// The wrapper of modes 1 to 3: centred on the wall, wider than it, moved (and turned) by transform.
void AppendCentredWrapper(CssRuleWriter& rule, const CString& transform) {
  // The offsets put the wrapper's top left corner on the wall's centre; the -50% translate in the
  // transform, measured on the wrapper itself, then pulls it back by half its own size.
  rule(_T("left: 50%;"));
  rule(_T("top: 50%;"));
  rule(_T("transform: ") + transform + _T(";"));
  rule(_T("width: 150%;"));
}

// The angle is written as given, so -360 in mode 2 still yields rotate(-360deg). A mode outside 0
// to 3 gets the position line alone.
void AppendWrapperRule(CString& css, const WallGeometry& g, const CString& angle) {
  CssRuleWriter rule(css, _T("#$ID$ .tiles-wrapper"));
  rule(_T("position: absolute;"));
  switch (g.mode) {
    case 0:
      rule(WrapperHeightDeclaration(g));
      rule(_T("display: flex;"));
      rule(_T("left: 0;"));
      rule(_T("top: 50%;"));
      rule(_T("transform: translate3d(0,-50%,0);"));
      rule(_T("width: 100%;"));
      break;
    case 1:
      rule(WrapperHeightDeclaration(g));
      AppendCentredWrapper(rule, _T("translate3d(-50%,-50%, 0)"));
      break;
    case 2:
      rule(_T("align-items: center;"));
      rule(_T("display: flex;"));
      rule(WrapperHeightDeclaration(g));
      rule(_T("justify-content: center;"));
      AppendCentredWrapper(rule, _T("translate3d(-50%,-50%,0) rotate(") + angle + _T("deg)"));
      break;
    case 3:
      rule(WrapperHeightDeclaration(g));
      AppendCentredWrapper(rule, _T("translate3d(-50%,-50%, 0) rotate(") + angle + _T("deg)"));
      break;
    default:
      break;
  }
}

void AppendLineRule(CString& css, const WallGeometry& g) {
  CssRuleWriter rule(css, g.Columns() ? _T("#$ID$ .tile-column") : _T("#$ID$ .tile-row"));
  rule(_T("display: flex;"));
  // Rows keep display: flex, which lays their tiles side by side, and get no width or padding
  // here.
  if (!g.Columns()) return;
  rule(_T("width: ") + g.P + _T("%;"));
  // In mode 2 the columns keep their percentage width instead of being shrunk to fit the flex
  // wrapper.
  if (g.mode == 2) rule(_T("flex: none;"));
  rule(ColumnPaddingDeclaration(g));
  // The later declaration of a property wins, so for columns this replaces the flex line above and
  // their tiles stack; it has to stay after it.
  rule(_T("display: block;"));
}

void AppendTileLinkRule(CString& css) {
  CssRuleWriter rule(css, _T("#$ID$ .tile-image a"));
  rule(_T("position: absolute;"));
  rule(_T("width: 100%;"));
  rule(_T("height: 100%;"));
  rule(_T("top: 0;"));
  rule(_T("left: 0;"));
  rule(_T("text-decoration: none;"));
  rule(_T("z-index: 10;"));
}

}  // namespace

// Appends the rules in order to one string; each writer's scope closes its rule before the next
// one begins. The call also changes the object: row and column counts below 1 become 1, and an
// empty image height is filled in for modes 0 and 2, so later readers of those members see the new
// values.
CString CZentaraExtension::GetCSS() {
  // The column count divides 100 percent and the row count stands in calc() divisions, so zero
  // must be gone before the geometry is made.
  if (m_nColumns < 1) m_nColumns = 1;
  if (m_nRows < 1) m_nRows = 1;

  const int mode = LayoutMode(m_nOrientation, m_nAngle);
  // The placeholder for an unset height already ends in px, so StyleLength adds no second unit.
  const WallGeometry g = MakeWallGeometry(mode, m_strHeight.IsEmpty() ? CString(_T("$HEIGHT$px")) : m_strHeight, m_strSpacing,
                                          m_nRows, m_nColumns, m_nBorderWidth);
  CString css;
  css.Preallocate(3072);
  {
    CssRuleWriter rule(css, _T("#$ID$"));
    if (m_crBackground != LV_NO_COLOR) rule(_T("background: ") + ColorToHex(m_crBackground) + _T(";"));
    rule(_T("height: ") + g.H + _T(";"));
    rule(_T("position: relative;"));
    rule(_T("overflow: hidden;"));
  }
  AppendWrapperRule(css, g, FormatInt(m_nAngle));
  AppendLineRule(css, g);
  {
    CssRuleWriter rule(css, _T("#$ID$ .tile-image "));
    rule(_T("flex: none;"));
    rule(_T("position: relative;"));
    rule(_T("background-size: cover;"));
    rule(_T("background-position: 50% 50%;"));
    rule(_T("border: ") + FormatInt(m_nBorderWidth) + _T("px solid ") + ColorToHex(m_crBorder) + _T(";"));
    rule(_T("border-radius: ") + FormatInt(m_nBorderRadius) + _T("px;"));
    // Percent to fraction: 70 is written as 0.7, and 100 is what CSS assumes anyway.
    if (m_nImageOpacity != 100) rule(_T("opacity: ") + FormatDecimal(static_cast<float>(m_nImageOpacity) * 0.01f, 3) + _T(";"));
    // The image height of the vertical modes is filled in the record when empty.
    if (g.Columns() && m_strImageHeight.IsEmpty()) m_strImageHeight = DefaultImageHeight(mode);
    AppendTileSize(rule, g, m_strImageWidth, m_strImageHeight, true);
  }
  AppendTileLinkRule(css);

  // Without either text the sheet ends here, with no overlay rules.
  if (m_strTitle.IsEmpty() && m_strSubtitle.IsEmpty()) return css;

  const CString TS = PointSizeToPixels(m_nTitleSize);
  // For both alignments 0 is the start, 2 the end, and other values mean centred.
  const WCHAR* VA = m_nVerticalAlign == 0 ? _T("flex-start") : (m_nVerticalAlign == 2 ? _T("flex-end") : _T("center"));
  const WCHAR* TA = m_nTextAlign == 0 ? _T("left") : (m_nTextAlign == 2 ? _T("right") : _T("center"));
  {
    CssRuleWriter rule(css, _T("#$ID$ .tiles-content"));
    rule(_T("display: flex;"));
    rule(_T("flex-direction: column;"));
    rule(CString(_T("justify-content: ")) + VA + _T(";"));
    rule(_T("height: 100%;"));
    // The padding lies inside the wall's height: without it the block is twice the padding taller
    // than the wall, whose overflow cuts off what the bottom alignment puts there.
    rule(_T("box-sizing: border-box;"));
    rule(_T("padding: ") + FormatInt(m_nTextPaddingV) + _T("px ") + FormatInt(m_nTextPaddingH) + _T("px;"));
    // The text opacity counts up to 255, unlike the image opacity above, which is a percentage.
    rule(_T("color: ") + ColorToRgba(m_crText, m_nTextOpacity) + _T(";"));
    rule(_T("font-size: ") + TS + _T("px;"));
    rule(_T("font-weight: bold;"));
    rule(CString(_T("text-align: ")) + TA + _T(";"));
    rule(_T("z-index: 1;"));
  }
  if (!m_strTitle.IsEmpty()) {
    CssRuleWriter rule(css, _T("#$ID$ .tiles-title"));
    rule(_T("font-size: ") + TS + _T("px;"));
    rule(_T("font-weight: bold;"));
    rule(_T("margin: 0 0 ") + FormatInt(m_nTextSpacing) + _T("px 0;"));
    rule(_T("white-space: nowrap;"));
  }
  if (!m_strSubtitle.IsEmpty()) {
    CssRuleWriter rule(css, _T("#$ID$ .tiles-description"));
    rule(_T("font-size: ") + PointSizeToPixels(m_nSubtitleSize) + _T("px;"));
    // A spacing of 10 leaves 10px under the title and 20px under the subtitle.
    rule(_T("margin: 0 0 ") + FormatInt(WrappingProduct(2, m_nTextSpacing)) + _T("px 0;"));
    rule(_T("white-space: nowrap;"));
  }
  return css;
}
