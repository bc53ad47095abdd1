// The common dialogs: the open/save dialog with its name list, and the colour dialog.
#include "afx/common_dialogs.h"

// Runs the system's open, save and colour dialogs and turns what the file dialog leaves behind
// into paths. The constructors fill the system's structures, DoModal shows the dialog, and the
// path getters then read the name buffer afresh on each call, keeping no parsed copy. They rest on
// EndOfNames, which finds where the names stop or reports that they do not stop in time. With
// several names the buffer holds a folder followed by bare file names, so full paths are joined
// during the walk.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd) {}
CCommonDialog::~CCommonDialog() = default;

// --- CFileDialog ---

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog != FALSE), m_strDefExt(lpszDefExt),
      m_fileBuffer(MAX_PATH + kMultiSelectSlack, 0) {
  m_ofn = {};
  m_ofn.lStructSize = dwSize ? dwSize : sizeof(m_ofn);
  m_ofn.lpstrFile = m_fileBuffer.data();
  // The system is told of less room than the buffer has: names written past this limit still land
  // in the kMultiSelectSlack units, and DoModal can detect them.
  m_ofn.nMaxFile = MAX_PATH;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = MAX_PATH;
  // OFN_EXPLORER makes a multiple selection come back separated by NULs, the layout that
  // EndOfNames parses.
  m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
  if (lpszDefExt) m_ofn.lpstrDefExt = m_strDefExt;
  if (lpszFileName) ::lstrcpynW(m_ofn.lpstrFile, lpszFileName, MAX_PATH);
  if (lpszFilter) {
    // "A|*.a|B|*.b||" becomes "A\0*.a\0B\0*.b\0\0".
    for (LPCWSTR p = lpszFilter; *p; ++p) m_filter += *p == L'|' ? L'\0' : *p;
    // Two more NULs end the list even when the filter lacks its closing bars. The pointer is taken
    // after the last append, as appending can move the text.
    m_filter += L'\0';
    m_filter += L'\0';
    m_ofn.lpstrFilter = m_filter.c_str();
  }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = AfxGetModalOwner(m_pParentWnd);
  m_dwExtendedError = 0;
  BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
  if (!ok) {
    // A plain cancel leaves 0 here; a failed dialog leaves its error code.
    m_dwExtendedError = ::CommDlgExtendedError();
    return IDCANCEL;
  }
  if (!EndOfNames()) {
    // The names ran past what the buffer announced (Wine, several names): refused as the system
    // refuses a name that does not fit, and nothing of the list is offered.
    m_dwExtendedError = FNERR_BUFFERTOOSMALL;
    // With an empty first name GetStartPosition returns null, so no path is offered.
    if (m_ofn.nMaxFile > 0) m_ofn.lpstrFile[0] = 0;
    return IDCANCEL;
  }
  return IDOK;
}

// Gives the NUL that closes the names, or null when none lies within nMaxFile. For the folder C:\d
// with names a and b, NULs stand at 4, 6, 8 and 9: the first scan stops at 4, a character follows,
// and the second stops at 9, the first NUL preceded by another.
LPCWSTR CFileDialog::EndOfNames() const {
  LPCWSTR p = m_ofn.lpstrFile;
  if (!p) return nullptr;
  LPCWSTR limit = p + m_ofn.nMaxFile;
  // One name ends at its NUL; a folder and names end at a double NUL (only with multi-select).
  LPCWSTR q = p;
  while (q < limit && *q) ++q;
  if (q == limit) return nullptr;
  if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || q + 1 >= limit || q[1] == 0) return q;
  for (++q; q < limit; ++q)
    if (q[0] == 0 && q[-1] == 0) return q;
  return nullptr;
}

bool CFileDialog::HoldsSeveralNames() const {
  LPCWSTR end = EndOfNames();
  if (!end) return false;
  LPCWSTR first = m_ofn.lpstrFile;
  return end > first + ::lstrlenW(first);
}

namespace {
CString JoinPath(const CString& folder, LPCWSTR name) {
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] == L'\\') return folder + name;
  return folder + L"\\" + name;
}
}  // namespace

// A position is an address inside the name buffer, so it must not be kept across another DoModal.
POSITION CFileDialog::GetStartPosition() const {
  if (!EndOfNames() || m_ofn.lpstrFile[0] == 0) return nullptr;
  LPCWSTR first = m_ofn.lpstrFile;
  // Several names: the walk starts at the first name after the folder.
  if (HoldsSeveralNames()) first += ::lstrlenW(first) + 1;
  return reinterpret_cast<POSITION>(const_cast<LPWSTR>(first));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  LPCWSTR name = reinterpret_cast<LPCWSTR>(pos);
  LPCWSTR end = EndOfNames();
  if (!name || !end || name < m_ofn.lpstrFile || name >= end) {
    pos = nullptr;
    return CString();
  }
  if (!HoldsSeveralNames()) {
    pos = nullptr;
    return CString(name);
  }
  // With names at 5 and 7 and the end at 9, the first call leaves 7 and the second reaches 9,
  // which becomes null.
  LPCWSTR next = name + ::lstrlenW(name) + 1;
  pos = next < end && *next ? reinterpret_cast<POSITION>(const_cast<LPWSTR>(next)) : nullptr;
  return JoinPath(CString(m_ofn.lpstrFile), name);
}

CString CFileDialog::GetPathName() const {
  POSITION pos = GetStartPosition();
  return pos ? GetNextPathName(pos) : CString();
}

CString CFileDialog::GetFolderPath() const {
  if (HoldsSeveralNames()) return CString(m_ofn.lpstrFile);
  CString path = GetPathName();
  return path.Left(path.ReverseFind(L'\\') < 0 ? 0 : path.ReverseFind(L'\\'));
}

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  // Without a backslash ReverseFind gives -1, and Mid(0) keeps the whole name.
  return path.Mid(path.ReverseFind(L'\\') + 1);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(L'.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  // The last dot counts: a.tar.gz has the title a.tar and the extension gz.
  int dot = name.ReverseFind(L'.');
  return dot < 0 ? name : name.Left(dot);
}

BOOL CFileDialog::GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

// --- CColorDialog ---

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  m_cc = {};
  m_cc.lStructSize = sizeof(m_cc);
  m_cc.rgbResult = clrInit;
  m_cc.Flags = dwFlags | CC_RGBINIT;
  m_cc.lpCustColors = GetSavedCustomColors();
}

CColorDialog::~CColorDialog() = default;

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = AfxGetModalOwner(m_pParentWnd);
  return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

// One set of sixteen colours per thread, shared by its dialogs, so custom colours last from one
// dialog to the next.
COLORREF* CColorDialog::GetSavedCustomColors() {
  static thread_local COLORREF colors[16] = {
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return colors;
}
