// Tells the program that started the host whether the host reached its own end.
//
// Under Wine the exit code alone cannot say so: a process terminated from outside (TerminateProcess,
// taskkill, its Wine server stopped) often ends with exit code 0 and no output. So when the
// environment variable LUMIVANE_DONE_FILE names a file, the host creates it as it exits normally,
// by returning from main or through exit(), whatever its exit code; a process stopped from
// outside runs no exit handlers and leaves the file missing. The front script `./lumivane` treats
// a missing file as a failure.
#include <windows.h>

namespace {

struct DoneReport {
  ~DoneReport() {
    WCHAR path[32768];
    DWORD n = GetEnvironmentVariableW(L"LUMIVANE_DONE_FILE", path, 32768);
    if (n == 0 || n >= 32768) return;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
};

// Destroyed by the C runtime's exit handlers, which run on a return from main and on exit() only.
DoneReport g_doneReport;

}  // namespace
