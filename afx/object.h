// CObject, the root of the layer's classes, with its run-time class records, and the layer's
// exceptions, thrown by pointer and released by the catcher with Delete().
#pragma once

#include "afx/afxstring.h"

class CArchive;
class CObject;

// What a class says about itself at run time: its name, size, base and, for classes declared
// creatable, a function that makes a new object of it. One constant record per class, made by
// the IMPLEMENT_ macros below; records point to their base's through a function, so a record in
// one module can name a base whose record lives in another (a DLL's data has no address at
// compile time).
struct LVAFX_API CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                           // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();          // null: not creatable
  const CRuntimeClass* (*m_pfnGetBaseClass)();  // null for CObject

  // A new object of this class (delete it as a CObject); null when the class is not creatable.
  CObject* CreateObject() const;
  // TRUE when this class is pBaseClass or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  const CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
};

class LVAFX_API CObject {
 public:
  CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
  // The record of the object's most derived class that declares one.
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();
  virtual void Serialize(CArchive& ar);

  BOOL IsKindOf(const CRuntimeClass* pClass) const;

  static const CRuntimeClass classCObject;
};

// In a class:       DECLARE_DYNAMIC(CMyWnd)    or DECLARE_DYNCREATE(CMyWnd) (needs a default constructor)
// In its source:    IMPLEMENT_DYNAMIC(CMyWnd, CWnd)    or IMPLEMENT_DYNCREATE(CMyWnd, CWnd)
// Then:             RUNTIME_CLASS(CMyWnd), p->IsKindOf(RUNTIME_CLASS(CWnd)), RUNTIME_CLASS(CMyWnd)->CreateObject()
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                              \
 public:                                                         \
  static const CRuntimeClass class##class_name;                  \
  const CRuntimeClass* GetRuntimeClass() const override;         \
  static const CRuntimeClass* _GetBaseClass();

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define LV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                            \
  const CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }              \
  const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                       wSchema, pfnNew, &class_name::_GetBaseClass};       \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  LV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)          \
  CObject* class_name::CreateObject() { return new class_name; } \
  LV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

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

// Stops an operation the user has already been told about (a refused dialog field): the catcher
// shows nothing more.
class LVAFX_API CUserException : public CException {
 public:
  CUserException() = default;
  ~CUserException() override;
};

[[noreturn]] LVAFX_API void AfxThrowUserException();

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
