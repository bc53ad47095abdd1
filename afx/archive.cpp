// CArchive. Little-endian values; strings as the class library writes them: a Unicode string is
// FF FE FF and then its length (a BYTE below 0xFF, else FF and a WORD below 0xFFFE, else FF FF and a
// DWORD), then its UTF-16LE code units. Loading also takes the 8-bit strings of older archives.
#include "afx/archive.h"

#include <new>

// Moves typed values between memory and a file, in one direction fixed by the mode. Every stored
// value ends in Write, which gathers bytes in a buffer and hands them to the file once 4096 are
// waiting; every loaded value ends in Read, which goes straight to the file, so the file's
// position is the archive's position. Close, or else the destructor, writes out what is still
// buffered and Abort drops it; none of them closes the file.
CArchive::CArchive(CFile* pFile, UINT nMode, int, void*) : m_pFile(pFile), m_nMode(nMode) {}

CArchive::~CArchive() {
  if (m_pFile && IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
    // A write failure is swallowed here, as an exception must not leave a destructor. A caller
    // that has to know about it calls Close first, after which m_pFile is null and nothing is left
    // to do.
    try {
      FlushBuffer();
    } catch (CException* e) {
      e->Delete();
    }
  }
}

void CArchive::FlushBuffer() {
  if (!m_writeBuffer.empty()) {
    std::vector<BYTE> pending;
    // The buffer is emptied before the write: if the file throws, the destructor does not write
    // the same bytes again.
    pending.swap(m_writeBuffer);
    m_pFile->Write(pending.data(), static_cast<UINT>(pending.size()));
  }
}

void CArchive::Flush() {
  if (IsStoring()) {
    FlushBuffer();
    m_pFile->Flush();
  }
}

void CArchive::Close() {
  if (m_pFile && IsStoring()) Flush();
  m_pFile = nullptr;
}

void CArchive::Abort() {
  m_writeBuffer.clear();
  m_pFile = nullptr;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
  UINT n = nMax ? m_pFile->Read(lpBuf, nMax) : 0;
  if (n != nMax) AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
  return n;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
  const BYTE* p = static_cast<const BYTE*>(lpBuf);
  m_writeBuffer.insert(m_writeBuffer.end(), p, p + nMax);
  if (m_writeBuffer.size() >= 4096) FlushBuffer();
}

void CArchive::RequireAvailable(unsigned long long nBytes) {
  ULONGLONG length = m_pFile->GetLength(), position = m_pFile->GetPosition();
  // A position past the end counts as nothing left; the unsigned difference would wrap to a huge
  // number.
  ULONGLONG left = position < length ? length - position : 0;
  if (nBytes > left) AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
}

CArchive& CArchive::operator<<(BYTE by) { Write(&by, 1); return *this; }

CArchive& CArchive::operator<<(WORD w) {
  BYTE b[2] = {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)};
  Write(b, 2);
  return *this;
}

CArchive& CArchive::operator<<(unsigned int u) {
  BYTE b[4] = {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16), static_cast<BYTE>(u >> 24)};
  Write(b, 4);
  return *this;
}

CArchive& CArchive::operator<<(int i) { return *this << static_cast<unsigned int>(i); }

CArchive& CArchive::operator>>(BYTE& by) { Read(&by, 1); return *this; }

CArchive& CArchive::operator>>(WORD& w) {
  BYTE b[2];
  Read(b, 2);
  w = static_cast<WORD>(b[0] | (b[1] << 8));
  return *this;
}

CArchive& CArchive::operator>>(unsigned int& u) {
  BYTE b[4];
  Read(b, 4);
  u = static_cast<unsigned int>(b[0]) | (static_cast<unsigned int>(b[1]) << 8) | (static_cast<unsigned int>(b[2]) << 16) |
      (static_cast<unsigned int>(b[3]) << 24);
  return *this;
}

CArchive& CArchive::operator>>(int& i) {
  unsigned int u;
  *this >> u;
  i = static_cast<int>(u);
  return *this;
}

void CArchive::WriteCount(DWORD dwCount) {
  // 0xFFFF itself takes the long form, as that WORD announces a DWORD: 65534 is written as FE FF,
  // 65535 as FF FF FF FF 00 00.
  if (dwCount < 0xFFFF) {
    *this << static_cast<WORD>(dwCount);
  } else {
    *this << static_cast<WORD>(0xFFFF);
    *this << static_cast<unsigned int>(dwCount);
  }
}

DWORD CArchive::ReadCount() {
  WORD w;
  *this >> w;
  if (w != 0xFFFF) return w;
  unsigned int n;
  *this >> n;
  return n;
}

CArchive& CArchive::operator<<(const CString& s) {
  *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
  // The length counts code units, not bytes: "AB" gives FF FE FF 02 41 00 42 00, and 300 units
  // have the length FF 2C 01.
  UINT n = static_cast<UINT>(s.GetLength());
  if (n < 0xFF) {
    *this << static_cast<BYTE>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << n;
  }
  std::vector<BYTE> bytes;
  bytes.reserve(static_cast<size_t>(n) * 2);
  for (UINT i = 0; i < n; ++i) {
    WCHAR c = s[static_cast<int>(i)];
    bytes.push_back(static_cast<BYTE>(c));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  if (n) Write(bytes.data(), static_cast<UINT>(bytes.size()));
  return *this;
}

// The length prefix of a string. Sets rUnicode when the prefix carries the Unicode marker.
UINT CArchive::ReadStringLength(bool& rUnicode) {
  rUnicode = false;
  // For FF FE FF 02 the first round reads FF and the WORD 0xFFFE, notes the marker and goes round
  // again; the second reads 2 and returns it.
  for (int markers = 0;; ++markers) {
    BYTE b;
    *this >> b;
    if (b < 0xFF) return b;
    WORD w;
    *this >> w;
    if (w == 0xFFFE) {
      // The marker comes once; a second one means the record is damaged.
      if (rUnicode || markers > 0) AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
      rUnicode = true;
      continue;
    }
    if (w < 0xFFFF) return w;
    unsigned int n;
    *this >> n;
    return n;
  }
}

CArchive& CArchive::operator>>(CString& s) {
  bool unicode;
  UINT n = ReadStringLength(unicode);
  // The product is taken in 64 bits, so a large length cannot wrap to a small one and pass.
  RequireAvailable(static_cast<unsigned long long>(n) * (unicode ? 2 : 1));
  try {
    std::vector<BYTE> bytes(static_cast<size_t>(n) * (unicode ? 2 : 1));
    if (!bytes.empty()) Read(bytes.data(), static_cast<UINT>(bytes.size()));
    if (unicode) {
      std::basic_string<WCHAR> text(n, WCHAR(0));
      for (UINT i = 0; i < n; ++i) text[i] = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      // s is assigned only once all of its bytes are in, so a failed load leaves its old text.
      s = CString(std::move(text));
    } else {
      s = StringFromAnsi(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();  // the length came from the record
  }
  return *this;
}
