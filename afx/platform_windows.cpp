// The layer's seam to the system (platform_io.h) on Windows: the Win32 functions themselves.
#include "afx/platform_io.h"

namespace lvplatform {

namespace {
Error Result(BOOL ok) { return ok ? ERROR_SUCCESS : ::GetLastError(); }
HANDLE HandleOf(FileHandle file) { return static_cast<HANDLE>(file); }
}  // namespace

Error OpenFile(LPCWSTR path, const OpenMode& mode, FileHandle& rFile) {
  rFile = nullptr;
  DWORD access = (mode.read ? GENERIC_READ : 0) | (mode.write ? GENERIC_WRITE : 0);
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  switch (mode.share) {
    case OpenMode::shareNone: share = 0; break;
    case OpenMode::shareRead: share = FILE_SHARE_READ; break;
    case OpenMode::shareWrite: share = FILE_SHARE_WRITE; break;
    case OpenMode::shareAll: break;
  }
  DWORD disposition = mode.disposition == OpenMode::createAlways ? CREATE_ALWAYS
                      : mode.disposition == OpenMode::openAlways ? OPEN_ALWAYS
                                                                 : OPEN_EXISTING;
  HANDLE h = ::CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
  rFile = h;
  return ERROR_SUCCESS;
}

Error ReadFile(FileHandle file, void* buffer, UINT count, UINT& rRead) {
  DWORD read = 0;
  Error error = count ? Result(::ReadFile(HandleOf(file), buffer, count, &read, nullptr)) : ERROR_SUCCESS;
  rRead = read;
  return error;
}

Error WriteFile(FileHandle file, const void* buffer, UINT count) {
  DWORD written = 0;
  if (count && !::WriteFile(HandleOf(file), buffer, count, &written, nullptr)) return ::GetLastError();
  return written == count ? ERROR_SUCCESS : ERROR_DISK_FULL;
}

Error FlushFile(FileHandle file) { return Result(::FlushFileBuffers(HandleOf(file))); }

Error CloseFile(FileHandle file) { return Result(::CloseHandle(HandleOf(file))); }

Error FileLength(FileHandle file, unsigned long long& rLength) {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(HandleOf(file), &size)) return ::GetLastError();
  rLength = static_cast<unsigned long long>(size.QuadPart);
  return ERROR_SUCCESS;
}

Error SeekFile(FileHandle file, long long offset, UINT from, unsigned long long& rPosition) {
  LARGE_INTEGER off, position;
  off.QuadPart = offset;
  if (!::SetFilePointerEx(HandleOf(file), off, &position, from)) return ::GetLastError();
  rPosition = static_cast<unsigned long long>(position.QuadPart);
  return ERROR_SUCCESS;
}

Error CopyOneFile(LPCWSTR existingPath, LPCWSTR newPath, bool failIfExists) {
  return Result(::CopyFileW(existingPath, newPath, failIfExists ? TRUE : FALSE));
}

Error MakeFolder(LPCWSTR path) { return Result(::CreateDirectoryW(path, nullptr)); }

Error MoveReplacing(LPCWSTR existingPath, LPCWSTR newPath) {
  return Result(::MoveFileExW(existingPath, newPath, MOVEFILE_REPLACE_EXISTING));
}

Error RemoveFile(LPCWSTR path) { return Result(::DeleteFileW(path)); }

LvPathKind KindOfPath(LPCWSTR path) {
  DWORD attributes = ::GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return LvPathKind::folder;
  // Devices ("nul", "con.txt") answer too: only an open handle tells a disk file from them.
  HANDLE h = ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return attributes == INVALID_FILE_ATTRIBUTES ? LvPathKind::missing : LvPathKind::other;
  DWORD type = ::GetFileType(h);
  ::CloseHandle(h);
  return type == FILE_TYPE_DISK ? LvPathKind::file : LvPathKind::other;
}

unsigned long ProcessId() { return ::GetCurrentProcessId(); }

bool ReadResource(HMODULE module, LPCWSTR name, LPCWSTR type, const BYTE*& rData, DWORD& rSize) {
  HRSRC resource = ::FindResourceW(module, name, type);
  HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) return false;
  rData = static_cast<const BYTE*>(bytes);
  rSize = ::SizeofResource(module, resource);
  return true;
}

CString ModuleFileName(HMODULE module) {
  // Longer paths than MAX_PATH exist; the buffer grows until the name fits.
  for (DWORD room = MAX_PATH;; room *= 2) {
    CString path;
    DWORD n = ::GetModuleFileNameW(module, path.GetBuffer(static_cast<int>(room)), room);
    if (n == 0) return CString();
    if (n < room) {
      path.ReleaseBuffer(static_cast<int>(n));
      return path;
    }
  }
}

// The Windows build reaches the system by Windows paths; this form is for callers that want
// the other one, and needs no search for another letter case.
bool SystemPath(LPCWSTR windowsPath, std::string& rPath) { return WineStylePath(windowsPath, rPath); }

}  // namespace lvplatform
