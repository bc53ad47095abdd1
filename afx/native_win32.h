// The few Win32 functions the portable core calls, for the native build: resources from a table
// that each module registers when it loads, bitmaps read from those resources, text copies, and
// file and folder operations on Windows paths mapped as Wine maps them (the layer's seam to the
// system, platform_io.h, does the work). On Windows this header adds nothing: the real functions
// are used.
#pragma once

#include "afx/platform.h"

#ifndef _WIN32

#include <cstddef>

#define RT_RCDATA MAKEINTRESOURCEW(10)

// The Win32 error codes that the layer's operations give (GetLastError), as Win32 numbers them.
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DRIVE 15
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_GEN_FAILURE 31
#define ERROR_SHARING_VIOLATION 32
#define ERROR_LOCK_VIOLATION 33
#define ERROR_HANDLE_EOF 38
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_INVALID_NAME 123
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_BAD_PATHNAME 161
#define ERROR_ALREADY_EXISTS 183
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_DIRECTORY 267

// One resource of a module. Type and name are strings or MAKEINTRESOURCEW ids; a bitmap's data
// starts with its BITMAPINFOHEADER, as in a Windows module.
struct LvNativeResource {
  LPCWSTR type;
  LPCWSTR name;
  const BYTE* data;
  size_t size;
};

LVAFX_API void LvRegisterNativeResources(HMODULE hModule, const LvNativeResource* table, size_t count);
LVAFX_API void LvUnregisterNativeResources(HMODULE hModule);
// The registered resource of that name and type, or null.
LVAFX_API const LvNativeResource* LvFindNativeResource(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);

// The base address of the shared object that holds addressInside: the module's instance handle.
LVAFX_API HMODULE LvModuleHandleFromAddress(const void* addressInside);

extern "C" {
LVAFX_API HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
LVAFX_API HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LVAFX_API DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
LVAFX_API void* LockResource(HGLOBAL hResData);
LVAFX_API BOOL FreeResource(HGLOBAL hResData);

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};
LVAFX_API HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
LVAFX_API int GetObjectW(HGDIOBJ h, int c, void* pv);
LVAFX_API BOOL DeleteObject(HGDIOBJ ho);

LVAFX_API LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
LVAFX_API int lstrlenW(LPCWSTR lpString);

LVAFX_API BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
LVAFX_API BOOL CreateDirectoryW(LPCWSTR lpPathName, void* lpSecurityAttributes);
LVAFX_API DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
LVAFX_API DWORD GetLastError();
}

#endif
