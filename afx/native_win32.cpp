// Native stand-ins for the Win32 functions of the portable core (see native_win32.h): each one is
// the layer's own operation (platform_io.h) with the Win32 way of reporting a failure.
#include "afx/native_win32.h"

#ifndef _WIN32

#include <cstring>

#include "afx/platform_io.h"

namespace {

struct NativeBitmap {
  BITMAP info;
};

thread_local DWORD g_lastError = ERROR_SUCCESS;

// The Win32 result of an operation that gave error: TRUE, or FALSE with the error kept for
// GetLastError.
BOOL Report(lvplatform::Error error) {
  if (error == ERROR_SUCCESS) return TRUE;
  g_lastError = error;
  return FALSE;
}

}  // namespace

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return reinterpret_cast<HRSRC>(const_cast<LvNativeResource*>(LvFindNativeResource(hModule, lpName, lpType)));
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
  return hResInfo ? const_cast<BYTE*>(reinterpret_cast<LvNativeResource*>(hResInfo)->data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
  return hResInfo ? static_cast<DWORD>(reinterpret_cast<LvNativeResource*>(hResInfo)->size) : 0;
}

void* LockResource(HGLOBAL hResData) { return hResData; }
BOOL FreeResource(HGLOBAL) { return FALSE; }

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  const BYTE* p = nullptr;
  DWORD size = 0;
  if (!lvplatform::ReadResource(hInstance, lpBitmapName, RT_BITMAP, p, size) || size < 16) return nullptr;
  auto le32 = [p](int at) { return static_cast<LONG>(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (static_cast<uint32_t>(p[at + 3]) << 24)); };
  NativeBitmap* bm = new NativeBitmap{};
  bm->info.bmWidth = le32(4);
  bm->info.bmHeight = le32(8) < 0 ? -le32(8) : le32(8);
  bm->info.bmPlanes = 1;
  // LoadBitmap makes a device-dependent bitmap in the display's format, whatever the resource's
  // depth; a Windows display of today (and Wine's) has 32 bits per pixel.
  bm->info.bmBitsPixel = 32;
  bm->info.bmWidthBytes = ((bm->info.bmWidth * bm->info.bmBitsPixel + 15) / 16) * 2;
  return reinterpret_cast<HBITMAP>(bm);
}

int GetObjectW(HGDIOBJ h, int c, void* pv) {
  if (!h || !pv || c < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(pv, &static_cast<NativeBitmap*>(h)->info, sizeof(BITMAP));
  return sizeof(BITMAP);
}

BOOL DeleteObject(HGDIOBJ ho) {
  if (!ho) return FALSE;
  delete static_cast<NativeBitmap*>(ho);
  return TRUE;
}

LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength) {
  if (!lpString1 || iMaxLength <= 0) return lpString1;
  int i = 0;
  if (lpString2)
    for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = 0;
  return lpString1;
}

int lstrlenW(LPCWSTR lpString) { return LvStrLen(lpString); }

DWORD GetLastError() { return g_lastError; }

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  return Report(lvplatform::CopyOneFile(lpExistingFileName, lpNewFileName, bFailIfExists != FALSE));
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, void*) { return Report(lvplatform::MakeFolder(lpPathName)); }

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  CString path = lvplatform::ModuleFileName(hModule);
  if (path.IsEmpty() || nSize == 0) return 0;
  lstrcpynW(lpFilename, path, static_cast<int>(nSize));
  DWORD n = static_cast<DWORD>(path.GetLength());
  return n < nSize ? n : nSize;
}

#endif
