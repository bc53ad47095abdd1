// AfxMessageBox: a message box owned by the active window, captioned with the application's name;
// and the texts of string resources, which message boxes and captions take by id.
#pragma once

#include "afx/afxstring.h"

// The button the user chose (IDOK, IDCANCEL, ...). The caption is the name of the application
// object (AfxGetApp), else the program's file name without its extension.
LVAFX_API int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with a string resource of the modules on the resource chain.
LVAFX_API int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The string resource nID of the modules on the resource chain; empty when there is none.
LVAFX_API CString AfxLoadResourceString(UINT nID);
