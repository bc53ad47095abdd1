// Module entry point, the extension-module record, and the five exported functions.
#include <new>

#include "extension/extension_object.h"
#include "module/module.h"

namespace {

const WCHAR kDisplayName[] = _T("Lumivane");
const WCHAR kDescription[] = _T("Implements an image grid with parallax scroll animations");

// Copies at most nMax - 1 characters and a terminating zero (nothing when nMax is 0); returns the
// text's length when it fits in nMax, else nMax.
UINT CopyText(LPCWSTR text, LPWSTR lpszBuffer, UINT nMax) {
  UINT length = static_cast<UINT>(LvStrLen(text));
  if (nMax > 0 && lpszBuffer) lstrcpynW(lpszBuffer, text, static_cast<int>(nMax));
  return length <= nMax ? length : nMax;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, void*) {
  switch (dwReason) {
    case DLL_PROCESS_ATTACH:
      if (!AfxInitExtensionModule(ExtensionModuleState(), hInstance)) return 0;
      // The chain owns the entry from here on.
      new (std::nothrow) CDynLinkLibrary(ExtensionModuleState());
      return 1;
    case DLL_PROCESS_DETACH:
      AfxTermExtensionModule(ExtensionModuleState());
      return 1;
    default:
      return 1;
  }
}

HBITMAP GetToolbarBitmap() {
  LPCWSTR id = MAKEINTRESOURCEW(IDB_TOOLBAR);
  HINSTANCE hInst = AfxFindResourceHandle(id, RT_BITMAP);
  return LoadBitmapW(hInst, id);
}

UINT GetToolbarText(LPWSTR lpszBuffer, UINT nMax) { return CopyText(kDisplayName, lpszBuffer, nMax); }

UINT GetDescription(LPWSTR lpszBuffer, UINT nMax) { return CopyText(kDescription, lpszBuffer, nMax); }

CZentaraExtension* CreateExtensionObject() {
  // Out of memory, for the object or for the texts its defaults allocate: a null pointer.
  try {
    return new CZentaraExtension();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void DeleteExtensionObject(CZentaraExtension* pObject) { delete pObject; }
