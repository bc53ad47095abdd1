// Design-view drawing of the tile wall's placeholder: the host asks each object to paint itself
// in its rectangle, and a tile wall shows a solid rectangle in its background colour, the
// module's display name in its text colour and a thin grey frame (preview/placeholder.h). The
// wall itself (slides, rotation, scrolling) exists only on the published page.
#include "extension/extension_object.h"
#include "preview/placeholder.h"

void CZentaraExtension::Draw(HDC hdc, const RECT* rect) {
  // Without a rectangle there is nowhere to draw, and the last one stays.
  if (!rect) return;
  m_rcPosition = *rect;
  PaintPlaceholder(hdc, m_rcPosition, m_crBackground, m_crText);
}
