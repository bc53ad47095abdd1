// The layer's seam to the system (platform_io.h) on POSIX systems: files by descriptor, Windows
// paths mapped as Wine maps them, resources from the tables that modules register.
#include "afx/platform_io.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "afx/native_win32.h"

namespace lvplatform {

namespace {

// The Win32 error code that stands for an errno value.
Error ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EISDIR: return ERROR_DIRECTORY;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES: case EPERM: case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC: case EDQUOT: return ERROR_DISK_FULL;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
  }
}

Error LastError() { return ErrorFromErrno(errno); }

// What Windows says of a name that is not there: the file is missing when its folder is there,
// else the path.
Error MissingFileOrPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  struct stat st;
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// A handle is the descriptor plus one, so that no file is null.
FileHandle HandleOf(int fd) { return reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd) + 1); }
int DescriptorOf(FileHandle file) { return static_cast<int>(reinterpret_cast<intptr_t>(file) - 1); }

// Windows file names ignore letter case, and Wine finds an existing file or folder whatever the
// case of the name it is given. The same here: each step of the path that does not exist as
// written takes the name of an entry of its folder that differs from it only in case.
std::string ResolveLetterCase(const std::string& path) {
  std::string resolved = !path.empty() && path[0] == '/' ? "/" : "";
  size_t start = resolved.size();
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string step = path.substr(start, end - start);
    start = end + 1;
    if (step.empty()) continue;
    std::string candidate = resolved + step;
    struct stat st;
    if (step != "." && step != ".." && lstat(candidate.c_str(), &st) != 0) {
      CString wanted = StringFromUtf8(step);
      wanted.MakeLower();
      if (DIR* dir = opendir(resolved.empty() ? "." : resolved.c_str())) {
        while (dirent* entry = readdir(dir)) {
          CString name = StringFromUtf8(entry->d_name);
          if (name.MakeLower() == wanted) {
            candidate = resolved + entry->d_name;
            break;
          }
        }
        closedir(dir);
      }
    }
    resolved = candidate;
    if (end < path.size()) resolved += '/';
  }
  return resolved;
}

// Never destroyed: modules unregister from their own destructors, which the system may run after
// this library's static objects are gone.
std::map<HMODULE, std::vector<LvNativeResource>>& ResourceTables() {
  static auto* tables = new std::map<HMODULE, std::vector<LvNativeResource>>;
  return *tables;
}

bool SameResourceName(LPCWSTR a, LPCWSTR b) {
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return CString(a).CompareNoCase(b) == 0;  // resource names compare without regard to case
}

// The Windows form of a path of this system, so that callers handle paths the same in both
// builds: "/a/b" is "Z:\a\b", a relative path stays relative.
CString WindowsPathOf(const std::string& path) {
  CString windows = StringFromUtf8(path);
  windows.Replace('/', '\\');
  return !path.empty() && path[0] == '/' ? CString(_T("Z:")) + windows : windows;
}

// The path a symbolic link holds, taken from the link's own folder when it is relative; "" when
// path is no link.
std::string LinkTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return "";
  std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
  const ssize_t n = readlink(path.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) return "";
  const std::string link(target.data(), static_cast<size_t>(n));
  const size_t slash = path.find_last_of('/');
  return link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
}

// Files to remove should the process be stopped by a signal (Ctrl+C, SIGTERM, a closed
// terminal): temporaries that would stay behind otherwise. The handler may come at any moment,
// on any thread: a slot is filled before it is armed, and the handler reads armed slots only and
// calls nothing but unlink and raise, which a handler may call.
struct RemovedSlot {
  enum State { free, filling, armed };
  std::atomic<int> state{free};
  char path[PATH_MAX] = {};
};
RemovedSlot g_removedOnInterruption[64];
const int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveAndStop(int signal) {
  for (RemovedSlot& slot : g_removedOnInterruption)
    if (slot.state.load() == RemovedSlot::armed) unlink(slot.path);
  // The handler was reset on entry (SA_RESETHAND): the signal, raised again, ends the process as
  // it would have without us, once the handler returns.
  raise(signal);
}

// Installed once, for each signal that would end the process as it stands: one that the caller
// ignores, or handles itself, is left as it is.
void InstallRemoveAndStop() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction ours = {};
    ours.sa_handler = RemoveAndStop;
    ours.sa_flags = SA_RESETHAND;
    sigemptyset(&ours.sa_mask);
    for (int signal : kStoppingSignals) {
      struct sigaction old;
      if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) sigaction(signal, &ours, nullptr);
    }
  });
}

}  // namespace

bool SystemPath(LPCWSTR windowsPath, std::string& rPath) {
  std::string path;
  if (!WineStylePath(windowsPath, path)) return false;
  rPath = ResolveLetterCase(path);
  return true;
}

Error OpenFile(LPCWSTR path, const OpenMode& mode, FileHandle& rFile) {
  rFile = nullptr;
  std::string native;
  if (!path || !SystemPath(path, native)) return ERROR_PATH_NOT_FOUND;
  // Windows opens no folder as a file.
  struct stat st;
  if (stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  int flags = mode.read && mode.write ? O_RDWR : (mode.write ? O_WRONLY : O_RDONLY);
  if (mode.disposition == OpenMode::createAlways) flags |= O_CREAT | O_TRUNC;
  if (mode.disposition == OpenMode::openAlways) flags |= O_CREAT;
  int fd = open(native.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return errno == ENOENT ? MissingFileOrPath(native) : LastError();
  rFile = HandleOf(fd);
  return ERROR_SUCCESS;
}

Error ReadFile(FileHandle file, void* buffer, UINT count, UINT& rRead) {
  rRead = 0;
  while (rRead < count) {
    ssize_t n = read(DescriptorOf(file), static_cast<BYTE*>(buffer) + rRead, count - rRead);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) break;
    rRead += static_cast<UINT>(n);
  }
  return ERROR_SUCCESS;
}

Error WriteFile(FileHandle file, const void* buffer, UINT count) {
  for (UINT written = 0; written < count;) {
    ssize_t n = write(DescriptorOf(file), static_cast<const BYTE*>(buffer) + written, count - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    written += static_cast<UINT>(n);
  }
  return ERROR_SUCCESS;
}

// Written bytes go to the system at once: there is nothing of ours to hand over.
Error FlushFile(FileHandle) { return ERROR_SUCCESS; }

Error CloseFile(FileHandle file) { return close(DescriptorOf(file)) == 0 ? ERROR_SUCCESS : LastError(); }

Error FileLength(FileHandle file, unsigned long long& rLength) {
  struct stat st;
  if (fstat(DescriptorOf(file), &st) != 0) return LastError();
  rLength = static_cast<unsigned long long>(st.st_size);
  return ERROR_SUCCESS;
}

Error SeekFile(FileHandle file, long long offset, UINT from, unsigned long long& rPosition) {
  int whence = from == 0 ? SEEK_SET : (from == 1 ? SEEK_CUR : SEEK_END);
  off_t position = lseek(DescriptorOf(file), static_cast<off_t>(offset), whence);
  if (position < 0) return errno == EINVAL ? ERROR_NEGATIVE_SEEK : LastError();
  rPosition = static_cast<unsigned long long>(position);
  return ERROR_SUCCESS;
}

Error CopyOneFile(LPCWSTR existingPath, LPCWSTR newPath, bool failIfExists) {
  std::string from, to;
  if (!existingPath || !newPath || !SystemPath(existingPath, from) || !SystemPath(newPath, to)) return ERROR_PATH_NOT_FOUND;
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return errno == ENOENT ? MissingFileOrPath(from) : LastError();
  if (!S_ISREG(st.st_mode)) return ERROR_FILE_NOT_FOUND;
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return LastError();
  // A file copied onto itself would be emptied by opening the target; Windows refuses it as a
  // sharing violation, the source being open.
  struct stat target;
  if (stat(to.c_str(), &target) == 0 && target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
    close(in);
    return ERROR_SHARING_VIOLATION;
  }
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0), 0644);
  if (out < 0) {
    // A missing folder on the way to the target is a missing path, as Windows says.
    Error error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastError();
    close(in);
    return error;
  }
  Error error = ERROR_SUCCESS;
  char buffer[65536];
  for (ssize_t n; error == ERROR_SUCCESS && (n = read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) error = errno == EINTR ? ERROR_SUCCESS : ERROR_READ_FAULT;
    else if (WriteFile(HandleOf(out), buffer, static_cast<UINT>(n)) != ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
  }
  close(in);
  if (close(out) != 0 && error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
  return error;
}

Error MakeFolder(LPCWSTR path) {
  std::string native;
  if (!path || !SystemPath(path, native) || native.empty()) return ERROR_PATH_NOT_FOUND;
  if (mkdir(native.c_str(), 0755) == 0) return ERROR_SUCCESS;
  if (errno == EEXIST) return ERROR_ALREADY_EXISTS;
  return errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastError();
}

Error MoveReplacing(LPCWSTR existingPath, LPCWSTR newPath) {
  std::string from, to;
  if (!existingPath || !newPath || !SystemPath(existingPath, from) || !SystemPath(newPath, to)) return ERROR_PATH_NOT_FOUND;
  return std::rename(from.c_str(), to.c_str()) == 0 ? ERROR_SUCCESS : LastError();
}

Error RemoveFile(LPCWSTR path) {
  std::string native;
  if (!path || !SystemPath(path, native)) return ERROR_PATH_NOT_FOUND;
  return std::remove(native.c_str()) == 0 ? ERROR_SUCCESS : LastError();
}

CString FinalPath(LPCWSTR path) {
  std::string native;
  if (!path || !SystemPath(path, native)) return CString(path);
  std::string followed = native;
  // As many links in a row as Linux follows; a longer chain fails where the file is opened.
  for (int hop = 0; hop < 40; ++hop) {
    std::string target = LinkTarget(followed);
    if (target.empty()) break;
    followed = target;
  }
  return followed == native ? CString(path) : WindowsPathOf(followed);
}

Error CopyPermissions(LPCWSTR existingPath, LPCWSTR newPath) {
  std::string from, to;
  if (!existingPath || !newPath || !SystemPath(existingPath, from) || !SystemPath(newPath, to)) return ERROR_PATH_NOT_FOUND;
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return errno == ENOENT ? ERROR_SUCCESS : LastError();
  return chmod(to.c_str(), st.st_mode & 07777) == 0 ? ERROR_SUCCESS : LastError();
}

int RemoveOnInterruption(LPCWSTR path) {
  std::string native;
  if (!path || !SystemPath(path, native) || native.empty()) return -1;
  // By its full path: the current folder may change meanwhile.
  if (native[0] != '/') {
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return -1;
    native = std::string(folder) + "/" + native;
  }
  if (native.size() >= PATH_MAX) return -1;
  InstallRemoveAndStop();
  for (int i = 0; i < static_cast<int>(sizeof g_removedOnInterruption / sizeof g_removedOnInterruption[0]); ++i) {
    RemovedSlot& slot = g_removedOnInterruption[i];
    int expected = RemovedSlot::free;
    if (!slot.state.compare_exchange_strong(expected, RemovedSlot::filling)) continue;
    std::memcpy(slot.path, native.c_str(), native.size() + 1);
    slot.state.store(RemovedSlot::armed);
    return i;
  }
  return -1;  // more files at once than slots: this one would stay if the process were stopped
}

void ForgetOnInterruption(int token) {
  if (token >= 0) g_removedOnInterruption[token].state.store(RemovedSlot::free);
}

LvPathKind KindOfPath(LPCWSTR path) {
  std::string native;
  struct stat st;
  if (!path || !SystemPath(path, native) || native.empty() || stat(native.c_str(), &st) != 0) return LvPathKind::missing;
  if (S_ISDIR(st.st_mode)) return LvPathKind::folder;
  return S_ISREG(st.st_mode) ? LvPathKind::file : LvPathKind::other;
}

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

bool ReadResource(HMODULE module, LPCWSTR name, LPCWSTR type, const BYTE*& rData, DWORD& rSize) {
  const LvNativeResource* resource = LvFindNativeResource(module, name, type);
  if (!resource) return false;
  rData = resource->data;
  rSize = static_cast<DWORD>(resource->size);
  return true;
}

CString ModuleFileName(HMODULE module) {
  Dl_info info;
  if (!module || !dladdr(module, &info) || !info.dli_fname) return CString();
  // A Windows path, so the callers' path handling is the same in both builds.
  char resolved[PATH_MAX];
  return WindowsPathOf(realpath(info.dli_fname, resolved) ? resolved : info.dli_fname);
}

}  // namespace lvplatform

void LvRegisterNativeResources(HMODULE hModule, const LvNativeResource* table, size_t count) {
  lvplatform::ResourceTables()[hModule].assign(table, table + count);
}

void LvUnregisterNativeResources(HMODULE hModule) { lvplatform::ResourceTables().erase(hModule); }

const LvNativeResource* LvFindNativeResource(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  auto& tables = lvplatform::ResourceTables();
  auto it = tables.find(hModule);
  if (it == tables.end()) return nullptr;
  for (const LvNativeResource& r : it->second)
    if (lvplatform::SameResourceName(r.type, lpType) && lvplatform::SameResourceName(r.name, lpName)) return &r;
  return nullptr;
}

HMODULE LvModuleHandleFromAddress(const void* addressInside) {
  Dl_info info;
  if (!dladdr(addressInside, &info)) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}
