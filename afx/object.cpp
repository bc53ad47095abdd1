// CObject and the exception classes.
#include "afx/object.h"

// Supplies run-time type tests, creation by class record, and exceptions that carry a cause and
// turn it into text. Each class record leads to its base's record, and CObject's null base
// function ends that walk. The AfxThrow functions throw objects made with new, which the catcher
// releases through Delete. GetErrorMessage fills a caller's buffer from the virtual
// GetMessageText, so a derived exception only has to override the latter.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CObject::~CObject() = default;
// Stores and loads nothing, so a class that does not override it has an empty record.
void CObject::Serialize(CArchive&) {}
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// Compares the addresses of records, not class names. The walk starts at this class, so a class
// derives from itself; a null pBaseClass gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* p = this; p; p = p->GetBaseClass())
    if (p == pBaseClass) return TRUE;
  return FALSE;
}

CException::~CException() = default;

// The exception may be gone after this call, so the catcher must not touch it again.
void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  // The help context is set to 0 even when the call then returns FALSE for want of a buffer.
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  CString text = GetMessageText();
  UINT n = static_cast<UINT>(text.GetLength());
  // Leaves room for the null: with nMaxError 5, "access was denied" becomes "acce". The zero check
  // above keeps the subtraction from wrapping.
  if (n > nMaxError - 1) n = nMaxError - 1;
  for (UINT i = 0; i < n; ++i) lpszError[i] = text[static_cast<int>(i)];
  lpszError[n] = 0;
  return TRUE;
}

CString CException::GetMessageText() const { return _T("an unknown error occurred"); }

CArchiveException::CArchiveException(int cause, LPCWSTR lpszArchiveName) : m_cause(cause), m_strFileName(lpszArchiveName) {}
CArchiveException::~CArchiveException() = default;

CString CArchiveException::GetMessageText() const {
  // Indexed by m_cause, so the texts must stay in the order of the enum in the header: badIndex is
  // 5 and picks the invalid count or index text. A new last cause also needs the range check below
  // changed.
  static const char16_t* const kCauses[] = {
      u"no error", u"the archive is damaged", u"the archive cannot be written", u"the record ends before it is complete",
      u"the archive cannot be read", u"the record holds an invalid count or index", u"the record holds an unknown class",
      u"the record has an unsupported schema"};
  const char16_t* text = (m_cause >= 0 && m_cause <= badSchema) ? kCauses[m_cause] : u"an unknown archive error occurred";
  CString result;
  // Copied one unit at a time because the table's char16_t need not be the same type as WCHAR.
  for (const char16_t* p = text; *p; ++p) result += static_cast<WCHAR>(*p);
  return result;
}

CFileException::CFileException(int cause, LONG lOsError, LPCWSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}
CFileException::~CFileException() = default;

CString CFileException::GetMessageText() const {
  // Follows the order of CFileException's own enum, in which endOfFile is 14, not 3 as in
  // CArchiveException. The system's error number in m_lOsError does not appear in the text.
  static const char16_t* const kCauses[] = {
      u"no error", u"a file error occurred", u"the file was not found", u"the path is invalid", u"too many files are open",
      u"access was denied", u"the file handle is invalid", u"the current folder cannot be removed", u"the folder is full",
      u"the position is invalid", u"a hardware error occurred", u"the file is in use", u"the file is locked",
      u"the disk is full", u"the file ended early"};
  const char16_t* text = (m_cause >= 0 && m_cause <= endOfFile) ? kCauses[m_cause] : u"an unknown file error occurred";
  CString result;
  for (const char16_t* p = text; *p; ++p) result += static_cast<WCHAR>(*p);
  return result;
}

CUserException::~CUserException() = default;
void AfxThrowUserException() { throw new CUserException; }

CMemoryException::~CMemoryException() = default;
CString CMemoryException::GetMessageText() const { return _T("not enough memory"); }

void AfxThrowMemoryException() { throw new CMemoryException(); }

void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName) { throw new CArchiveException(cause, lpszArchiveName); }

void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
