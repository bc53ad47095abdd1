// The native build has no DllMain call from a system loader: the shared object's constructor and
// destructor play that part, after registering the module's resource table with the layer.
#ifndef _WIN32

#include "afx/afx.h"
#include "module/native_resources.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, void*);

namespace {
HMODULE g_hSelf = nullptr;

__attribute__((constructor)) void AttachModule() {
  g_hSelf = LvModuleHandleFromAddress(reinterpret_cast<const void*>(&AttachModule));
  LvRegisterNativeResources(g_hSelf, LvModuleResources(), LvModuleResourceCount());
  DllMain(g_hSelf, DLL_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void DetachModule() {
  DllMain(g_hSelf, DLL_PROCESS_DETACH, nullptr);
  LvUnregisterNativeResources(g_hSelf);
}
}  // namespace

#endif
