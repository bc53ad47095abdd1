// The Windows host's check of its working folder.
#include "host/frame/working_folder.h"

#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"

#ifdef _WIN32

namespace {

CString WithoutClosingSeparator(CString path) {
  while (path.GetLength() > 3 && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  return path;
}

// The system's identity of a folder; false when it cannot be opened.
bool FolderIdentity(const CString& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE folder = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(folder, &info) != 0;
  CloseHandle(folder);
  return known;
}

// Whether the two folders are one: the same name, or (a folder Wine names on another drive, such
// as one inside the prefix's C:) the same file of the system.
bool SameFolder(const CString& caller, const CString& current) {
  if (caller.CompareNoCase(current) == 0) return true;
  BY_HANDLE_FILE_INFORMATION a = {}, b = {};
  return FolderIdentity(caller, a) && FolderIdentity(current, b) && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

void RefuseOtherWorkingFolder() {
  static WCHAR buffer[32768];
  const DWORD n = GetEnvironmentVariableW(L"LUMIVANE_CALLER_FOLDER", buffer, 32768);
  if (n == 0 || n >= 32768) return;
  const CString caller = WithoutClosingSeparator(CString(buffer, static_cast<int>(n)));
  const DWORD m = GetCurrentDirectoryW(32768, buffer);
  const CString current = m > 0 && m < 32768 ? WithoutClosingSeparator(CString(buffer, static_cast<int>(m))) : CString();
  if (SameFolder(caller, current)) return;
  Fail("the Windows host cannot work in the folder it was called from, " + DisplayPath(caller) +
       ": Wine cannot name it (a name holding \" * ? < > or |, or a path longer than 260 characters) and would work in " +
       U8(current) + " instead; run it from another folder, or with --native");
}

#else

void RefuseOtherWorkingFolder() {}

#endif
