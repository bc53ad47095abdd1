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

std::string DisplayPath(const CString& windowsPath) {
  CString path = windowsPath;
#ifdef _WIN32
  WCHAR buf[32768];
  DWORD n = GetFullPathNameW(path, 32768, buf, nullptr);
  if (n > 0 && n < 32768) path = CString(buf, static_cast<int>(n));
  if (path.GetLength() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') {
    path = path.Mid(2);
    path.Replace('\\', '/');
    // A folder is written without a closing separator, as the native build writes it.
    while (path.GetLength() > 1 && path[path.GetLength() - 1] == '/') path = path.Left(path.GetLength() - 1);
  }
  return U8(path);
#else
  std::string native;
  if (!LvMapWindowsPath(path, native)) return U8(path);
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
  std::string tidy;
  for (const std::string& s : steps) tidy += "/" + s;
  return tidy.empty() ? "/" : tidy;
#endif
}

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
