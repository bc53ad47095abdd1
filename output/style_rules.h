// How both style sheets write a rule, and the geometry they share: the wrapper's height, the
// columns' padding and the tiles' size, per layout mode. The base sheet adds the lines that no
// breakpoint changes; the breakpoint sheet writes only these, with the breakpoint's lengths.
#pragma once

#include "afx/afx.h"
#include "output/layout.h"

// One rule: the selector line and "{" at once, a declaration line per call, "}" when the writer
// goes out of scope.
class CssRuleWriter {
 public:
  CssRuleWriter(CString& out, const WCHAR* selector) : m_out(out) {
    AppendLine(m_out, selector);
    AppendLine(m_out, _T("{"));
  }
  ~CssRuleWriter() { AppendLine(m_out, _T("}")); }
  CssRuleWriter(const CssRuleWriter&) = delete;
  CssRuleWriter& operator=(const CssRuleWriter&) = delete;

  void operator()(const CString& declaration) { AppendDeclaration(m_out, declaration); }

 private:
  CString& m_out;
};

// A length typed by the designer as the style sheets write it: with "px" when it has no unit,
// and no "<" that could end the page's style element.
CString StyleLength(const CString& typed);

// Products of settings wrap around as 32-bit ints do, without undefined behaviour, so that both
// builds write the same text even for values far outside the editor's ranges.
int WrappingProduct(int a, int b);

// The lengths a wall's geometry is written with.
struct WallGeometry {
  int mode = 0;           // LayoutMode
  CString H;              // the wall's height
  CString S;              // the spacing
  CString R;              // rows
  CString R1;             // rows - 1
  CString P;              // a column's width in percent, without "%"
  CString borderRows;     // " - (Npx)" for the borders of a column of tiles, or empty
  CString borderColumns;  // " - (Npx)" for the borders of a row of tiles, or empty

  bool Columns() const { return mode == 0 || mode == 2; }
};

// rows and columns must be 1 or more; border width 0 leaves the border terms empty.
WallGeometry MakeWallGeometry(int mode, const CString& height, const CString& spacing, int rows, int columns, int borderWidth);

// The wrapper's height declaration, or empty for a mode without one.
CString WrapperHeightDeclaration(const WallGeometry& g);
// The columns' padding declaration (modes 0 and 2).
CString ColumnPaddingDeclaration(const WallGeometry& g);
// The tile's margin and size. imageHeight is used in modes 0 and 2, imageWidth (empty: an even
// share of the row) in mode 1; fullWidthColumns adds "width: 100%;" in modes 0 and 2.
void AppendTileSize(CssRuleWriter& rule, const WallGeometry& g, const CString& imageWidth, const CString& imageHeight,
                    bool fullWidthColumns);
// The image height of modes 0 and 2 when none is set.
const WCHAR* DefaultImageHeight(int mode);
