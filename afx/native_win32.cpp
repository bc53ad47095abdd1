// Native stand-ins for the Win32 functions of the portable core (see native_win32.h).
#include "afx/native_win32.h"

#ifndef _WIN32

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "afx/file.h"

namespace {

struct NativeBitmap {
  BITMAP info;
};

// Never destroyed: modules unregister from their own destructors, which the system may run after
// this library's static objects are gone.
std::map<HMODULE, std::vector<LvNativeResource>>& Tables() {
  static auto* tables = new std::map<HMODULE, std::vector<LvNativeResource>>;
  return *tables;
}

thread_local DWORD g_lastError = 0;

bool SameResourceName(LPCWSTR a, LPCWSTR b) {
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return CString(a).CompareNoCase(b) == 0;  // resource names compare without regard to case
}

}  // namespace

void LvRegisterNativeResources(HMODULE hModule, const LvNativeResource* table, size_t count) {
  Tables()[hModule].assign(table, table + count);
}

void LvUnregisterNativeResources(HMODULE hModule) { Tables().erase(hModule); }

HMODULE LvModuleHandleFromAddress(const void* addressInside) {
  Dl_info info;
  if (!dladdr(addressInside, &info)) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  auto it = Tables().find(hModule);
  if (it == Tables().end()) return nullptr;
  for (const LvNativeResource& r : it->second)
    if (SameResourceName(r.type, lpType) && SameResourceName(r.name, lpName))
      return reinterpret_cast<HRSRC>(const_cast<LvNativeResource*>(&r));
  return nullptr;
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
  HRSRC res = FindResourceW(hInstance, lpBitmapName, RT_BITMAP);
  if (!res) return nullptr;
  const BYTE* p = static_cast<const BYTE*>(LoadResource(hInstance, res));
  if (SizeofResource(hInstance, res) < 16) return nullptr;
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
  std::string from, to;
  if (!lpExistingFileName || !lpNewFileName || !LvMapWindowsPath(lpExistingFileName, from) || !LvMapWindowsPath(lpNewFileName, to)) {
    g_lastError = 3;  // ERROR_PATH_NOT_FOUND
    return FALSE;
  }
  struct stat st;
  if (stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) { g_lastError = 2; return FALSE; }
  int in = open(from.c_str(), O_RDONLY);
  if (in < 0) { g_lastError = 5; return FALSE; }
  // A file copied onto itself would be emptied by opening the target; Windows refuses it as a
  // sharing violation, the source being open.
  struct stat target;
  if (stat(to.c_str(), &target) == 0 && target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
    close(in);
    g_lastError = 32;  // ERROR_SHARING_VIOLATION
    return FALSE;
  }
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | (bFailIfExists ? O_EXCL : 0), 0644);
  if (out < 0) { close(in); g_lastError = errno == EEXIST ? 80 : 5; return FALSE; }
  char buf[65536];
  bool ok = true;
  for (ssize_t n; (n = read(in, buf, sizeof buf)) != 0;) {
    if (n < 0 || write(out, buf, static_cast<size_t>(n)) != n) { ok = false; break; }
  }
  close(in);
  if (close(out) != 0) ok = false;
  if (!ok) g_lastError = 29;  // ERROR_WRITE_FAULT
  return ok;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, void*) {
  std::string path;
  if (!lpPathName || !LvMapWindowsPath(lpPathName, path) || path.empty()) { g_lastError = 3; return FALSE; }
  if (mkdir(path.c_str(), 0755) != 0) {
    g_lastError = errno == EEXIST ? 183 : 3;  // ERROR_ALREADY_EXISTS, ERROR_PATH_NOT_FOUND
    return FALSE;
  }
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  Dl_info info;
  if (!hModule || !dladdr(hModule, &info) || !info.dli_fname || nSize == 0) return 0;
  // A Windows path, so the callers' path handling is the same in both builds.
  char resolved[4096];
  const char* name = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
  CString path = CString(_T("Z:")) + StringFromUtf8(name);
  path.Replace('/', '\\');
  lstrcpynW(lpFilename, path, static_cast<int>(nSize));
  DWORD n = static_cast<DWORD>(path.GetLength());
  return n < nSize ? n : nSize;
}

#endif
