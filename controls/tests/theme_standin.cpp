// A stand-in for UxTheme.dll with the four functions the helper binds, each answering a value of
// its own, so that a test can tell that the helper found them by name and when it let the
// library go.
#include <windows.h>

typedef HANDLE HTHEME;  // uxtheme.h would declare these functions as imports

extern "C" {
__declspec(dllexport) HTHEME WINAPI OpenThemeData(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(0x5150); }
__declspec(dllexport) HRESULT WINAPI CloseThemeData(HTHEME) { return 0x66; }
__declspec(dllexport) HRESULT WINAPI DrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*) { return 0x77; }
__declspec(dllexport) BOOL WINAPI IsAppThemed() { return 2; }
}
