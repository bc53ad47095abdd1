// The common dialogs: the open/save dialog with its name list, and the colour dialog.
#include "afx/windows/common_dialogs.h"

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
  m_ofn.nMaxFile = MAX_PATH;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = MAX_PATH;
  m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
  if (lpszDefExt) m_ofn.lpstrDefExt = m_strDefExt;
  if (lpszFileName) ::lstrcpynW(m_ofn.lpstrFile, lpszFileName, MAX_PATH);
  if (lpszFilter) {
    // "A|*.a|B|*.b||" becomes "A\0*.a\0B\0*.b\0\0".
    for (LPCWSTR p = lpszFilter; *p; ++p) m_filter += *p == L'|' ? L'\0' : *p;
    m_filter += L'\0';
    m_filter += L'\0';
    m_ofn.lpstrFilter = m_filter.c_str();
  }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = AfxGetModalOwner(m_pParentWnd);
  m_dwExtendedError = 0;
  m_bRefusedAsTooLong = false;
  // The watch of the Open command needs the hook; a caller's own hook keeps its place.
  const bool watch = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && !(m_ofn.Flags & OFN_ENABLEHOOK);
  OPENFILENAMEW caller = m_ofn;
  if (watch) {
    m_ofn.Flags |= OFN_ENABLEHOOK;
    m_ofn.lpfnHook = &CFileDialog::WatchHook;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  }
  BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
  if (watch) {
    m_ofn.Flags &= ~OFN_ENABLEHOOK;
    m_ofn.lpfnHook = caller.lpfnHook;
    m_ofn.lCustData = caller.lCustData;
  }
  if (!ok) {
    m_dwExtendedError = m_bRefusedAsTooLong ? FNERR_BUFFERTOOSMALL : ::CommDlgExtendedError();
    return IDCANCEL;
  }
  if (!EndOfNames()) {
    // The names ran past what the buffer announced (Wine, several names): refused as the system
    // refuses a name that does not fit, and nothing of the list is offered.
    m_dwExtendedError = FNERR_BUFFERTOOSMALL;
    if (m_ofn.nMaxFile > 0) m_ofn.lpstrFile[0] = 0;
    return IDCANCEL;
  }
  return IDOK;
}

UINT_PTR CALLBACK CFileDialog::WatchHook(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return 0;
  // The hook's window is a child of the dialog; the Open command goes to the dialog itself,
  // which is bound to this object as any window is, by subclassing.
  CFileDialog* self = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
  HWND hWndDialog = ::GetParent(hWnd);
  if (self && hWndDialog) self->SubclassWindow(hWndDialog);
  return 0;
}

LRESULT CFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK && NamesCannotFit(m_hWnd)) {
    m_bRefusedAsTooLong = true;
    ::PostMessageW(m_hWnd, WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  // Everything else is the system dialog's own, its own procedure's.
  const LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY) Detach();  // the dialog's procedure back, and the object let go
  return result;
}

std::vector<CString> CFileDialog::NamesInNameBox(const CString& text) {
  std::vector<CString> names;
  for (int open = text.Find(L'"'); open >= 0;) {
    int close = text.Find(L'"', open + 1);
    if (close < 0) close = text.GetLength();  // an open quote runs to the end
    names.push_back(text.Mid(open + 1, close - open - 1));
    open = close < text.GetLength() ? text.Find(L'"', close + 1) : -1;
  }
  if (names.empty() && !text.IsEmpty()) names.push_back(text);
  return names;
}

unsigned long long CFileDialog::MultiSelectListLength(const CString& folder, const std::vector<CString>& names) {
  unsigned long long length = static_cast<unsigned long long>(folder.GetLength()) + 1;
  for (const CString& name : names) length += static_cast<unsigned long long>(name.GetLength()) + 1;
  return length + 1;
}

namespace {
// A text the open dialog gives through one of its CDM_ messages (the folder, the name box).
CString DialogText(HWND hWndDialog, UINT message) {
  LRESULT length = ::SendMessageW(hWndDialog, message, 0, 0);  // characters with the NUL
  if (length <= 0) return CString();
  std::vector<WCHAR> text(static_cast<size_t>(length) + 1, 0);
  ::SendMessageW(hWndDialog, message, static_cast<WPARAM>(length), reinterpret_cast<LPARAM>(text.data()));
  return CString(text.data());
}
}  // namespace

bool CFileDialog::NamesCannotFit(HWND hWndDialog) const {
  // One name is given back as a full path, and the system itself refuses one that does not fit.
  const std::vector<CString> names = NamesInNameBox(DialogText(hWndDialog, CDM_GETSPEC));
  if (names.size() < 2) return false;
  return MultiSelectListLength(DialogText(hWndDialog, CDM_GETFOLDERPATH), names) > m_ofn.nMaxFile;
}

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
  return path.Mid(path.ReverseFind(L'\\') + 1);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(L'.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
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

COLORREF* CColorDialog::GetSavedCustomColors() {
  static thread_local COLORREF colors[16] = {
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return colors;
}
