// The standard controls' operations, one message each, and the owner-draw messages passed back
// to the controls' virtual operations.
#include "afx/windows/controls.h"

namespace {
// The cast sign-extends, so -1 reaches the control as all ones, which the list messages read as
// "none", "from the top" or "at the end". A detour through UINT would lose that in a 64-bit build.
inline WPARAM W(int n) { return static_cast<WPARAM>(n); }
inline LPARAM L(LPCWSTR s) { return reinterpret_cast<LPARAM>(s); }
}  // namespace

// --- CStatic ---

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}
// The icon shown before comes back, null when there was none; destroying it is left to the caller.
HICON CStatic::SetIcon(HICON hIcon) {
  return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

// --- CButton ---

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}
int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
// Sets the mark only: the parent gets no BN_CLICKED, and the other radio buttons of a group keep
// theirs.
void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, W(nCheck)); }
UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, W(bHighlight)); }
// The low byte holds the BS_ type, the higher bits the window's general styles: 0x50010003 gives
// 3, BS_AUTOCHECKBOX.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
HICON CButton::SetIcon(HICON hIcon) {
  return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
// The control plays a mouse press and release, so the parent's BN_CLICKED handler has run by the
// time this returns.
void CButton::Click() { SendMessage(BM_CLICK); }
// --- CEdit ---

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}
// 0 and -1 select the whole text; a start of -1 removes the selection. EM_SETSEL does not scroll
// by itself, hence the second message that brings the caret into view.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  SendMessage(EM_SETSEL, W(nStartChar), nEndChar);
  if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}
// The control fills two full 32-bit positions, so this form also serves texts whose positions pass
// 65535.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD start = 0, end = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}
// Both positions share one DWORD: a selection from 3 to 7 gives 0x00070003. Once a position passes
// 65535 the control answers -1, and the two-argument form is needed.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
// With nothing selected the text is inserted at the caret.
void CEdit::ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo) { SendMessage(EM_REPLACESEL, W(bCanUndo), L(lpszNewText)); }
void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, W(nChars)); }
// The limit binds what the user types or pastes; text already there or set by the program may be
// longer.
void CEdit::SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, W(bReadOnly))); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, W(bModified)); }
int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
// Deletes the selected text only, without touching the clipboard; it does not empty the control.
void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }

// --- CComboBox ---

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
// -1 clears the selection, and the control then answers CB_ERR although nothing failed. The parent
// gets no CBN_SELCHANGE for a selection made here.
int CComboBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, W(nSelect))); }
// Under CBS_SORT the entry lands at its sorted place, so later calls must use the index returned
// here.
int CComboBox::AddString(LPCWSTR lpszString) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, L(lpszString))); }
// An index of -1 appends. The list is not sorted by this, even under CBS_SORT.
int CComboBox::InsertString(int nIndex, LPCWSTR lpszString) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, W(nIndex), L(lpszString)));
}
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
// The caller's buffer must hold GetLBTextLen characters plus the NUL, since the message carries no
// buffer size.
int CComboBox::GetLBText(int nIndex, LPWSTR lpszText) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXT, W(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
  // The length excludes the NUL and is CB_ERR (-1) for a bad index. For "Blue" it is 4: five
  // characters are requested, the read returns 4, and the string is released at length 4.
  int n = GetLBTextLen(nIndex);
  if (n < 0) {
    rString.Empty();
    return;
  }
  LPWSTR buf = rString.GetBuffer(n + 1);
  int got = GetLBText(nIndex, buf);
  // A failed read counts as length 0, so CB_ERR is not handed on as a length.
  rString.ReleaseBuffer(got < 0 ? 0 : got);
}
int CComboBox::GetLBTextLen(int nIndex) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, W(nIndex))); }
// The search wraps: after the last entry it goes on from the top, up to and including nStartAfter.
int CComboBox::FindString(int nStartAfter, LPCWSTR lpszString) const {
  return static_cast<int>(SendMessage(CB_FINDSTRING, W(nStartAfter), L(lpszString)));
}
int CComboBox::FindStringExact(int nIndexStart, LPCWSTR lpszFind) const {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, W(nIndexStart), L(lpszFind)));
}
int CComboBox::SelectString(int nStartAfter, LPCWSTR lpszString) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, W(nStartAfter), L(lpszString)));
}
// A bad index gives CB_ERR, all ones here, which looks the same as a stored value of -1.
DWORD_PTR CComboBox::GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, W(nIndex))); }
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, W(nIndex), static_cast<LPARAM>(dwItemData)));
}
// A bad index therefore yields a pointer of all ones, not null. The pointer is merely stored as a
// number: the list does not own what it points to.
void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CComboBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
// Index -1 asks for the height of the selection field instead of a list entry.
int CComboBox::GetItemHeight(int nIndex) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, W(nIndex))); }
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, W(nIndex), static_cast<LPARAM>(cyItemHeight)));
}
int CComboBox::GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, W(bShowIt)); }
// The rectangle is in screen coordinates.
void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
  SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}
int CComboBox::GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
int CComboBox::SetDroppedWidth(UINT nWidth) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
BOOL CComboBox::LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, W(nMaxChars))); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
// Both positions travel in one LPARAM, 16 bits each. A start of -1 removes the selection; an end
// of -1 selects through to the last character.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}
// 0 calls any two items equal, so a sorted owner-drawn list without strings gets a real order only
// from an override.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
// The place for a derived class to free what it attached to an item.
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// The base class goes first, so a reflected handler that takes the message keeps CompareItem and
// DeleteItem from being called. For WM_COMPAREITEM pResult must point to a result.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
  if (message == WM_COMPAREITEM) {
    *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
    // TRUE ends the handling here: the order stored in *pResult is the answer the control sorts
    // by.
    return TRUE;
  }
  // A notification the parent may want too: it goes on.
  if (message == WM_DELETEITEM) DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
  return FALSE;
}
