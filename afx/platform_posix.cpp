// The layer's seam to the system (platform_io.h) on POSIX systems: files by descriptor, Windows
// paths mapped as Wine maps them, resources from the tables that modules register.
#include "afx/platform_io.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>  // FICLONE
#endif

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

// The entry of folder whose name differs from step only in letter case; "" when there is none.
std::string EntryInOtherCase(const std::string& folder, const std::string& step) {
  CString wanted = StringFromUtf8(step);
  wanted.MakeLower();
  std::string found;
  if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      CString name = StringFromUtf8(entry->d_name);
      if (name.MakeLower() == wanted) {
        found = entry->d_name;
        break;
      }
    }
    closedir(dir);
  }
  return found;
}

// Windows file names ignore letter case, and Wine finds an existing file or folder whatever the
// case of the name it is given. The same here: each step of the path that does not exist as
// written takes the name of an entry of its folder that differs from it only in case. rFound is
// the path so found (a step found nowhere stays as written), rStat what lstat says of it; false
// when nothing is there.
//
// A path that is there as written (nearly every one) costs one lstat; a folder is read only for
// a step that is missing from it, and only when the folder itself is there.
bool LookUp(const std::string& path, std::string& rFound, struct stat& rStat) {
  rFound = path;
  if (path.empty()) return false;
  if (lstat(path.c_str(), &rStat) == 0) return true;
  if (errno != ENOENT && errno != ENOTDIR) return false;
  size_t end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  if (end == 0) return false;
  const size_t slash = path.rfind('/', end - 1);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string written = path.substr(0, start), step = path.substr(start, end - start), closing = path.substr(end);
  std::string folder;
  struct stat folderStat;
  if (!written.empty() && !LookUp(written, folder, folderStat)) {
    rFound = folder + step + closing;
    return false;
  }
  // In a folder found under another name, the step may be there as written.
  if (folder != written && lstat((folder + step + closing).c_str(), &rStat) == 0) {
    rFound = folder + step + closing;
    return true;
  }
  const std::string other = step == "." || step == ".." ? std::string() : EntryInOtherCase(folder, step);
  rFound = folder + (other.empty() ? step : other) + closing;
  return !other.empty() && lstat(rFound.c_str(), &rStat) == 0;
}

std::string ResolveLetterCase(const std::string& path) {
  std::string found;
  struct stat st;
  LookUp(path, found, st);
  return found;
}

// Runs call, a system call on a path that sets errno when it fails, on a path of the system as
// Wine would find it: first as written, which is what a name nearly always is, and only when a
// step is not there as written, again in the letter case the folders hold.
template <class Call>
bool InLetterCase(const std::string& path, Call call) {
  if (call(path)) return true;
  const int error = errno;
  if (error != ENOENT && error != ENOTDIR) return false;
  const std::string resolved = ResolveLetterCase(path);
  if (resolved != path) return call(resolved);
  errno = error;
  return false;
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

// The path the symbolic link at path holds (st: its lstat), taken from the link's own folder when
// it is relative; "" when it cannot be read.
std::string LinkTarget(const std::string& path, const struct stat& st) {
  std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
  const ssize_t n = readlink(path.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) return "";
  const std::string link(target.data(), static_cast<size_t>(n));
  const size_t slash = path.find_last_of('/');
  return link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
}

// The bytes of from, read from where it stands, written into to by the process itself: for the
// files and systems that the kernel's own copies do not serve.
Error CopyThroughProcess(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) return ERROR_SUCCESS;
    if (const Error error = WriteFile(HandleOf(to), buffer, static_cast<UINT>(n))) return error;
  }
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
// How many InterruptionsDeferred live, and the signal one of them held back (0: none).
std::atomic<int> g_deferring{0};
std::atomic<int> g_deferredSignal{0};

void RemoveArmedAndStop(int signal) {
  for (RemovedSlot& slot : g_removedOnInterruption)
    if (slot.state.load() == RemovedSlot::armed) unlink(slot.path);
  // The handler was reset on entry (SA_RESETHAND): the signal, raised again, ends the process as
  // it would have without us, once the handler returns.
  raise(signal);
}

extern "C" void RemoveAndStop(int signal) {
  // Noted before the count is read: the last InterruptionsDeferred to end reads the note after
  // lowering the count, so that one of the two carries the stop out.
  g_deferredSignal.store(signal);
  if (g_deferring.load() > 0) return;
  RemoveArmedAndStop(signal);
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
  if (!windowsPath || !WineStylePath(windowsPath, path)) return false;
  rPath = ResolveLetterCase(path);
  return true;
}

Error OpenFile(LPCWSTR path, const OpenMode& mode, FileHandle& rFile) {
  rFile = nullptr;
  std::string native;
  if (!path || !WineStylePath(path, native)) return ERROR_PATH_NOT_FOUND;
  int flags = (mode.read && mode.write ? O_RDWR : (mode.write ? O_WRONLY : O_RDONLY)) | O_CLOEXEC;
  switch (mode.disposition) {
    case OpenMode::openExisting: break;
    case OpenMode::createAlways: flags |= O_CREAT | O_TRUNC; break;
    case OpenMode::openAlways: flags |= O_CREAT; break;
    case OpenMode::createNew: flags |= O_CREAT | O_EXCL | O_NOFOLLOW; break;
  }
  // A name to be made or emptied is first looked for in another letter case, so that the file
  // Wine would open is the one opened, not a new one beside it.
  if (mode.disposition == OpenMode::createAlways || mode.disposition == OpenMode::openAlways)
    native = ResolveLetterCase(native);
  int fd = -1;
  if (!InLetterCase(native, [&](const std::string& p) { return (fd = open(p.c_str(), flags, 0644)) >= 0; })) {
    // Windows opens no folder as a file.
    if (errno == EISDIR) return ERROR_ACCESS_DENIED;
    return errno == ENOENT ? MissingFileOrPath(native) : LastError();
  }
  // Read-only, a folder opens here too.
  struct stat st;
  if (!mode.write && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return ERROR_ACCESS_DENIED;
  }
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

Error CopyContents(FileHandle from, FileHandle to) {
  const int in = DescriptorOf(from), out = DescriptorOf(to);
#ifdef __linux__
  // A clone shares the source's blocks until either file changes (Btrfs, XFS): nothing is copied.
  if (ioctl(out, FICLONE, in) == 0) return ERROR_SUCCESS;
  // Else the kernel copies, or the file system copies by itself, without the bytes passing through
  // the process. A system that copies nothing between two file systems, or nothing at all, says so
  // before the first byte; a file whose size the system does not know (those of /proc) gives
  // nothing at once, and is read.
  for (bool copied = false;;) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1u << 30, 0);
    if (n > 0) {
      copied = true;
      continue;
    }
    if (n == 0 && copied) return ERROR_SUCCESS;
    if (n < 0 && errno == EINTR) continue;
    const bool unserved = n == 0 || errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL ||
                          errno == EBADF || errno == EPERM || errno == ETXTBSY;
    if (copied || !unserved) return LastError();
    break;
  }
#endif
  return CopyThroughProcess(in, out);
}

Error CopyTimes(FileHandle from, FileHandle to) {
  struct stat st;
  if (fstat(DescriptorOf(from), &st) != 0) return LastError();
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  return futimens(DescriptorOf(to), times) == 0 ? ERROR_SUCCESS : LastError();
}

Error CopyOneFile(LPCWSTR existingPath, LPCWSTR newPath, bool failIfExists) {
  std::string from;
  struct stat st;
  if (!existingPath || !newPath || !WineStylePath(existingPath, from)) return ERROR_PATH_NOT_FOUND;
  if (!InLetterCase(from, [&](const std::string& p) { return stat(p.c_str(), &st) == 0; }))
    return errno == ENOENT ? MissingFileOrPath(from) : LastError();
  if (!S_ISREG(st.st_mode)) return ERROR_FILE_NOT_FOUND;
  // A file copied onto itself would be emptied by opening the target; Windows refuses it as a
  // sharing violation, the source being open.
  LvFileIdentity target;
  const LvPathKind there = KindOfPath(newPath, nullptr, &target);
  if (there == LvPathKind::file &&
      target == LvFileIdentity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)})
    return ERROR_SHARING_VIOLATION;
  // Anything at the name, in any letter case, is there already.
  if (failIfExists && there != LvPathKind::missing) return ERROR_FILE_EXISTS;
  FileHandle in, out;
  if (const Error error = OpenFile(existingPath, {true, false, OpenMode::openExisting, OpenMode::shareAll}, in))
    return error;
  Error error = OpenFile(
      newPath, {false, true, failIfExists ? OpenMode::createNew : OpenMode::createAlways, OpenMode::shareAll}, out);
  if (error == ERROR_SUCCESS) {
    error = CopyContents(in, out);
    if (CloseFile(out) != ERROR_SUCCESS && error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
  }
  CloseFile(in);
  return error;
}

Error MakeFolder(LPCWSTR path) {
  std::string native, found;
  struct stat st;
  if (!path || !WineStylePath(path, native) || native.empty()) return ERROR_PATH_NOT_FOUND;
  // A folder there in another letter case is the one Wine would find.
  if (LookUp(native, found, st)) return ERROR_ALREADY_EXISTS;
  if (mkdir(found.c_str(), 0755) == 0) return ERROR_SUCCESS;
  if (errno == EEXIST) return ERROR_ALREADY_EXISTS;
  return errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastError();
}

Error MoveReplacing(LPCWSTR existingPath, LPCWSTR newPath) {
  std::string from, to;
  if (!existingPath || !newPath || !WineStylePath(existingPath, from) || !WineStylePath(newPath, to))
    return ERROR_PATH_NOT_FOUND;
  if (std::rename(from.c_str(), to.c_str()) == 0) return ERROR_SUCCESS;
  if (errno != ENOENT && errno != ENOTDIR) return LastError();
  // A folder on the way written in another letter case than it has.
  return std::rename(ResolveLetterCase(from).c_str(), ResolveLetterCase(to).c_str()) == 0 ? ERROR_SUCCESS : LastError();
}

Error RemoveFile(LPCWSTR path) {
  std::string native;
  if (!path || !WineStylePath(path, native)) return ERROR_PATH_NOT_FOUND;
  return InLetterCase(native, [](const std::string& p) { return std::remove(p.c_str()) == 0; }) ? ERROR_SUCCESS
                                                                                                : LastError();
}

CString FinalPath(LPCWSTR path, bool& rExists) {
  rExists = false;
  std::string native, followed;
  struct stat st;
  if (!path || !WineStylePath(path, native)) return CString(path);
  bool there = LookUp(native, followed, st);
  // As many links in a row as Linux follows; a longer chain fails where the file is opened.
  for (int hop = 0; there && S_ISLNK(st.st_mode) && hop < 40; ++hop) {
    const std::string target = LinkTarget(followed, st);
    if (target.empty()) break;
    followed = target;
    there = lstat(followed.c_str(), &st) == 0;
  }
  rExists = there && !S_ISLNK(st.st_mode);
  return followed == native ? CString(path) : WindowsPathOf(followed);
}

Error CopyPermissions(LPCWSTR existingPath, FileHandle newFile) {
  std::string from;
  struct stat st;
  if (!existingPath || !WineStylePath(existingPath, from)) return ERROR_PATH_NOT_FOUND;
  if (!InLetterCase(from, [&](const std::string& p) { return stat(p.c_str(), &st) == 0; }))
    return errno == ENOENT ? ERROR_SUCCESS : LastError();
  return fchmod(DescriptorOf(newFile), st.st_mode & 07777) == 0 ? ERROR_SUCCESS : LastError();
}

int RemoveOnInterruption(LPCWSTR path) {
  std::string native;
  // The file is one that createNew made, under its name as written.
  if (!path || !WineStylePath(path, native) || native.empty()) return -1;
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

InterruptionsDeferred::InterruptionsDeferred() {
  InstallRemoveAndStop();
  g_deferring.fetch_add(1);
}

InterruptionsDeferred::~InterruptionsDeferred() {
  if (g_deferring.fetch_sub(1) != 1) return;
  if (const int signal = g_deferredSignal.exchange(0)) RemoveArmedAndStop(signal);
}

LvPathKind KindOfPath(LPCWSTR path, unsigned long long* pSize, LvFileIdentity* pIdentity) {
  std::string native;
  struct stat st;
  if (!path || !WineStylePath(path, native) || native.empty() ||
      !InLetterCase(native, [&](const std::string& p) { return stat(p.c_str(), &st) == 0; }))
    return LvPathKind::missing;
  if (S_ISDIR(st.st_mode)) return LvPathKind::folder;
  if (!S_ISREG(st.st_mode)) return LvPathKind::other;
  if (pSize) *pSize = static_cast<unsigned long long>(st.st_size);
  if (pIdentity) *pIdentity = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  return LvPathKind::file;
}

Error FolderNames(LPCWSTR folder, std::vector<CString>& rNames) {
  std::string native;
  if (!folder || !WineStylePath(folder, native)) return ERROR_PATH_NOT_FOUND;
  DIR* dir = nullptr;
  if (!InLetterCase(native.empty() ? "." : native,
                    [&](const std::string& p) { return (dir = opendir(p.c_str())) != nullptr; }))
    return errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastError();
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") rNames.push_back(StringFromUtf8(name));
  }
  closedir(dir);
  return ERROR_SUCCESS;
}

Error RandomBytes(void* buffer, UINT count) {
  for (UINT filled = 0; filled < count;) {
    const ssize_t n = getrandom(static_cast<BYTE*>(buffer) + filled, count - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    filled += static_cast<UINT>(n);
  }
  return ERROR_SUCCESS;
}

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
