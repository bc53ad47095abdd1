// Whole-file and folder operations over the system's files.
#include "afx/file_ops.h"

#include <atomic>
#include <string>

#include "afx/native_win32.h"

#ifndef _WIN32
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A name beside path that no other writer of this process or another one picks.
CString TemporaryName(const CString& path) {
  static std::atomic<unsigned> counter{0};
#ifdef _WIN32
  unsigned long process = GetCurrentProcessId();
#else
  unsigned long process = static_cast<unsigned long>(getpid());
#endif
  return path + StringFromUtf8(".~" + std::to_string(process) + "-" + std::to_string(++counter) + ".tmp");
}

#ifdef _WIN32
void MoveInPlace(const CString& from, const CString& to) {
  if (!MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING))
    AfxThrowFileException(CFileException::accessDenied, static_cast<LONG>(GetLastError()), to);
}
void RemoveFile(const CString& path) { DeleteFileW(path); }
#else
void MoveInPlace(const CString& from, const CString& to) {
  std::string source, target;
  if (!LvMapWindowsPath(from, source) || !LvMapWindowsPath(to, target))
    AfxThrowFileException(CFileException::badPath, ENOENT, to);
  if (std::rename(source.c_str(), target.c_str()) != 0) AfxThrowFileException(CFileException::accessDenied, errno, to);
}
void RemoveFile(const CString& path) {
  std::string native;
  if (LvMapWindowsPath(path, native)) std::remove(native.c_str());
}
#endif

}  // namespace

LvPathKind AfxGetPathKind(LPCWSTR lpszPath) {
  if (!lpszPath || !*lpszPath) return LvPathKind::missing;
#ifdef _WIN32
  DWORD attributes = GetFileAttributesW(lpszPath);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return LvPathKind::folder;
  // Devices ("nul", "con.txt") answer too: only an open handle tells a disk file from them.
  HANDLE h = CreateFileW(lpszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return attributes == INVALID_FILE_ATTRIBUTES ? LvPathKind::missing : LvPathKind::other;
  DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_DISK ? LvPathKind::file : LvPathKind::other;
#else
  std::string native;
  struct stat st;
  if (!LvMapWindowsPath(lpszPath, native) || native.empty() || stat(native.c_str(), &st) != 0) return LvPathKind::missing;
  if (S_ISDIR(st.st_mode)) return LvPathKind::folder;
  return S_ISREG(st.st_mode) ? LvPathKind::file : LvPathKind::other;
#endif
}

CString AfxParentFolder(LPCWSTR lpszPath) {
  CString path(lpszPath);
  int slash = path.ReverseFind('\\');
  if (slash < 0) return path.GetLength() >= 2 && path[1] == ':' ? path.Left(2) : CString();
  // "C:\name" and "\name" lie in a root, which keeps its backslash.
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.Left(slash + 1);
  return path.Left(slash);
}

int AfxCreateFolderPath(LPCWSTR lpszPath) {
  CString path(lpszPath);
  for (int i = 1; i < path.GetLength(); ++i)
    if (path[i] == '\\') CreateDirectoryW(path.Left(i), nullptr);
  return CreateDirectoryW(path, nullptr) ? 1 : 0;
}

void AfxReplaceFile(LPCWSTR lpszPath, const std::function<void(CFile&)>& write) {
  const CString path(lpszPath);
  const CString temporary = TemporaryName(path);
  CFile file;
  CFileException* error = new CFileException();
  if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, error)) {
    error->m_strFileName = path;
    throw error;
  }
  error->Delete();
  try {
    write(file);
    file.Flush();
    file.Close();
    MoveInPlace(temporary, path);
  } catch (...) {
    file.Abort();
    RemoveFile(temporary);
    throw;
  }
}

void AfxReplaceFile(LPCWSTR lpszPath, const void* lpBuf, size_t nCount) {
  AfxReplaceFile(lpszPath, [&](CFile& file) {
    const BYTE* bytes = static_cast<const BYTE*>(lpBuf);
    // CFile counts in UINT: a larger text goes in pieces.
    const size_t kPiece = 1u << 30;
    for (size_t done = 0; done < nCount; done += kPiece)
      file.Write(bytes + done, static_cast<UINT>(nCount - done < kPiece ? nCount - done : kPiece));
  });
}
