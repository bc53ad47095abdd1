// Platform types shared by both builds: Win32 itself on Windows, the few Win32 names the
// portable core needs on Linux, and the text type (UTF-16 code units in both builds).
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#define LV_TEXT(s) L##s

#ifdef LVAFX_BUILD
#define LVAFX_API __declspec(dllexport)
#else
#define LVAFX_API __declspec(dllimport)
#endif

#else  // native build

// One UTF-16 code unit. wchar_t is 32 bits here, so the core never uses it.
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef uint32_t COLORREF;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef LONG_PTR LRESULT;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;

struct RECT { LONG left, top, right, bottom; };
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
struct SIZE { LONG cx, cy; };
struct POINT { LONG x, y; };

// Opaque handles. A native module handle is the base address of the loaded shared object.
struct HINSTANCE__; typedef HINSTANCE__* HINSTANCE; typedef HINSTANCE HMODULE;
struct HBITMAP__;   typedef HBITMAP__* HBITMAP;
struct HDC__;       typedef HDC__* HDC;
struct HWND__;      typedef HWND__* HWND;
struct HRSRC__;     typedef HRSRC__* HRSRC;
typedef void* HGLOBAL;
typedef void* HGDIOBJ;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define GetRValue(c) (static_cast<BYTE>(c))
#define GetGValue(c) (static_cast<BYTE>((c) >> 8))
#define GetBValue(c) (static_cast<BYTE>((c) >> 16))
#define RGB(r, g, b) (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))

#define WINAPI
#define LV_TEXT(s) u##s
#define LVAFX_API __attribute__((visibility("default")))

#endif

#define _T(s) LV_TEXT(s)
