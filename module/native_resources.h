// The native build's resource table of the module, generated at build time from res/.
#pragma once

#include "afx/native_win32.h"

#ifndef _WIN32
const LvNativeResource* LvModuleResources();
size_t LvModuleResourceCount();
#endif
