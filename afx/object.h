// CObject, the root of the layer's classes, and the layer's exceptions, thrown by pointer and
// released by the catcher with Delete().
#pragma once

#include "afx/afxstring.h"

class CArchive;

class LVAFX_API CObject {
 public:
  CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
  virtual ~CObject();
  virtual void Serialize(CArchive& ar);
};

class LVAFX_API CException : public CObject {
 public:
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
  ~CException() override;
  // Frees an exception that was thrown with new; a stack object is left alone.
  void Delete();
  virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
  // The message as a string (a helper of this layer).
  virtual CString GetMessageText() const;

 protected:
  BOOL m_bAutoDelete;
};

class LVAFX_API CArchiveException : public CException {
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, LPCWSTR lpszArchiveName = nullptr);
  ~CArchiveException() override;
  CString GetMessageText() const override;

  int m_cause;
  CString m_strFileName;
};

class LVAFX_API CFileException : public CException {
 public:
  enum {
    none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
    removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull, endOfFile
  };
  explicit CFileException(int cause = none, LONG lOsError = -1, LPCWSTR lpszArchiveName = nullptr);
  ~CFileException() override;
  CString GetMessageText() const override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

// Memory ran out: what the layer throws where a size read from outside (a record, a text) asks
// for more than the process can have.
class LVAFX_API CMemoryException : public CException {
 public:
  CMemoryException() = default;
  ~CMemoryException() override;
  CString GetMessageText() const override;
};

[[noreturn]] LVAFX_API void AfxThrowMemoryException();
[[noreturn]] LVAFX_API void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName = nullptr);
[[noreturn]] LVAFX_API void AfxThrowFileException(int cause, LONG lOsError = -1, LPCWSTR lpszFileName = nullptr);
