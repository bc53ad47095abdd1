// The base style sheet of a wall: outer element, wrapper, lines, tiles, tile links, text overlay.
#include "extension/extension_object.h"
#include "output/layout.h"
#include "output/style_values.h"

namespace {
// Products of settings wrap around as 32-bit ints do, without undefined behaviour, so that both
// builds write the same text even for values far outside the editor's ranges.
int Times(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
}  // namespace

CString CZentaraExtension::GetCSS() {
  if (m_nColumns < 1) m_nColumns = 1;
  if (m_nRows < 1) m_nRows = 1;

  const int mode = LayoutMode(m_nOrientation, m_nAngle);
  const CString H = CssLength(m_strHeight.IsEmpty() ? CString(_T("$HEIGHT$px")) : m_strHeight);
  const CString S = CssLength(m_strSpacing);
  const CString P = FormatDecimal(100.0f / static_cast<float>(m_nColumns), 4);
  const CString R = FormatInt(m_nRows);
  const CString R1 = FormatInt(m_nRows - 1);
  const CString A = FormatInt(m_nAngle);
  const CString borderRows = _T(" - (") + FormatInt(Times(Times(2, m_nBorderWidth), m_nRows)) + _T("px)");
  const CString borderColumns = _T(" - (") + FormatInt(Times(Times(2, m_nBorderWidth), m_nColumns)) + _T("px)");
  const bool border = m_nBorderWidth != 0;

  CString css;
  css.Preallocate(3072);
  AppendLine(css, _T("#$ID$"));
  AppendLine(css, _T("{"));
  if (m_crBackground != LV_NO_COLOR) AppendDeclaration(css, _T("background: ") + ColorToHex(m_crBackground) + _T(";"));
  AppendDeclaration(css, _T("height: ") + H + _T(";"));
  AppendDeclaration(css, _T("position: relative;"));
  AppendDeclaration(css, _T("overflow: hidden;"));
  AppendLine(css, _T("}"));

  AppendLine(css, _T("#$ID$ .tiles-wrapper"));
  AppendLine(css, _T("{"));
  AppendDeclaration(css, _T("position: absolute;"));
  switch (mode) {
    case 0:
      AppendDeclaration(css, _T("height: calc(") + H + _T(" * 1.4);"));
      AppendDeclaration(css, _T("display: flex;"));
      AppendDeclaration(css, _T("left: 0;"));
      AppendDeclaration(css, _T("top: 50%;"));
      AppendDeclaration(css, _T("transform: translate3d(0,-50%,0);"));
      AppendDeclaration(css, _T("width: 100%;"));
      break;
    case 1:
      AppendDeclaration(css, _T("height: ") + H + _T(";"));
      AppendDeclaration(css, _T("left: 50%;"));
      AppendDeclaration(css, _T("top: 50%;"));
      AppendDeclaration(css, _T("transform: translate3d(-50%,-50%, 0);"));
      AppendDeclaration(css, _T("width: 150%;"));
      break;
    case 2:
      AppendDeclaration(css, _T("align-items: center;"));
      AppendDeclaration(css, _T("display: flex;"));
      AppendDeclaration(css, _T("height: ") + H + _T(";"));
      AppendDeclaration(css, _T("justify-content: center;"));
      AppendDeclaration(css, _T("left: 50%;"));
      AppendDeclaration(css, _T("top: 50%;"));
      AppendDeclaration(css, _T("transform: translate3d(-50%,-50%,0) rotate(") + A + _T("deg);"));
      AppendDeclaration(css, _T("width: 150%;"));
      break;
    case 3:
      AppendDeclaration(css, _T("height: calc(") + H + _T(" * 1.8);"));
      AppendDeclaration(css, _T("left: 50%;"));
      AppendDeclaration(css, _T("top: 50%;"));
      AppendDeclaration(css, _T("transform: translate3d(-50%,-50%, 0) rotate(") + A + _T("deg);"));
      AppendDeclaration(css, _T("width: 150%;"));
      break;
    default:
      break;
  }
  AppendLine(css, _T("}"));

  const bool columns = mode == 0 || mode == 2;
  AppendLine(css, columns ? _T("#$ID$ .tile-column") : _T("#$ID$ .tile-row"));
  AppendLine(css, _T("{"));
  AppendDeclaration(css, _T("display: flex;"));
  if (columns) {
    AppendDeclaration(css, _T("width: ") + P + _T("%;"));
    if (mode == 2) AppendDeclaration(css, _T("flex: none;"));
    AppendDeclaration(css, _T("padding: 0 calc(") + S + _T(" / 2);"));
    AppendDeclaration(css, _T("display: block;"));
  }
  AppendLine(css, _T("}"));

  AppendLine(css, _T("#$ID$ .tile-image "));
  AppendLine(css, _T("{"));
  AppendDeclaration(css, _T("flex: none;"));
  AppendDeclaration(css, _T("position: relative;"));
  AppendDeclaration(css, _T("background-size: cover;"));
  AppendDeclaration(css, _T("background-position: 50% 50%;"));
  AppendDeclaration(css, _T("border: ") + FormatInt(m_nBorderWidth) + _T("px solid ") + ColorToHex(m_crBorder) + _T(";"));
  AppendDeclaration(css, _T("border-radius: ") + FormatInt(m_nBorderRadius) + _T("px;"));
  if (m_nImageOpacity != 100)
    AppendDeclaration(css, _T("opacity: ") + FormatDecimal(static_cast<float>(m_nImageOpacity) * 0.01f, 3) + _T(";"));
  switch (mode) {
    case 0:
    case 2:
      AppendDeclaration(css, _T("margin: ") + S + _T(" 0;"));
      AppendDeclaration(css, _T("width: 100%;"));
      if (m_strImageHeight.IsEmpty()) m_strImageHeight = mode == 0 ? _T("25vw") : _T("400px");
      AppendDeclaration(css, _T("height: ") + CssLength(m_strImageHeight) + _T(";"));
      break;
    case 1:
      AppendDeclaration(css, _T("margin: ") + S + _T(";"));
      AppendDeclaration(css, _T("height: calc(") + H + _T(" / ") + R + _T(" - (") + R + _T(" * ") + S + _T(" / 2)") +
                                 (border ? borderRows : CString()) + _T(");"));
      if (!m_strImageWidth.IsEmpty())
        AppendDeclaration(css, _T("width: ") + CssLength(m_strImageWidth) + _T(";"));
      else
        AppendDeclaration(css, _T("width: calc(") + P + _T("% - ") + S + _T(" * 2") + (border ? borderColumns : CString()) + _T(");"));
      break;
    case 3:
      AppendDeclaration(css, _T("margin: ") + S + _T(";"));
      AppendDeclaration(css, _T("width: calc(") + P + _T("% - ") + S + _T(" * 2") + (border ? borderColumns : CString()) + _T(");"));
      AppendDeclaration(css, _T("height: calc(") + H + _T(" * 1.8 / ") + R + _T(" - (") + R1 + _T(" * ") + S + _T(" / 2)") +
                                 (border ? borderRows : CString()) + _T(");"));
      break;
    default:
      break;
  }
  AppendLine(css, _T("}"));

  AppendLine(css, _T("#$ID$ .tile-image a"));
  AppendLine(css, _T("{"));
  AppendDeclaration(css, _T("position: absolute;"));
  AppendDeclaration(css, _T("width: 100%;"));
  AppendDeclaration(css, _T("height: 100%;"));
  AppendDeclaration(css, _T("top: 0;"));
  AppendDeclaration(css, _T("left: 0;"));
  AppendDeclaration(css, _T("text-decoration: none;"));
  AppendDeclaration(css, _T("z-index: 10;"));
  AppendLine(css, _T("}"));

  if (m_strTitle.IsEmpty() && m_strSubtitle.IsEmpty()) return css;

  const CString TS = PointSizeToPixels(m_nTitleSize);
  const WCHAR* VA = m_nVerticalAlign == 0 ? _T("flex-start") : (m_nVerticalAlign == 2 ? _T("flex-end") : _T("center"));
  const WCHAR* TA = m_nTextAlign == 0 ? _T("left") : (m_nTextAlign == 2 ? _T("right") : _T("center"));
  AppendLine(css, _T("#$ID$ .tiles-content"));
  AppendLine(css, _T("{"));
  AppendDeclaration(css, _T("display: flex;"));
  AppendDeclaration(css, _T("flex-direction: column;"));
  AppendDeclaration(css, CString(_T("justify-content: ")) + VA + _T(";"));
  AppendDeclaration(css, _T("height: 100%;"));
  AppendDeclaration(css, _T("padding: ") + FormatInt(m_nTextPaddingV) + _T("px ") + FormatInt(m_nTextPaddingH) + _T("px;"));
  AppendDeclaration(css, _T("color: ") + ColorToRgba(m_crText, m_nTextOpacity) + _T(";"));
  AppendDeclaration(css, _T("font-size: ") + TS + _T("px;"));
  AppendDeclaration(css, _T("font-weight: bold;"));
  AppendDeclaration(css, CString(_T("text-align: ")) + TA + _T(";"));
  AppendDeclaration(css, _T("z-index: 1;"));
  AppendLine(css, _T("}"));

  if (!m_strTitle.IsEmpty()) {
    AppendLine(css, _T("#$ID$ .tiles-title"));
    AppendLine(css, _T("{"));
    AppendDeclaration(css, _T("font-size: ") + TS + _T("px;"));
    AppendDeclaration(css, _T("font-weight: bold;"));
    AppendDeclaration(css, _T("margin: 0 0 ") + FormatInt(m_nTextSpacing) + _T("px 0;"));
    AppendDeclaration(css, _T("white-space: nowrap;"));
    AppendLine(css, _T("}"));
  }
  if (!m_strSubtitle.IsEmpty()) {
    AppendLine(css, _T("#$ID$ .tiles-description"));
    AppendLine(css, _T("{"));
    AppendDeclaration(css, _T("font-size: ") + PointSizeToPixels(m_nSubtitleSize) + _T("px;"));
    AppendDeclaration(css, _T("margin: 0 0 ") + FormatInt(Times(2, m_nTextSpacing)) + _T("px 0;"));
    AppendDeclaration(css, _T("white-space: nowrap;"));
    AppendLine(css, _T("}"));
  }
  return css;
}
