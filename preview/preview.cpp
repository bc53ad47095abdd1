// Design-view drawing of the tile wall's placeholder.
#include "extension/extension_object.h"

void CZentaraExtension::Draw(HDC, const RECT* rect) {
  // The placeholder painting comes with the window and drawing layer; for now only the
  // rectangle is recorded.
  if (rect) m_rcPosition = *rect;
}
