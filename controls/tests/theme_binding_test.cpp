// How the visual-style helper binds its library: the four functions by name, and the library
// released only when the helper loaded it. A program of its own, run without a display: with
// one, Wine's window layer loads UxTheme.dll at start and keeps it loaded.
#include <gtest/gtest.h>

#include "controls/tests/testable_theme_helper.h"

namespace {

const WCHAR kStandIn[] = L"lv_theme_standin.dll";

TEST(ThemeHelperBinding, LoadsTheSystemLibraryWhenNothingHasYet) {
  ASSERT_EQ(nullptr, ::GetModuleHandleW(L"UxTheme.dll")) << "this test needs a process without UxTheme.dll";
  TestableThemeHelper helper;
  EXPECT_TRUE(helper.m_bFreeLibrary);
  ASSERT_NE(nullptr, helper.m_hUxTheme);
  EXPECT_EQ(helper.m_hUxTheme, ::GetModuleHandleW(L"UxTheme.dll"));
  EXPECT_TRUE(helper.m_pfnOpenThemeData && helper.m_pfnCloseThemeData && helper.m_pfnDrawThemeBackground &&
              helper.m_pfnIsAppThemed);
}

TEST(ThemeHelperBinding, FindsTheFourFunctionsByName) {
  TestableThemeHelper helper(kStandIn);
  EXPECT_EQ(2, helper.IsAppThemed());
  HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(reinterpret_cast<HTHEME>(0x5150), helper.OpenThemeData(window, L"COMBOBOX"));
  RECT r = {0, 0, 1, 1};
  EXPECT_EQ(0x77, helper.DrawThemeBackground(nullptr, 1, 1, &r, &r));
  EXPECT_EQ(0x66, helper.CloseThemeData());
  ::DestroyWindow(window);
}

TEST(ThemeHelperBinding, ReleasesTheLibraryOnlyWhenItLoadedItItself) {
  ASSERT_EQ(nullptr, ::GetModuleHandleW(kStandIn));
  {
    TestableThemeHelper loads(kStandIn);
    EXPECT_TRUE(loads.m_bFreeLibrary);
    EXPECT_NE(nullptr, ::GetModuleHandleW(kStandIn));
  }
  EXPECT_EQ(nullptr, ::GetModuleHandleW(kStandIn)) << "released with the helper that loaded it";

  HMODULE ours = ::LoadLibraryW(kStandIn);
  ASSERT_NE(nullptr, ours);
  {
    TestableThemeHelper finds(kStandIn);
    EXPECT_FALSE(finds.m_bFreeLibrary);
    EXPECT_EQ(ours, finds.m_hUxTheme);
  }
  EXPECT_EQ(ours, ::GetModuleHandleW(kStandIn)) << "left loaded for whoever loaded it";
  ::FreeLibrary(ours);
  EXPECT_EQ(nullptr, ::GetModuleHandleW(kStandIn)) << "and the helper took no reference of its own";
}

}  // namespace
