// The Properties command where there are no windows (the native build): the object has no
// property sheet to show and changes nothing.
#include "extension/extension_object.h"

void CZentaraExtension::Properties(HWND) {}
