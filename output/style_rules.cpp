// The geometry both style sheets share.
#include "output/style_rules.h"

#include "output/page_text_escapes.h"
#include "output/style_values.h"

// Turns a wall's settings into the declarations whose text depends on the layout mode.
// MakeWallGeometry formats the counts and passes height and spacing through StyleLength once; the
// declaration functions then join these pieces, so they need a finished WallGeometry. A tile's own
// width and height arrive as typed and go through StyleLength in AppendTileSize. The unit is added
// before escaping, so the unit check sees the text as typed.
CString StyleLength(const CString& typed) { return EscapeStyleValue(CssLength(typed)); }

// The unsigned product wraps modulo 2^32: 2 and 1500000000 give -1294967296.
int WrappingProduct(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

WallGeometry MakeWallGeometry(int mode, const CString& height, const CString& spacing, int rows, int columns, int borderWidth) {
  WallGeometry g;
  g.mode = mode;
  g.H = StyleLength(height);
  g.S = StyleLength(spacing);
  g.R = FormatInt(rows);
  g.R1 = FormatInt(rows - 1);
  // Six columns give 16.6667, four give 25.
  g.P = FormatDecimal(100.0f / static_cast<float>(columns), 4);
  if (borderWidth != 0) {
    // A tile has a border at both ends of its height, so width 4 and 3 rows deduct 24px.
    g.borderRows = _T(" - (") + FormatInt(WrappingProduct(WrappingProduct(2, borderWidth), rows)) + _T("px)");
    g.borderColumns = _T(" - (") + FormatInt(WrappingProduct(WrappingProduct(2, borderWidth), columns)) + _T("px)");
  }
  return g;
}

CString WrapperHeightDeclaration(const WallGeometry& g) {
  switch (g.mode) {
    case 0: return _T("height: calc(") + g.H + _T(" * 1.4);");
    case 1:
    case 2: return _T("height: ") + g.H + _T(";");
    case 3: return _T("height: calc(") + g.H + _T(" * 1.8);");
    default: return CString();
  }
}

CString ColumnPaddingDeclaration(const WallGeometry& g) { return _T("padding: 0 calc(") + g.S + _T(" / 2);"); }

const WCHAR* DefaultImageHeight(int mode) { return mode == 0 ? _T("25vw") : _T("400px"); }

void AppendTileSize(CssRuleWriter& rule, const WallGeometry& g, const CString& imageWidth, const CString& imageHeight,
                    bool fullWidthColumns) {
  // S * 2 is the tile's left and right margin, taken off its share of the row.
  const CString rowShareWidth = _T("width: calc(") + g.P + _T("% - ") + g.S + _T(" * 2") + g.borderColumns + _T(");");
  switch (g.mode) {
    case 0:
    case 2:
      rule(_T("margin: ") + g.S + _T(" 0;"));
      if (fullWidthColumns) rule(_T("width: 100%;"));
      rule(_T("height: ") + StyleLength(imageHeight) + _T(";"));
      break;
    case 1:
      // Each tile's margin is S above and below, so a tile takes a row's share of the height less
      // 2 S, that is (4 * S / 2), whatever the row count: the rows fill the wall exactly.
      rule(_T("margin: ") + g.S + _T(";"));
      rule(_T("height: calc(") + g.H + _T(" / ") + g.R + _T(" - (4 * ") + g.S + _T(" / 2)") + g.borderRows + _T(");"));
      rule(imageWidth.IsEmpty() ? rowShareWidth : _T("width: ") + StyleLength(imageWidth) + _T(";"));
      break;
    case 3:
      rule(_T("margin: ") + g.S + _T(";"));
      rule(rowShareWidth);
      // With 4 rows, three half spacings come off each tile's share.
      rule(_T("height: calc(") + g.H + _T(" * 1.8 / ") + g.R + _T(" - (") + g.R1 + _T(" * ") + g.S + _T(" / 2)") + g.borderRows +
           _T(");"));
      break;
    default:
      break;
  }
}
