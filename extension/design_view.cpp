// The object's two commands of the host's design view, each handed over to the part that does
// the work. Draw: the host asks each object to paint itself in its rectangle, and a tile wall
// shows a solid rectangle in its background colour, the module's display name in its text colour
// and a thin grey frame (preview/placeholder.h); the wall itself (slides, rotation, scrolling)
// exists only on the published page. Properties: the property sheet (editor/properties.h), after
// whose OK the current breakpoint's entry is written again; where there are no windows (the
// native build) there is no sheet to show, and nothing changes.
#include "extension/extension_object.h"
#include "preview/placeholder.h"

#ifdef _WIN32
#include "editor/properties.h"
#endif

void CZentaraExtension::Draw(HDC hdc, const RECT* rect) {
  // Without a rectangle there is nowhere to draw, and the last one stays.
  if (!rect) return;
  m_rcPosition = *rect;
  PaintPlaceholder(hdc, m_rcPosition, m_crBackground, m_crText);
}

void CZentaraExtension::Properties(HWND hParent) {
#ifdef _WIN32
  bool slidesChanged = false;
  if (!EditProperties(hParent, *this, slidesChanged)) return;
  if (slidesChanged) LoadImages();
  StoreBreakpointData();
#else
  (void)hParent;
#endif
}
