// The rule by which Wine maps Windows paths onto the system's: the part of it that is the same on
// every system, and the layer's public face of the whole rule.
#include "afx/file.h"
#include "afx/platform_io.h"

bool lvplatform::WineStylePath(LPCWSTR windowsPath, std::string& rPath) {
  CString path(windowsPath);
  if (path.GetLength() >= 2 && path[1] == ':') {
    if (LvToUpper(path[0]) != 'Z') return false;
    path = path.Mid(2);
  }
  path.Replace('\\', '/');
  rPath = Utf8FromString(path);
  return true;
}

BOOL LvMapWindowsPath(LPCWSTR lpszPath, std::string& rNativePath) {
  return lvplatform::SystemPath(lpszPath, rNativePath) ? TRUE : FALSE;
}
