// Whole-file and folder operations, over the layer's seam to the system (platform_io.h).
#include "afx/file_ops.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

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

// How many names a new file draws before it gives up. Sixteen random hexadecimal digits are never
// drawn twice by chance: a name found taken again and again is someone's doing.
const int kNameDraws = 100;

// The test's source of the names' unpredictable part, or null for the system's random source.
std::atomic<unsigned long long (*)()> g_nameSource{nullptr};

lvplatform::Error UnpredictableNumber(unsigned long long& rNumber) {
  if (unsigned long long (*source)() = g_nameSource.load()) {
    rNumber = source();
    return ERROR_SUCCESS;
  }
  return lvplatform::RandomBytes(&rNumber, sizeof rNumber);
}

// The name of the new file beside path: ".NAME.~R.tmp", with as much of NAME as keeps it within
// the longest name. The dot hides it from listings and from the preview server while it is
// written, and should the writer be stopped before it can remove it (killed, or the machine going
// down); R, which nobody can foresee, keeps anyone from planting a file or a link at the name
// before it is made.
CString TemporaryName(const CString& path, unsigned long long unpredictable) {
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  const int nameStart = slash >= 0 ? slash + 1 : (path.GetLength() >= 2 && path[1] == ':' ? 2 : 0);
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", unpredictable);
  const std::string suffix = std::string(".~") + digits + ".tmp";
  const CString name = Utf8Start(path.Mid(nameStart), kLongestName - 1 - static_cast<int>(suffix.size()));
  return path.Left(nameStart) + _T(".") + name + StringFromUtf8(suffix);
}

// CFile with its handle of the system in reach, for the seam's operations on open files.
class CSystemFile : public CFile {
 public:
  CSystemFile() = default;
  CSystemFile(LPCWSTR lpszFileName, UINT nOpenFlags) : CFile(lpszFileName, nOpenFlags) {}
  lvplatform::FileHandle Handle() const { return m_hFile; }
  // Throws the CFileException for a failed operation on this file.
  void Check(lvplatform::Error error) const { ThrowIfFailed(error); }

  // Makes the new file beside path that a replacement is written into, where nothing has its name
  // (a link planted there is not followed), drawing another name while one is taken. A failure
  // is reported for userPath, the file being replaced.
  void CreateBeside(const CString& path, LPCWSTR userPath) {
    const lvplatform::OpenMode kNewFile = {false, true, lvplatform::OpenMode::createNew,
                                           lvplatform::OpenMode::shareAll};
    for (int draw = 1;; ++draw) {
      unsigned long long unpredictable = 0;
      lvplatform::Error error = UnpredictableNumber(unpredictable);
      if (error == ERROR_SUCCESS) {
        m_strFileName = TemporaryName(path, unpredictable);
        error = lvplatform::OpenFile(m_strFileName, kNewFile, m_hFile);
      }
      if (error == ERROR_SUCCESS) return;
      const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
      if (!taken || draw == kNameDraws) {
        m_strFileName = userPath;
        ThrowIfFailed(error);
      }
    }
  }
};

// Makes file's new file beside path (CSystemFile::CreateBeside); while this lives, that file is
// removed should the process be stopped, from the moment it exists on.
class RemovedOnInterruption {
 public:
  RemovedOnInterruption(CSystemFile& file, const CString& path, LPCWSTR userPath)
      : m_token(Create(file, path, userPath)) {}
  ~RemovedOnInterruption() { lvplatform::ForgetOnInterruption(m_token); }
  RemovedOnInterruption(const RemovedOnInterruption&) = delete;
  RemovedOnInterruption& operator=(const RemovedOnInterruption&) = delete;

 private:
  static int Create(CSystemFile& file, const CString& path, LPCWSTR userPath) {
    // Taken on once the file is ours (a name taken on before it was made could be another's
    // file), and a stop in between waits until it is.
    const lvplatform::InterruptionsDeferred deferred;
    file.CreateBeside(path, userPath);
    return lvplatform::RemoveOnInterruption(file.GetFilePath());
  }

  int m_token;
};

// Throws the CFileException for a failed step of the replacement, named after the file replaced.
void ThrowIfFailed(lvplatform::Error error, const CString& name) {
  if (error != ERROR_SUCCESS)
    AfxThrowFileException(error == ERROR_PATH_NOT_FOUND ? CFileException::badPath : CFileException::accessDenied,
                          static_cast<LONG>(error), name);
}

// Writes a file whole: fill() writes the new file beside the file that lpszPath names (its links
// followed), which then takes that file's place in one step. Nothing is written when that file is
// one that keeps() (a copy's source). On any failure the new file is removed and the old one stays.
void ReplaceThrough(LPCWSTR lpszPath, const std::function<bool(const LvFileIdentity&)>& keeps,
                    const std::function<void(CSystemFile&)>& fill) {
  bool exists = false;
  const CString path = lvplatform::FinalPath(lpszPath, exists);
  LvFileIdentity there;
  if (keeps && exists && AfxGetFileIdentity(path, there) && keeps(there)) return;
  CSystemFile file;
  const RemovedOnInterruption removedIfStopped(file, path, lpszPath);
  const CString temporary = file.GetFilePath();
  try {
    fill(file);
    if (exists) file.Check(lvplatform::CopyPermissions(path, file.Handle()));
    file.Flush();
    file.Close();
    ThrowIfFailed(lvplatform::MoveReplacing(temporary, path), lpszPath);
  } catch (...) {
    file.Abort();
    lvplatform::RemoveFile(temporary);
    throw;
  }
}

}  // namespace

LvPathKind AfxGetPathKind(LPCWSTR lpszPath, ULONGLONG* pSize, LvFileIdentity* pIdentity) {
  if (!lpszPath || !*lpszPath) return LvPathKind::missing;
  return lvplatform::KindOfPath(lpszPath, pSize, pIdentity);
}

BOOL AfxGetFolderNames(LPCWSTR lpszFolder, std::vector<CString>& rNames) {
  rNames.clear();
  return lpszFolder && lvplatform::FolderNames(lpszFolder, rNames) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL AfxGetFileIdentity(LPCWSTR lpszPath, LvFileIdentity& rIdentity) {
  return AfxGetPathKind(lpszPath, nullptr, &rIdentity) == LvPathKind::file ? TRUE : FALSE;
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
  ReplaceThrough(lpszPath, nullptr, [&](CSystemFile& file) { write(file); });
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

void AfxCopyFile(LPCWSTR lpszFrom, LPCWSTR lpszTo, const std::function<bool(const LvFileIdentity&)>& keeps) {
  // Only a file on a disk: reading a pipe or a device would wait or never end.
  if (AfxGetPathKind(lpszFrom) != LvPathKind::file)
    AfxThrowFileException(CFileException::fileNotFound, static_cast<LONG>(ERROR_FILE_NOT_FOUND), lpszFrom);
  CSystemFile from(lpszFrom, CFile::modeRead | CFile::typeBinary);
  // Asked only when a file is at lpszTo: a new copy needs no identities.
  const auto kept = [&](const LvFileIdentity& there) {
    LvFileIdentity source;
    return (AfxGetFileIdentity(lpszFrom, source) && there == source) || (keeps && keeps(there));
  };
  ReplaceThrough(lpszTo, kept, [&](CSystemFile& to) {
    to.Check(lvplatform::CopyContents(from.Handle(), to.Handle()));
    // The copy is the same picture as its source: caches and tools that keep folders alike tell
    // by the time of last change.
    to.Check(lvplatform::CopyTimes(from.Handle(), to.Handle()));
    // Closed before the copy takes the target's place: the system may refuse to move a file over
    // one that is open.
    from.Close();
  });
}

void AfxSetTemporaryNameSource(unsigned long long (*source)()) { g_nameSource.store(source); }
