// Stands in for the viewer of .pdf files in the tests' Wine prefix: appends the command line the
// shell gave it to help_opened.txt beside itself, one line each time, as UTF-16.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR lpCmdLine, int) {
  WCHAR path[MAX_PATH] = {};
  DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  while (n > 0 && path[n - 1] != L'\\') --n;
  ::lstrcpyW(path + n, L"help_opened.txt");
  HANDLE h = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  ::WriteFile(h, lpCmdLine, ::lstrlenW(lpCmdLine) * sizeof(WCHAR), &written, nullptr);
  ::WriteFile(h, L"\n", sizeof(WCHAR), &written, nullptr);
  ::CloseHandle(h);
  return 0;
}
