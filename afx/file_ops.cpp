// Whole-file and folder operations, over the layer's seam to the system (platform_io.h).
#include "afx/file_ops.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "afx/platform_io.h"

namespace {

// The longest name of one file: 255 UTF-16 code units on Windows, 255 bytes on the file systems
// of Linux, where Wine keeps a Windows name in UTF-8. A name of at most 255 bytes of UTF-8 fits
// both.
const int kLongestName = 255;

// The bytes of the UTF-8 form of the code point that starts at text[i]; a surrogate pair is one.
int Utf8Length(const CString& text, int i) {
  const unsigned unit = static_cast<unsigned>(text[i]);
  if (unit < 0x80) return 1;
  if (unit < 0x800) return 2;
  const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.GetLength() &&
                    static_cast<unsigned>(text[i + 1]) >= 0xDC00 && static_cast<unsigned>(text[i + 1]) < 0xE000;
  return pair ? 4 : 3;
}

// The longest start of text whose UTF-8 form holds at most `bytes` bytes, without cutting a
// character in two.
CString Utf8Start(const CString& text, int bytes) {
  int i = 0;
  for (int used = 0; i < text.GetLength();) {
    const int length = Utf8Length(text, i);
    if (used + length > bytes) break;
    used += length;
    i += length == 4 ? 2 : 1;
  }
  return text.Left(i);
}

// A name beside path that no other writer of this process or another one picks:
// ".NAME.~PID-N.tmp", with as much of NAME as keeps it within the longest name. The dot hides it
// from listings and from the preview server while it is written, and should the writer be
// stopped before it can remove it (killed, or the machine going down).
CString TemporaryName(const CString& path) {
  static std::atomic<unsigned> counter{0};
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  const int nameStart = slash >= 0 ? slash + 1 : (path.GetLength() >= 2 && path[1] == ':' ? 2 : 0);
  const std::string suffix = ".~" + std::to_string(lvplatform::ProcessId()) + "-" + std::to_string(++counter) + ".tmp";
  const CString name = Utf8Start(path.Mid(nameStart), kLongestName - 1 - static_cast<int>(suffix.size()));
  return path.Left(nameStart) + _T(".") + name + StringFromUtf8(suffix);
}

// While it lives, the file at its path is removed should the process be stopped.
class RemovedOnInterruption {
 public:
  explicit RemovedOnInterruption(const CString& path) : m_token(lvplatform::RemoveOnInterruption(path)) {}
  ~RemovedOnInterruption() { lvplatform::ForgetOnInterruption(m_token); }
  RemovedOnInterruption(const RemovedOnInterruption&) = delete;
  RemovedOnInterruption& operator=(const RemovedOnInterruption&) = delete;

 private:
  int m_token;
};

// Throws the CFileException for a failed step of the replacement, named after the file replaced.
void ThrowIfFailed(lvplatform::Error error, const CString& name) {
  if (error != ERROR_SUCCESS)
    AfxThrowFileException(error == ERROR_PATH_NOT_FOUND ? CFileException::badPath : CFileException::accessDenied,
                          static_cast<LONG>(error), name);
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
  const CString path = lvplatform::FinalPath(lpszPath);
  const CString temporary = TemporaryName(path);
  const RemovedOnInterruption removedIfStopped(temporary);
  CFile file;
  CFileException* error = new CFileException();
  if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, error)) {
    error->m_strFileName = lpszPath;
    throw error;
  }
  error->Delete();
  try {
    write(file);
    file.Flush();
    file.Close();
    ThrowIfFailed(lvplatform::CopyPermissions(path, temporary), lpszPath);
    ThrowIfFailed(lvplatform::MoveReplacing(temporary, path), lpszPath);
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

void AfxCopyFile(LPCWSTR lpszFrom, LPCWSTR lpszTo) {
  // Only a file on a disk: reading a pipe or a device would wait or never end.
  if (AfxGetPathKind(lpszFrom) != LvPathKind::file)
    AfxThrowFileException(CFileException::fileNotFound, static_cast<LONG>(ERROR_FILE_NOT_FOUND), lpszFrom);
  CFile source(lpszFrom, CFile::modeRead | CFile::typeBinary);
  AfxReplaceFile(lpszTo, [&](CFile& target) {
    std::vector<BYTE> buffer(1u << 16);
    while (const UINT read = source.Read(buffer.data(), static_cast<UINT>(buffer.size()))) target.Write(buffer.data(), read);
    // Closed before the copy takes the target's place: the system may refuse to move a file over
    // one that is open, and the source may be the target itself.
    source.Close();
  });
}
