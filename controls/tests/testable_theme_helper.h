// Gives the tests the visual-style helper's fields and its constructor for another library.
#pragma once

#include "afx/afxstring.h"
#include "controls/theme_helper.h"

// Makes the helper's inherited handles, flags and function pointers public, so that tests can
// inspect its cache and put their own functions in place of the system's.
struct TestableThemeHelper : CThemeHelper {
  TestableThemeHelper() = default;
  explicit TestableThemeHelper(LPCWSTR library) : CThemeHelper(library) {}
  using CThemeHelper::m_bFreeLibrary;
  using CThemeHelper::m_hTheme;
  using CThemeHelper::m_hThemeWnd;
  using CThemeHelper::m_hUxTheme;
  using CThemeHelper::m_pfnCloseThemeData;
  using CThemeHelper::m_pfnDrawThemeBackground;
  using CThemeHelper::m_pfnIsAppThemed;
  using CThemeHelper::m_pfnOpenThemeData;
  using CThemeHelper::m_szClassList;
  using CThemeHelper::PFNCLOSETHEMEDATA;
  using CThemeHelper::PFNOPENTHEMEDATA;

  // Returns the buffer as a CString, so that comparisons go by content and not by address.
  CString ClassList() const { return CString(m_szClassList); }
};
