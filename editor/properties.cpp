// The host's Properties command.
#include "extension/extension_object.h"

void CZentaraExtension::Properties(HWND) {
  // The property sheet is not built yet; the command changes nothing.
}
