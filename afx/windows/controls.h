// Wrappers of the standard controls: CStatic, CButton, CEdit, CComboBox.
//
// Each operation is one message to the control (named in a comment where the name does not say
// it). A wrapper usually takes over a dialog's control (DDX_Control, SubclassDlgItem); Create
// makes a new one. Owner-drawn buttons and combo boxes draw themselves: the parent passes
// WM_DRAWITEM and WM_MEASUREITEM back to the control's object, whose CWnd::DrawItem and
// MeasureItem a derived class overrides; a combo box also gets WM_COMPAREITEM and
// WM_DELETEITEM as CompareItem and DeleteItem (unless its message map takes the reflected
// message first).
#pragma once

#include "afx/windows/wnd.h"

class LVAFX_API CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  BOOL Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
  HICON SetIcon(HICON hIcon);        // STM_SETICON
  HICON GetIcon() const;             // STM_GETICON
  HBITMAP SetBitmap(HBITMAP hBitmap);  // STM_SETIMAGE
};

class LVAFX_API CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCheck() const;                                // BM_GETCHECK
  void SetCheck(int nCheck);                           // BM_SETCHECK
  UINT GetState() const;                               // BM_GETSTATE
  void SetState(BOOL bHighlight);                      // BM_SETSTATE
  UINT GetButtonStyle() const;                         // the button's own style bits (low byte of the window style)
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);  // BM_SETSTYLE
  HICON SetIcon(HICON hIcon);                          // BM_SETIMAGE
  HBITMAP SetBitmap(HBITMAP hBitmap);                  // BM_SETIMAGE
  void Click();                                        // BM_CLICK
  // An owner-drawn button (BS_OWNERDRAW) draws itself in CWnd::DrawItem.
};

class LVAFX_API CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);  // EM_SETSEL (and EM_SCROLLCARET)
  void GetSel(int& nStartChar, int& nEndChar) const;                  // EM_GETSEL
  DWORD GetSel() const;                                               // EM_GETSEL: start low, end high
  void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);        // EM_REPLACESEL
  void LimitText(int nChars = 0);                                     // EM_LIMITTEXT
  void SetLimitText(UINT nMax);                                       // EM_SETLIMITTEXT
  UINT GetLimitText() const;                                          // EM_GETLIMITTEXT
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);                            // EM_SETREADONLY
  BOOL GetModify() const;                                             // EM_GETMODIFY
  void SetModify(BOOL bModified = TRUE);                              // EM_SETMODIFY
  int GetLineCount() const;                                           // EM_GETLINECOUNT
  BOOL Undo();                                                        // EM_UNDO
  void Clear();                                                       // WM_CLEAR
  void Copy();                                                        // WM_COPY
  void Cut();                                                         // WM_CUT
  void Paste();                                                       // WM_PASTE
};

class LVAFX_API CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // --- the list ---
  int GetCount() const;                                         // CB_GETCOUNT
  int GetCurSel() const;                                        // CB_GETCURSEL
  int SetCurSel(int nSelect);                                   // CB_SETCURSEL
  int AddString(LPCWSTR lpszString);                            // CB_ADDSTRING
  int InsertString(int nIndex, LPCWSTR lpszString);             // CB_INSERTSTRING
  int DeleteString(UINT nIndex);                                // CB_DELETESTRING: the entries left
  void ResetContent();                                          // CB_RESETCONTENT
  int GetLBText(int nIndex, LPWSTR lpszText) const;             // CB_GETLBTEXT
  void GetLBText(int nIndex, CString& rString) const;           // CB_GETLBTEXTLEN, CB_GETLBTEXT
  int GetLBTextLen(int nIndex) const;                           // CB_GETLBTEXTLEN
  // The first entry after nStartAfter (-1: from the top) that begins with the text, without
  // regard to case; CB_ERR when none does.
  int FindString(int nStartAfter, LPCWSTR lpszString) const;    // CB_FINDSTRING
  // The same for an entry equal to the text, without regard to case.
  int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const; // CB_FINDSTRINGEXACT
  // Selects what FindString finds; its index, or CB_ERR (the selection is then unchanged).
  int SelectString(int nStartAfter, LPCWSTR lpszString);        // CB_SELECTSTRING
  DWORD_PTR GetItemData(int nIndex) const;                      // CB_GETITEMDATA
  int SetItemData(int nIndex, DWORD_PTR dwItemData);            // CB_SETITEMDATA
  void* GetItemDataPtr(int nIndex) const;                       // CB_GETITEMDATA
  int SetItemDataPtr(int nIndex, void* pData);                  // CB_SETITEMDATA
  int GetItemHeight(int nIndex) const;                          // CB_GETITEMHEIGHT
  int SetItemHeight(int nIndex, UINT cyItemHeight);             // CB_SETITEMHEIGHT
  int GetTopIndex() const;                                      // CB_GETTOPINDEX

  // --- the drop-down and the edit ---
  BOOL GetDroppedState() const;                                 // CB_GETDROPPEDSTATE
  void ShowDropDown(BOOL bShowIt = TRUE);                       // CB_SHOWDROPDOWN
  void GetDroppedControlRect(LPRECT lprect) const;              // CB_GETDROPPEDCONTROLRECT
  int GetDroppedWidth() const;                                  // CB_GETDROPPEDWIDTH
  int SetDroppedWidth(UINT nWidth);                             // CB_SETDROPPEDWIDTH
  BOOL LimitText(int nMaxChars);                                // CB_LIMITTEXT
  DWORD GetEditSel() const;                                     // CB_GETEDITSEL: start low, end high
  BOOL SetEditSel(int nStartChar, int nEndChar);                // CB_SETEDITSEL

  // --- owner drawing (CBS_OWNERDRAWFIXED / CBS_OWNERDRAWVARIABLE) ---
  // DrawItem and MeasureItem are CWnd's. For a sorted owner-drawn list without strings: the
  // order of two items, -1, 0 or 1 (0 here).
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  // An item is going (WM_DELETEITEM); nothing here. The parent is told as well.
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
