// Whole-file and folder operations, over the layer's seam to the system (platform_io.h).
#include "afx/file_ops.h"

#include <atomic>
#include <string>

#include "afx/platform_io.h"

namespace {

// A name beside path that no other writer of this process or another one picks.
CString TemporaryName(const CString& path) {
  static std::atomic<unsigned> counter{0};
  return path + StringFromUtf8(".~" + std::to_string(lvplatform::ProcessId()) + "-" + std::to_string(++counter) + ".tmp");
}

void MoveInPlace(const CString& from, const CString& to) {
  const lvplatform::Error error = lvplatform::MoveReplacing(from, to);
  if (error != ERROR_SUCCESS)
    AfxThrowFileException(error == ERROR_PATH_NOT_FOUND ? CFileException::badPath : CFileException::accessDenied,
                          static_cast<LONG>(error), to);
}

}  // namespace

LvPathKind AfxGetPathKind(LPCWSTR lpszPath) {
  if (!lpszPath || !*lpszPath) return LvPathKind::missing;
  return lvplatform::KindOfPath(lpszPath);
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
    lvplatform::RemoveFile(temporary);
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
