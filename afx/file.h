// CFile (a file of the system, opened by a Windows path) and CMemFile (a file in memory).
#pragma once

#include <vector>

#include "afx/object.h"

typedef unsigned long long ULONGLONG;
typedef long long LONGLONG;

class LVAFX_API CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
    shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020, shareDenyRead = 0x0030, shareDenyNone = 0x0040,
    modeNoInherit = 0x0080, modeCreate = 0x1000, modeNoTruncate = 0x2000, typeText = 0x4000, typeBinary = 0x8000
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  // Opens at once; throws a CFileException* when the file cannot be opened.
  CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
  ~CFile() override;

  virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
  virtual UINT Read(void* lpBuf, UINT nCount);
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual void Flush();
  virtual void Close();
  virtual void Abort();
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  const CString& GetFilePath() const { return m_strFileName; }
  bool IsOpen() const { return m_hFile != nullptr; }

 protected:
  // Throws the CFileException for a Win32 error code of the system, when it is not 0.
  void ThrowIfFailed(DWORD error) const;

  void* m_hFile = nullptr;  // the system's handle of the open file (afx/platform_io.h)
  CString m_strFileName;
};

class LVAFX_API CMemFile : public CFile {
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  // Reads (and writes within) a copy of the given bytes.
  CMemFile(const BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  ~CMemFile() override;

  BOOL Open(LPCWSTR, UINT, CFileException* = nullptr) override { return FALSE; }
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }
  ULONGLONG GetLength() const override { return m_data.size(); }
  ULONGLONG GetPosition() const override { return m_nPosition; }
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;

  const std::vector<BYTE>& Data() const { return m_data; }

 private:
  std::vector<BYTE> m_data;
  size_t m_nPosition = 0;
};

// The mapping of a Windows path to a path of this system, as Wine maps it (afx/platform_io.h):
// "Z:\a\b" is "/a/b", backslashes are separators, a relative path stays relative, and in the
// native build a name that exists in another letter case is found under that name. FALSE for
// any other drive letter.
LVAFX_API BOOL LvMapWindowsPath(LPCWSTR lpszPath, std::string& rNativePath);
