// Dialog data exchange: one CDataExchange object carries the direction and the dialog through
// a dialog's DoDataExchange, and typed DDX_ functions move one field each, between the object's
// members and its controls.
//
// Failures. A DDX_ function that refuses what the user typed calls CDataExchange::Fail with the
// message to show: the one place that tells the user, puts the focus back on the control that
// was prepared last (selecting an edit's text) and stops the exchange by throwing
// CUserException, which UpdateData catches and answers with FALSE.
#pragma once

#include "afx/windows/dialog.h"

class LVAFX_API CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to fields (and validate); FALSE: fields to controls
  CWnd* m_pDlgWnd;          // the dialog whose controls are exchanged

  // Names the control the next field is exchanged with, so a failure can return to it; its
  // window, or null when the dialog has no such control.
  HWND PrepareCtrl(int nIDC);
  // The same for a control whose text is selected on failure (an edit, or a combo box's edit).
  HWND PrepareEditCtrl(int nIDC);

  // Refuses the exchange: the focus goes to the prepared control (its text selected for an edit
  // control) and CUserException is thrown. The user must have been told already.
  [[noreturn]] void Fail();
  // Tells the user (AfxMessageBox with MB_ICONEXCLAMATION), then Fail().
  [[noreturn]] void Fail(LPCWSTR lpszMessage);

 private:
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};

// An edit control's text as an integer: loading writes it in decimal; saving accepts optional
// blanks, an optional sign and decimal digits within the range of int, and otherwise shows
// "Please enter an integer." and fails.
LVAFX_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// A control's window text (an edit, a combo box's edit, a static).
LVAFX_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The index of a combo box's selected entry; -1 for none.
LVAFX_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// A combo box's text. Loading selects the first entry that begins with the text, without regard
// to case; when none does (and for an empty text, which is no prefix) it clears the selection
// and sets the edit's text.
LVAFX_API void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// A check box or radio button: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
LVAFX_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Subclasses the dialog's control into rControl, the first time only (in either direction).
LVAFX_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
