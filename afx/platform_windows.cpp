// The layer's seam to the system (platform_io.h) on Windows: the Win32 functions themselves.
#include "afx/platform_io.h"

#include <bcrypt.h>

#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace lvplatform {

namespace {
Error Result(BOOL ok) { return ok ? ERROR_SUCCESS : ::GetLastError(); }
HANDLE HandleOf(FileHandle file) { return static_cast<HANDLE>(file); }

// Whether a refused move over path may only be another process holding the file there open for
// a moment: Wine refuses to move a file over an open one (ERROR_ACCESS_DENIED), Windows over one
// open without delete sharing (ERROR_SHARING_VIOLATION). A folder or a read-only file in the
// way is a real refusal.
bool MayBeHeldOpen(Error error, LPCWSTR path) {
  if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
  const DWORD attributes = ::GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

// "\\?\C:\a" is "C:\a"; other forms (a share's) stay as they are.
CString WithoutLongPrefix(const CString& path) {
  const bool drive = path.GetLength() >= 6 && path.Left(4) == _T("\\\\?\\") && path[5] == ':';
  return drive ? path.Mid(4) : path;
}

// Files to remove should the process be stopped by Ctrl+C or the console's closing: the system
// calls the handler on a thread of its own, then ends the process. The files are open while they
// are written; they are opened with delete sharing, so the system removes them as the process
// ends (afx/platform_io.h, OpenFile).
std::mutex g_removedMutex;
std::map<int, CString>& RemovedOnInterruption() {
  static auto* files = new std::map<int, CString>;  // never destroyed: the handler may come late
  return *files;
}
// Held shared by each InterruptionsDeferred, alone by the handler, which so waits for them.
std::shared_mutex g_deferring;

BOOL WINAPI RemoveAndStop(DWORD) {
  std::lock_guard<std::shared_mutex> deferred(g_deferring);
  std::lock_guard<std::mutex> lock(g_removedMutex);
  for (const auto& file : RemovedOnInterruption()) ::DeleteFileW(file.second);
  return FALSE;  // the next handler, the system's own, ends the process
}

void InstallRemoveAndStop() {
  static std::once_flag installed;
  std::call_once(installed, [] { ::SetConsoleCtrlHandler(RemoveAndStop, TRUE); });
}
}  // namespace

Error OpenFile(LPCWSTR path, const OpenMode& mode, FileHandle& rFile) {
  rFile = nullptr;
  DWORD access = (mode.read ? GENERIC_READ : 0) | (mode.write ? GENERIC_WRITE : 0);
  // Delete sharing with every other sharing: a file being written can then be removed from
  // another thread should the process be stopped, and moved over from elsewhere, as files of
  // POSIX systems can.
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  switch (mode.share) {
    case OpenMode::shareNone: share = 0; break;
    case OpenMode::shareRead: share = FILE_SHARE_READ; break;
    case OpenMode::shareWrite: share = FILE_SHARE_WRITE; break;
    case OpenMode::shareAll: break;
  }
  DWORD disposition = OPEN_EXISTING;
  switch (mode.disposition) {
    case OpenMode::openExisting: break;
    case OpenMode::createAlways: disposition = CREATE_ALWAYS; break;
    case OpenMode::openAlways: disposition = OPEN_ALWAYS; break;
    // Fails on any name that is there, a symbolic link's too (Wine: O_CREAT | O_EXCL).
    case OpenMode::createNew: disposition = CREATE_NEW; break;
  }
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

Error CopyContents(FileHandle from, FileHandle to) {
  // Windows copies between open files only through the process. Pieces of 64 KB copy as fast as
  // CopyFileW does under Wine; pieces of 1 MB take two and a half times as long there.
  std::vector<BYTE> buffer(1u << 16);
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(HandleOf(from), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
      return ::GetLastError();
    if (read == 0) return ERROR_SUCCESS;
    if (const Error error = WriteFile(to, buffer.data(), read)) return error;
  }
}

Error CopyTimes(FileHandle from, FileHandle to) {
  FILETIME accessed, written;
  if (!::GetFileTime(HandleOf(from), nullptr, &accessed, &written)) return ::GetLastError();
  return Result(::SetFileTime(HandleOf(to), nullptr, &accessed, &written));
}

Error CopyOneFile(LPCWSTR existingPath, LPCWSTR newPath, bool failIfExists) {
  return Result(::CopyFileW(existingPath, newPath, failIfExists ? TRUE : FALSE));
}

Error MakeFolder(LPCWSTR path) { return Result(::CreateDirectoryW(path, nullptr)); }

Error MoveReplacing(LPCWSTR existingPath, LPCWSTR newPath) {
  // A reader, or another writer's own move, holds a file for milliseconds; under load a few
  // hundred at the most.
  const DWORD kPatienceMs = 3000, kPauseMs = 5;
  const DWORD start = ::GetTickCount();
  for (;;) {
    if (::MoveFileExW(existingPath, newPath, MOVEFILE_REPLACE_EXISTING)) return ERROR_SUCCESS;
    const Error error = ::GetLastError();
    if (!MayBeHeldOpen(error, newPath) || ::GetTickCount() - start > kPatienceMs) return error;
    ::Sleep(kPauseMs);
  }
}

CString FinalPath(LPCWSTR path, bool& rExists) {
  // Links show only in what the system says of an open file: the name of the file it reached.
  HANDLE h = ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  rExists = h != INVALID_HANDLE_VALUE;
  if (h == INVALID_HANDLE_VALUE) return CString(path);
  CString reached;
  for (DWORD room = MAX_PATH;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(h, reached.GetBuffer(static_cast<int>(room)), room, FILE_NAME_NORMALIZED);
    if (n < room) {
      reached.ReleaseBuffer(static_cast<int>(n));
      break;
    }
    reached.ReleaseBuffer(0);
    room = n + 1;
  }
  ::CloseHandle(h);
  return reached.IsEmpty() ? CString(path) : WithoutLongPrefix(reached);
}

// Windows files carry no POSIX mode: Wine gives a new file the mode its process's umask allows,
// and maps only the read-only attribute, which a file being replaced does not have.
Error CopyPermissions(LPCWSTR, FileHandle) { return ERROR_SUCCESS; }

int RemoveOnInterruption(LPCWSTR path) {
  InstallRemoveAndStop();
  static int next = 0;
  std::lock_guard<std::mutex> lock(g_removedMutex);
  RemovedOnInterruption()[++next] = path;
  return next;
}

void ForgetOnInterruption(int token) {
  std::lock_guard<std::mutex> lock(g_removedMutex);
  RemovedOnInterruption().erase(token);
}

InterruptionsDeferred::InterruptionsDeferred() {
  InstallRemoveAndStop();
  g_deferring.lock_shared();
}

InterruptionsDeferred::~InterruptionsDeferred() { g_deferring.unlock_shared(); }

Error RemoveFile(LPCWSTR path) { return Result(::DeleteFileW(path)); }

LvPathKind KindOfPath(LPCWSTR path, unsigned long long* pSize, LvFileIdentity* pIdentity) {
  DWORD attributes = ::GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return LvPathKind::folder;
  // Devices ("nul", "con.txt") answer too: only an open handle tells a disk file from them.
  HANDLE h = ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return attributes == INVALID_FILE_ATTRIBUTES ? LvPathKind::missing : LvPathKind::other;
  const bool disk = ::GetFileType(h) == FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION information;
  LARGE_INTEGER size;
  if (disk && pIdentity && ::GetFileInformationByHandle(h, &information)) {
    *pIdentity = {information.dwVolumeSerialNumber,
                  (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    if (pSize) *pSize = (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  } else if (disk && pSize && ::GetFileSizeEx(h, &size)) {
    *pSize = static_cast<unsigned long long>(size.QuadPart);
  }
  ::CloseHandle(h);
  return disk ? LvPathKind::file : LvPathKind::other;
}

Error FolderNames(LPCWSTR folder, std::vector<CString>& rNames) {
  CString pattern(folder);
  if (!pattern.IsEmpty() && pattern[pattern.GetLength() - 1] != '\\') pattern += _T("\\");
  WIN32_FIND_DATAW found;
  HANDLE h = ::FindFirstFileW(pattern + _T("*"), &found);
  if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
  do {
    const CString name(found.cFileName);
    if (name != _T(".") && name != _T("..")) rNames.push_back(name);
  } while (::FindNextFileW(h, &found));
  ::FindClose(h);
  return ERROR_SUCCESS;
}

Error RandomBytes(void* buffer, UINT count) {
  const NTSTATUS status =
      ::BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), count, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  return status == 0 ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}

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
