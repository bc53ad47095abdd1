// CThemeHelper: the few visual-style functions the colour picker draws its arrow with, bound at
// run time from UxTheme.dll (which not every supported system has), with a cache of the one
// theme handle it has open. Windows build only.
#pragma once

#include "afx/platform.h"

#include <uxtheme.h>

class CThemeHelper {
 public:
  // Binds the library and its four functions; never fails, missing parts stay null.
  CThemeHelper();
  // Closes the open theme, then releases the library if this helper loaded it.
  ~CThemeHelper();
  CThemeHelper(const CThemeHelper&) = delete;
  CThemeHelper& operator=(const CThemeHelper&) = delete;

  // The theme for the window and class list ("COMBOBOX", or several separated by semicolons; a
  // null or empty list means the window's own class name). The open handle is reused when it
  // was opened for the same live window and the same class list; otherwise it is closed and a
  // new one opened. Null when the library lacks the function or no theme matches.
  HTHEME OpenThemeData(HWND hwnd, LPCWSTR pszClassList);
  // Closes the open handle: the system's result, 0 when nothing was open or the handle was not
  // passed on (no function, or its window is gone), 1 when the system function faulted.
  HRESULT CloseThemeData();
  // Draws a part of the open theme; the system's result, 1 when the function is missing.
  HRESULT DrawThemeBackground(HDC hdc, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect);
  // Whether the application is drawn with visual styles; FALSE without the library or function.
  BOOL IsAppThemed();

 protected:
  // Binds the named library instead (the tests bind stand-ins and missing ones).
  explicit CThemeHelper(LPCWSTR lpszLibrary);

  typedef HTHEME(WINAPI* PFNOPENTHEMEDATA)(HWND, LPCWSTR);
  typedef HRESULT(WINAPI* PFNCLOSETHEMEDATA)(HTHEME);
  typedef HRESULT(WINAPI* PFNDRAWTHEMEBACKGROUND)(HTHEME, HDC, int, int, const RECT*, const RECT*);
  typedef BOOL(WINAPI* PFNISAPPTHEMED)();

  // Together: set after a successful open, cleared by a close; null and empty otherwise.
  HTHEME m_hTheme;
  HMODULE m_hUxTheme;
  BOOL m_bFreeLibrary;
  WCHAR m_szClassList[260];
  HWND m_hThemeWnd;
  PFNOPENTHEMEDATA m_pfnOpenThemeData;
  PFNCLOSETHEMEDATA m_pfnCloseThemeData;
  PFNDRAWTHEMEBACKGROUND m_pfnDrawThemeBackground;
  PFNISAPPTHEMED m_pfnIsAppThemed;

 private:
  void Bind(LPCWSTR lpszLibrary);
};
