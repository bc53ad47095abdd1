// CArchive: the class library's binary archive over a CFile, byte for byte its format.
#pragma once

#include <vector>

#include "afx/file.h"

class LVAFX_API CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  CFile* GetFile() const { return m_pFile; }

  // Reads exactly nMax bytes or throws endOfFile.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  void Flush();
  void Close();
  void Abort();

  DWORD ReadCount();
  void WriteCount(DWORD dwCount);

  // Throws endOfFile at once when the rest of the archive holds fewer than nBytes bytes, so that a
  // damaged count or length is refused before anything is allocated for it.
  void RequireAvailable(unsigned long long nBytes);

  CArchive& operator<<(BYTE by);
  CArchive& operator<<(WORD w);
  CArchive& operator<<(short n) { return *this << static_cast<WORD>(n); }
  CArchive& operator<<(int i);
  CArchive& operator<<(unsigned int u);
  CArchive& operator<<(const CString& s);
  CArchive& operator>>(BYTE& by);
  CArchive& operator>>(WORD& w);
  CArchive& operator>>(short& n) { WORD w; *this >> w; n = static_cast<short>(w); return *this; }
  CArchive& operator>>(int& i);
  CArchive& operator>>(unsigned int& u);
  CArchive& operator>>(CString& s);
#ifdef _WIN32
  CArchive& operator<<(long l) { return *this << static_cast<int>(l); }
  CArchive& operator<<(unsigned long u) { return *this << static_cast<unsigned int>(u); }
  CArchive& operator>>(long& l) { int i; *this >> i; l = i; return *this; }
  CArchive& operator>>(unsigned long& u) { unsigned int v; *this >> v; u = v; return *this; }
#endif

 private:
  void FlushBuffer();
  UINT ReadStringLength(bool& rUnicode);

  CFile* m_pFile;
  UINT m_nMode;
  std::vector<BYTE> m_writeBuffer;
};
