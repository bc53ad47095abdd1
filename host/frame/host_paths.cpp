// Paths of the stand-in host: the user's form, the Windows form, and file:// addresses.
#include "host/frame/host_paths.h"

#include <cstring>
#include <vector>

#include "host/frame/host_output.h"

#ifndef _WIN32
#include <climits>
#include <unistd.h>
#endif

CString HostPath(const CString& userPath) {
  CString path = userPath;
  bool isWindowsForm = path.GetLength() >= 2 && path[1] == ':';
  if (!isWindowsForm && path.GetLength() > 0 && path[0] == '/') path = CString(_T("Z:")) + path;
  path.Replace('/', '\\');
  return path;
}

#ifdef _WIN32

namespace {

// Whether path lies on Wine's drive of this system's files (Z:).
bool OnSystemDrive(const CString& path) {
  return path.GetLength() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':';
}

}  // namespace

CString FullPath(const CString& windowsPath) {
  WCHAR buf[32768];
  DWORD n = GetFullPathNameW(windowsPath, 32768, buf, nullptr);
  CString path = n > 0 && n < 32768 ? CString(buf, static_cast<int>(n)) : windowsPath;
  // A folder of this system is named without a closing separator, as the native build names it.
  if (OnSystemDrive(path))
    while (path.GetLength() > 3 && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  return path;
}

std::string DisplayPath(const CString& windowsPath) {
  CString path = FullPath(windowsPath);
  if (OnSystemDrive(path)) {
    path = path.Mid(2);
    path.Replace('\\', '/');
  }
  return U8(path);
}

#else

namespace {

// The full path of this system that a Windows path names, tidied as the user would write it;
// false when it names none.
bool FullSystemPath(const CString& windowsPath, std::string& rPath) {
  std::string native;
  if (!LvMapWindowsPath(windowsPath, native)) return false;
  if (!native.empty() && native[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) native = std::string(cwd) + "/" + native;
  }
  // Tidy "a/./b" and "a/b/../c" the way the user would write the path.
  std::vector<std::string> steps;
  size_t start = 1;
  while (start <= native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    std::string step = native.substr(start, end - start);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  rPath.clear();
  for (const std::string& s : steps) rPath += "/" + s;
  if (rPath.empty()) rPath = "/";
  return true;
}

}  // namespace

CString FullPath(const CString& windowsPath) {
  std::string full;
  return FullSystemPath(windowsPath, full) ? HostPath(StringFromUtf8(full)) : windowsPath;
}

std::string DisplayPath(const CString& windowsPath) {
  std::string full;
  return FullSystemPath(windowsPath, full) ? full : U8(windowsPath);
}

#endif

std::string HostFile::Name() const { return m_given.IsEmpty() ? DisplayPath(m_path) : U8(m_given); }

std::string FileAddress(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c && std::strchr("-._~/", c));
    if (plain) address += static_cast<char>(c);
    else address += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return address;
}
