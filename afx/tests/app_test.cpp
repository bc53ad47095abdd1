// The application object: its profile values, read back as written.
#include <gtest/gtest.h>

#include "afx/afx.h"

// Writes a string and a number through one application object and reads them back by section and
// entry; an entry that was not written gives the caller's default instead.
TEST(CWinAppTest, ProfileValuesRoundTrip) {
  CWinApp app(_T("Lumivane Layer Test"));
  EXPECT_EQ(&app, AfxGetApp());
  app.SetRegistryKey(_T("Lumivane Tests"));
  EXPECT_EQ(CString(_T("Lumivane Layer Test")), CString(app.m_pszProfileName));
  EXPECT_TRUE(app.WriteProfileString(_T("Settings"), _T("LastExpanded"), _T("Products \x00C9")));
  EXPECT_EQ(CString(_T("Products \x00C9")), app.GetProfileString(_T("Settings"), _T("LastExpanded")));
  EXPECT_EQ(CString(_T("none")), app.GetProfileString(_T("Settings"), _T("Missing"), _T("none")));
  EXPECT_TRUE(app.WriteProfileInt(_T("Settings"), _T("Count"), -3));
  // The getter returns UINT, so -3 comes back as the same bits, 4294967293.
  EXPECT_EQ(static_cast<UINT>(-3), app.GetProfileInt(_T("Settings"), _T("Count"), 0));
  EXPECT_EQ(7u, app.GetProfileInt(_T("Settings"), _T("Other"), 7));
}
