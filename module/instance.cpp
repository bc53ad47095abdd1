// The module's extension-module record and its instance handle. A library of its own
// (lvinstance), so that the object's code (resources, the module's file name) and its tests link
// without the module's entry point; DllMain fills the record when the module loads. Before that,
// and in the test programs, the handle is null, which the resource functions read as the
// program's own module.
#include "module/module.h"

AFX_EXTENSION_MODULE& ExtensionModuleState() {
  static AFX_EXTENSION_MODULE state = {FALSE, nullptr, nullptr};
  return state;
}

HINSTANCE GetExtensionInstance() { return ExtensionModuleState().hModule; }
