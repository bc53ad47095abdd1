// Ids of the test dialogs' templates and controls (afx/windows/tests/dialog_test.rc).
#pragma once

#define IDD_FIELDS 100
#define IDD_NO_INIT_DATA 101
#define IDD_MISSING 199
#define IDD_PAGE_FIRST 200
#define IDD_PAGE_SECOND 201

#define IDC_NUMBER 1001
#define IDC_NAME 1002
#define IDC_ORIENTATION 1003
#define IDC_TARGET 1004
#define IDC_FLAG 1005
#define IDC_PAGE_NUMBER 2001
#define IDC_PAGE_TEXT 2002
