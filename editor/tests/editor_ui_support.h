// What the editor's window tests share: the module loaded into the resource chain (its dialog
// templates and icons), a host application object whose profile and registry key the dialogs
// use, a small site, and the page picker's tree read back. Windows build.
#pragma once

#include <ostream>

#include "afx/afx.h"
#include "afx/module.h"
#include "sitetree/site_structure.h"

#include <commctrl.h>

// Registers a gtest environment that loads Lumivane.uzex from beside the test program (its
// DllMain adds it to the resource chain) and creates the application object. Call once, before
// RUN_ALL_TESTS, or rely on the static registration in editor_ui_support.cpp.
CWinApp& TestApp();

// The registry key below HKEY_CURRENT_USER where the application object keeps its profile.
CString TestProfileKey();

// Test messages show CString values as text.
void PrintTo(const CString& value, std::ostream* os);

// A site with folders, pages of the same name in two folders, tag names in any case and an
// element of another kind (with a page inside) that the picker leaves out:
//   Products/ (index, Archive/ (old)), Home, Contact, Blog/ (index, first)
extern const wchar_t kTestSite[];

// --- the page picker's tree, read from the test's driver thread ---
// The item's label rectangle on the screen (TVM_GETITEMRECT with the text only).
RECT TreeItemScreenRect(HWND tree, HTREEITEM item);
CString TreeItemText(HWND tree, HTREEITEM item);
// The first item, in pre-order, whose text is text; null when none.
HTREEITEM FindTreeItem(HWND tree, LPCWSTR text);
