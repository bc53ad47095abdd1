// The module's exported functions and its instance handle.
#pragma once

#include "afx/afx.h"

class CZentaraExtension;

// The module's own instance handle, for its resources and its file name.
HINSTANCE GetExtensionInstance();
// The record DllMain fills when the module loads (module/instance.cpp).
AFX_EXTENSION_MODULE& ExtensionModuleState();

#ifdef _WIN32
#define LV_EXPORT extern "C"
#else
#define LV_EXPORT extern "C" __attribute__((visibility("default")))
#endif

LV_EXPORT HBITMAP GetToolbarBitmap();
LV_EXPORT UINT GetToolbarText(LPWSTR lpszBuffer, UINT nMax);
LV_EXPORT CZentaraExtension* CreateExtensionObject();
LV_EXPORT void DeleteExtensionObject(CZentaraExtension* pObject);
LV_EXPORT UINT GetDescription(LPWSTR lpszBuffer, UINT nMax);

// The signatures the host looks up by name.
typedef HBITMAP (*PFN_GetToolbarBitmap)();
typedef UINT (*PFN_GetToolbarText)(LPWSTR, UINT);
typedef CZentaraExtension* (*PFN_CreateExtensionObject)();
typedef void (*PFN_DeleteExtensionObject)(CZentaraExtension*);
typedef UINT (*PFN_GetDescription)(LPWSTR, UINT);

// Resource ids of the module, generated from res/resource_table.txt.
#include "resource_ids.h"
