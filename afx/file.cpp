// CFile over the layer's seam to the system (platform_io.h), and CMemFile over memory.
#include "afx/file.h"

#include <cstring>

#include "afx/platform_io.h"

namespace {

// The cause of a CFileException for a Win32 error code.
int CauseFromError(DWORD err) {
  // Several system codes fold into one cause, so callers store the raw code beside it.
  switch (err) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME: case ERROR_INVALID_DRIVE:
    case ERROR_FILENAME_EXCED_RANGE: case ERROR_DIRECTORY: return CFileException::badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_INVALID_HANDLE: return CFileException::invalidFile;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
    case ERROR_HANDLE_EOF: return CFileException::endOfFile;
    case ERROR_NEGATIVE_SEEK: return CFileException::badSeek;
    default: return CFileException::genericException;
  }
}

// For modeCreate | modeWrite | shareExclusive, 0x1011, the low bits give 1, so write only;
// modeCreate without modeNoTruncate gives createAlways; and 0x10 gives shareNone. Without
// modeCreate, modeNoTruncate has no effect.
lvplatform::OpenMode ModeFromFlags(UINT nOpenFlags) {
  lvplatform::OpenMode mode;
  const UINT access = nOpenFlags & 3;
  mode.read = access != CFile::modeWrite;
  mode.write = access != CFile::modeRead;
  mode.disposition = !(nOpenFlags & CFile::modeCreate) ? lvplatform::OpenMode::openExisting
                     : (nOpenFlags & CFile::modeNoTruncate) ? lvplatform::OpenMode::openAlways
                                                            : lvplatform::OpenMode::createAlways;
  // The sharing bits form one number, not separate flags: shareDenyRead is 0x30, which contains
  // both 0x10 and 0x20. The flags name what is denied, the modes what is still allowed.
  switch (nOpenFlags & 0x70) {
    case CFile::shareExclusive: mode.share = lvplatform::OpenMode::shareNone; break;
    case CFile::shareDenyWrite: mode.share = lvplatform::OpenMode::shareRead; break;
    case CFile::shareDenyRead: mode.share = lvplatform::OpenMode::shareWrite; break;
    default: mode.share = lvplatform::OpenMode::shareAll; break;
  }
  return mode;
}

}  // namespace

CFile::CFile() = default;

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) {
  // Allocated on the heap because it is thrown by pointer: the catcher takes it over, and a
  // successful open deletes it here.
  CFileException* e = new CFileException();
  if (!Open(lpszFileName, nOpenFlags, e)) throw e;
  e->Delete();
}

CFile::~CFile() {
  // Abort rather than Close, since Close can throw and a destructor must not.
  if (m_hFile) Abort();
}

void CFile::ThrowIfFailed(DWORD error) const {
  if (error != ERROR_SUCCESS) AfxThrowFileException(CauseFromError(error), static_cast<LONG>(error), m_strFileName);
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // Closing the previous file can throw, even when the caller passed pError.
  if (m_hFile) Close();
  m_strFileName = lpszFileName;
  DWORD error = lvplatform::OpenFile(lpszFileName, ModeFromFlags(nOpenFlags), m_hFile);
  if (error != ERROR_SUCCESS) {
    if (pError) {
      pError->m_cause = CauseFromError(error);
      pError->m_lOsError = static_cast<LONG>(error);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  UINT read = 0;
  ThrowIfFailed(lvplatform::ReadFile(m_hFile, lpBuf, nCount, read));
  return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) { ThrowIfFailed(lvplatform::WriteFile(m_hFile, lpBuf, nCount)); }

void CFile::Flush() {
  if (m_hFile) ThrowIfFailed(lvplatform::FlushFile(m_hFile));
}

void CFile::Close() {
  if (m_hFile) {
    void* file = m_hFile;
    // Cleared before the system call, so that if closing fails and throws, the destructor does not
    // close the same handle again.
    m_hFile = nullptr;
    ThrowIfFailed(lvplatform::CloseFile(file));
  }
}

// Ignores a failed close and accepts a file already closed, so error handling can call it at any
// point.
void CFile::Abort() {
  if (m_hFile) lvplatform::CloseFile(m_hFile);
  m_hFile = nullptr;
}

ULONGLONG CFile::GetLength() const {
  unsigned long long length = 0;
  // A closed file and a failed query also give 0, so 0 does not prove the file empty.
  if (!m_hFile || lvplatform::FileLength(m_hFile, length) != ERROR_SUCCESS) return 0;
  return length;
}

ULONGLONG CFile::GetPosition() const {
  unsigned long long position = 0;
  // Moving by 0 from the current place reports the position without changing it.
  if (!m_hFile || lvplatform::SeekFile(m_hFile, 0, current, position) != ERROR_SUCCESS) return 0;
  return position;
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  unsigned long long position = 0;
  DWORD error = lvplatform::SeekFile(m_hFile, lOff, nFrom, position);
  // Any failure here is reported as badSeek, bypassing CauseFromError; the system's own code still
  // travels with it.
  if (error != ERROR_SUCCESS) AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(error), m_strFileName);
  return position;
}

CMemFile::CMemFile(UINT) {}

CMemFile::CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT) : m_data(lpBuffer, lpBuffer + nBufferSize) {}

CMemFile::~CMemFile() = default;

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // A position past the end leaves nothing to read instead of wrapping below zero. With 10 bytes
  // and the position at 8, a read of 5 copies 2, and the next returns 0.
  size_t left = m_nPosition < m_data.size() ? m_data.size() - m_nPosition : 0;
  size_t n = nCount < left ? nCount : left;
  if (n) std::memcpy(lpBuf, m_data.data() + m_nPosition, n);
  m_nPosition += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (!nCount) return;
  // Overwrites in place and grows only when needed. With 4 bytes and the position at 6, writing 2
  // makes the size 8, and bytes 4 and 5 become zero.
  if (m_nPosition + nCount > m_data.size()) m_data.resize(m_nPosition + nCount);
  std::memcpy(m_data.data() + m_nPosition, lpBuf, nCount);
  m_nPosition += nCount;
}

// Discards the contents, so Data() must be read before closing.
void CMemFile::Close() {
  m_data.clear();
  m_nPosition = 0;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  // Any origin other than begin or current counts from the end: with 10 bytes, -4 from end gives
  // 6. A target past the end is accepted without growing the data; one before the start throws and
  // leaves the position unchanged.
  LONGLONG base = nFrom == begin ? 0 : (nFrom == current ? static_cast<LONGLONG>(m_nPosition) : static_cast<LONGLONG>(m_data.size()));
  if (base + lOff < 0) AfxThrowFileException(CFileException::badSeek);
  m_nPosition = static_cast<size_t>(base + lOff);
  return m_nPosition;
}
