// CFile over the system's files and CMemFile over memory.
#include "afx/file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#endif

#ifndef _WIN32
namespace {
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
}  // namespace
#endif

BOOL LvMapWindowsPath(LPCWSTR lpszPath, std::string& rNativePath) {
  CString path(lpszPath);
  if (path.GetLength() >= 2 && path[1] == ':') {
    if (LvToUpper(path[0]) != 'Z') return FALSE;
    path = path.Mid(2);
  }
  path.Replace('\\', '/');
  rNativePath = Utf8FromString(path);
#ifndef _WIN32
  rNativePath = ResolveLetterCase(rNativePath);
#endif
  return TRUE;
}

CFile::CFile() = default;

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) {
  CFileException* e = new CFileException();
  if (!Open(lpszFileName, nOpenFlags, e)) throw e;
  e->Delete();
}

CFile::~CFile() {
  if (m_hFile) Abort();
}

#ifdef _WIN32

namespace {
int CauseFromError(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME: case ERROR_INVALID_DRIVE: return CFileException::badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_INVALID_HANDLE: return CFileException::invalidFile;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
    case ERROR_HANDLE_EOF: return CFileException::endOfFile;
    default: return CFileException::genericException;
  }
}
}  // namespace

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile) Close();
  m_strFileName = lpszFileName;
  DWORD access = (nOpenFlags & 3) == modeWrite ? GENERIC_WRITE : ((nOpenFlags & 3) == modeReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ);
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  switch (nOpenFlags & 0x70) {
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    default: break;
  }
  DWORD disposition = (nOpenFlags & modeCreate) ? ((nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS) : OPEN_EXISTING;
  HANDLE h = CreateFileW(lpszFileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (pError) {
      DWORD err = GetLastError();
      pError->m_cause = CauseFromError(err);
      pError->m_lOsError = static_cast<LONG>(err);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_hFile = h;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  DWORD read = 0;
  if (nCount && !ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
    AfxThrowFileException(CauseFromError(GetLastError()), static_cast<LONG>(GetLastError()), m_strFileName);
  return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  DWORD written = 0;
  if (nCount && !WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
    AfxThrowFileException(CauseFromError(GetLastError()), static_cast<LONG>(GetLastError()), m_strFileName);
  if (written != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush() {
  if (m_hFile && !FlushFileBuffers(m_hFile))
    AfxThrowFileException(CauseFromError(GetLastError()), static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Close() {
  if (m_hFile) {
    BOOL ok = CloseHandle(m_hFile);
    m_hFile = nullptr;
    if (!ok) AfxThrowFileException(CauseFromError(GetLastError()), static_cast<LONG>(GetLastError()), m_strFileName);
  }
}

void CFile::Abort() {
  if (m_hFile) CloseHandle(m_hFile);
  m_hFile = nullptr;
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!m_hFile || !GetFileSizeEx(m_hFile, &size)) return 0;
  return static_cast<ULONGLONG>(size.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER zero, pos;
  zero.QuadPart = 0;
  if (!m_hFile || !SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT)) return 0;
  return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  LARGE_INTEGER off, pos;
  off.QuadPart = lOff;
  if (!SetFilePointerEx(m_hFile, off, &pos, nFrom)) AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(GetLastError()), m_strFileName);
  return static_cast<ULONGLONG>(pos.QuadPart);
}

#else  // native build: stdio over the mapped path

namespace {
int CauseFromErrno(int err) {
  switch (err) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case EISDIR: return CFileException::badPath;
    case EMFILE: case ENFILE: return CFileException::tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: return CFileException::accessDenied;
    case ENOSPC: return CFileException::diskFull;
    case EBADF: return CFileException::invalidFile;
    default: return CFileException::genericException;
  }
}
FILE* F(void* h) { return static_cast<FILE*>(h); }
}  // namespace

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile) Close();
  m_strFileName = lpszFileName;
  std::string path;
  auto fail = [&](int cause, LONG osError) {
    if (pError) { pError->m_cause = cause; pError->m_lOsError = osError; pError->m_strFileName = lpszFileName; }
    return FALSE;
  };
  if (!LvMapWindowsPath(lpszFileName, path)) return fail(CFileException::badPath, ENOENT);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(CFileException::accessDenied, EISDIR);
  bool write = (nOpenFlags & 3) != modeRead;
  const char* mode = "rb";
  if (nOpenFlags & modeCreate) {
    if (nOpenFlags & modeNoTruncate) {
      FILE* probe = fopen(path.c_str(), "ab");
      if (probe) fclose(probe);
      mode = "r+b";
    } else {
      mode = (nOpenFlags & 3) == modeReadWrite ? "w+b" : "wb";
    }
  } else if (write) {
    mode = "r+b";
  }
  FILE* f = fopen(path.c_str(), mode);
  if (!f) return fail(CauseFromErrno(errno), errno);
  m_hFile = f;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  size_t n = fread(lpBuf, 1, nCount, F(m_hFile));
  if (n < nCount && ferror(F(m_hFile))) AfxThrowFileException(CauseFromErrno(errno), errno, m_strFileName);
  return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount && fwrite(lpBuf, 1, nCount, F(m_hFile)) != nCount) AfxThrowFileException(CauseFromErrno(errno), errno, m_strFileName);
}

void CFile::Flush() {
  if (m_hFile && fflush(F(m_hFile)) != 0) AfxThrowFileException(CauseFromErrno(errno), errno, m_strFileName);
}

void CFile::Close() {
  if (m_hFile) {
    int r = fclose(F(m_hFile));
    m_hFile = nullptr;
    if (r != 0) AfxThrowFileException(CauseFromErrno(errno), errno, m_strFileName);
  }
}

void CFile::Abort() {
  if (m_hFile) fclose(F(m_hFile));
  m_hFile = nullptr;
}

ULONGLONG CFile::GetLength() const {
  if (!m_hFile) return 0;
  struct stat st;
  if (fstat(fileno(F(m_hFile)), &st) != 0) return 0;
  fflush(F(m_hFile));
  if (fstat(fileno(F(m_hFile)), &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const {
  if (!m_hFile) return 0;
  long long pos = ftello(F(m_hFile));
  return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  int whence = nFrom == begin ? SEEK_SET : (nFrom == current ? SEEK_CUR : SEEK_END);
  if (fseeko(F(m_hFile), lOff, whence) != 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
  return GetPosition();
}

#endif

CMemFile::CMemFile(UINT) {}

CMemFile::CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT) : m_data(lpBuffer, lpBuffer + nBufferSize) {}

CMemFile::~CMemFile() = default;

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  size_t left = m_nPosition < m_data.size() ? m_data.size() - m_nPosition : 0;
  size_t n = nCount < left ? nCount : left;
  if (n) std::memcpy(lpBuf, m_data.data() + m_nPosition, n);
  m_nPosition += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (!nCount) return;
  if (m_nPosition + nCount > m_data.size()) m_data.resize(m_nPosition + nCount);
  std::memcpy(m_data.data() + m_nPosition, lpBuf, nCount);
  m_nPosition += nCount;
}

void CMemFile::Close() {
  m_data.clear();
  m_nPosition = 0;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = nFrom == begin ? 0 : (nFrom == current ? static_cast<LONGLONG>(m_nPosition) : static_cast<LONGLONG>(m_data.size()));
  if (base + lOff < 0) AfxThrowFileException(CFileException::badSeek);
  m_nPosition = static_cast<size_t>(base + lOff);
  return m_nPosition;
}
