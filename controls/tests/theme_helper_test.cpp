// CThemeHelper against the system's UxTheme.dll on real windows, with the system calls counted,
// and against a missing library, a library without the functions and a faulting close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/tests/testable_theme_helper.h"
#include "tests/ui/window_test.h"

namespace {

// What the helper asked of the system.
struct SystemCalls {
  std::vector<CString> opened;  // class lists
  std::vector<HTHEME> closed;
} g_calls;
// Spy fills both pointers; the counting functions call through them, so neither may run before it.
TestableThemeHelper::PFNOPENTHEMEDATA g_systemOpen = nullptr;
TestableThemeHelper::PFNCLOSETHEMEDATA g_systemClose = nullptr;

HTHEME WINAPI CountingOpen(HWND hwnd, LPCWSTR list) {
  // The text is copied, since the pointer is only lent for the duration of the call.
  g_calls.opened.push_back(CString(list));
  return g_systemOpen(hwnd, list);
}

HRESULT WINAPI CountingClose(HTHEME theme) {
  g_calls.closed.push_back(theme);
  return g_systemClose(theme);
}

// Being volatile, the pointer is read at run time, so the compiler cannot reason about the address
// it holds.
int* volatile g_nowhere = reinterpret_cast<int*>(0x10);  // an address no page is mapped at

HRESULT WINAPI FaultingClose(HTHEME) {
  *g_nowhere = 1;
  // Not reached, because the write before it faults; it only satisfies the return type.
  return 0;
}

// Routes the helper's two system calls through the counters, still reaching the system.
void Spy(TestableThemeHelper& helper) {
  // The system's pointers must be saved before they are replaced. Call this once per helper: a
  // second call would save the counters themselves, and they would then call themselves without
  // end.
  g_systemOpen = helper.m_pfnOpenThemeData;
  g_systemClose = helper.m_pfnCloseThemeData;
  helper.m_pfnOpenThemeData = &CountingOpen;
  helper.m_pfnCloseThemeData = &CountingClose;
}

// Without WS_VISIBLE the window stays hidden, yet it is a real top-level window that theme data
// can be opened for.
HWND NewWindow(LPCWSTR systemClass = L"BUTTON") {
  return ::CreateWindowExW(0, systemClass, L"", WS_POPUP, 0, 0, 40, 20, nullptr, nullptr, nullptr, nullptr);
}

class ThemeHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is global and outlives each test, so it has to be emptied here.
    g_calls = SystemCalls();
    a = NewWindow();
    b = NewWindow();
    ASSERT_TRUE(a && b);
  }
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp fails; IsWindow then skips a window that was
    // never created.
    if (::IsWindow(a)) ::DestroyWindow(a);
    if (::IsWindow(b)) ::DestroyWindow(b);
  }
  HWND a = nullptr, b = nullptr;
};

TEST_F(ThemeHelperTest, WithoutTheLibraryOrItsFunctionsEveryAnswerIsHarmless) {
  struct Case {
    LPCWSTR library;
    // The two cases fail at different steps. The first library cannot be loaded at all;
    // kernel32.dll is already in the process, so it is found without a load, but it exports none
    // of the four functions.
    bool found;
  } cases[] = {{L"lv-no-such-theme-library.dll", false}, {L"kernel32.dll", true}};
  for (const Case& c : cases) {
    TestableThemeHelper helper(c.library);
    EXPECT_EQ(c.found, helper.m_hUxTheme != nullptr) << c.library;
    EXPECT_EQ(!c.found, helper.m_bFreeLibrary != FALSE) << "set by a load, even a failed one";
    EXPECT_FALSE(helper.m_pfnOpenThemeData || helper.m_pfnCloseThemeData || helper.m_pfnDrawThemeBackground ||
                 helper.m_pfnIsAppThemed);
    EXPECT_EQ(nullptr, helper.OpenThemeData(a, L"COMBOBOX"));
    EXPECT_EQ(0, helper.CloseThemeData());
    RECT r = {0, 0, 10, 10};
    // With nothing to call, drawing answers 1 where closing answers 0.
    EXPECT_EQ(1, helper.DrawThemeBackground(nullptr, 1, 1, &r, &r));
    EXPECT_FALSE(helper.IsAppThemed());
    // A handle without a close function is cleared without being passed anywhere.
    helper.m_hTheme = reinterpret_cast<HTHEME>(0x1234);
    helper.m_hThemeWnd = a;
    EXPECT_EQ(0, helper.CloseThemeData());
    EXPECT_EQ(nullptr, helper.m_hTheme);
    EXPECT_EQ(nullptr, helper.m_hThemeWnd);
  }
}

TEST_F(ThemeHelperTest, AnswersAsTheSystemDoes) {
  // Built before the lookup below because its constructor makes sure UxTheme.dll is loaded, and
  // GetModuleHandleW finds only loaded modules.
  TestableThemeHelper helper;
  typedef BOOL(WINAPI * IsThemed)();
  IsThemed system = reinterpret_cast<IsThemed>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"UxTheme.dll"), "IsAppThemed")));
  ASSERT_NE(nullptr, system);
  EXPECT_EQ(system(), helper.IsAppThemed());
  EXPECT_TRUE(helper.IsAppThemed()) << "the tests' Wine prefix draws with its default visual style";
}

TEST_F(ThemeHelperTest, TheSameWindowAndClassListOpenOnce) {
  TestableThemeHelper helper;
  Spy(helper);
  HTHEME first = helper.OpenThemeData(a, L"COMBOBOX");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, helper.OpenThemeData(a, L"COMBOBOX"));
  EXPECT_EQ(first, helper.OpenThemeData(a, L"ComboBox")) << "class names are compared without case";
  // One entry for three calls: the second and third were answered from the helper's fields.
  EXPECT_EQ(std::vector<CString>{L"COMBOBOX"}, g_calls.opened);
  EXPECT_TRUE(g_calls.closed.empty());
  EXPECT_EQ(first, helper.m_hTheme);
  EXPECT_EQ(a, helper.m_hThemeWnd);
  EXPECT_EQ(CString(L"COMBOBOX"), helper.ClassList());
}

TEST_F(ThemeHelperTest, AnotherWindowOrClassListClosesTheOpenHandleFirst) {
  struct Case {
    bool otherWindow;
    // "COMBO" is a prefix of the open list and "COMBOBOX;BUTTON" begins with it, so a comparison
    // of prefixes would wrongly keep the first handle.
    LPCWSTR list;
  } cases[] = {{true, L"COMBOBOX"}, {false, L"BUTTON"}, {false, L"COMBO"}, {false, L"COMBOBOX;BUTTON"}};
  for (const Case& c : cases) {
    // The previous round's helper closed its handle through the counter when it was destroyed, so
    // the record must be emptied for each case.
    g_calls = SystemCalls();
    TestableThemeHelper helper;
    Spy(helper);
    HTHEME first = helper.OpenThemeData(a, L"COMBOBOX");
    ASSERT_NE(nullptr, first);
    HWND w = c.otherWindow ? b : a;
    HTHEME second = helper.OpenThemeData(w, c.list);
    ASSERT_EQ(std::vector<HTHEME>{first}, g_calls.closed) << "case " << (&c - cases);
    EXPECT_EQ((std::vector<CString>{L"COMBOBOX", c.list}), g_calls.opened);
    EXPECT_EQ(second, helper.m_hTheme);
    // The system may have no theme data for a list. The helper must then hold neither window nor
    // list, or a later call could match an entry without a handle.
    EXPECT_EQ(second ? w : nullptr, helper.m_hThemeWnd);
    EXPECT_EQ(second ? CString(c.list) : CString(), helper.ClassList());
  }
}

TEST_F(ThemeHelperTest, AHandleOfAGoneOrNullWindowIsClearedWithoutTheSystem) {
  struct Case {
    bool destroy;
    bool nullWindow;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    g_calls = SystemCalls();
    TestableThemeHelper helper;
    Spy(helper);
    // Each case needs a window of its own here, as the fixture's are not meant to be destroyed
    // halfway; OpenThemeData itself accepts a null window.
    HWND w = c.nullWindow ? nullptr : NewWindow();
    ASSERT_NE(nullptr, helper.OpenThemeData(w, L"COMBOBOX"));
    if (c.nullWindow) {
      // No window to test for life: the cache never serves it.
      ASSERT_NE(nullptr, helper.OpenThemeData(w, L"COMBOBOX"));
      EXPECT_EQ(2u, g_calls.opened.size());
    }
    if (c.destroy) ::DestroyWindow(w);
    EXPECT_EQ(0, helper.CloseThemeData());
    // Covers the null window's second open too: the first handle was replaced without being passed
    // to the system's close.
    EXPECT_TRUE(g_calls.closed.empty());
    EXPECT_EQ(nullptr, helper.m_hTheme);
    EXPECT_EQ(nullptr, helper.m_hThemeWnd);
    EXPECT_EQ(CString(), helper.ClassList());
  }
}

TEST_F(ThemeHelperTest, ANullOrEmptyClassListMeansTheWindowsOwnClass) {
  HWND edit = NewWindow(L"EDIT");
  WCHAR className[64];
  ::GetClassNameW(edit, className, 64);
  // The cast gives both elements the same type; a bare nullptr next to a string would leave the
  // list's type undeducible.
  for (LPCWSTR list : {static_cast<LPCWSTR>(nullptr), L""}) {
    g_calls = SystemCalls();
    TestableThemeHelper helper;
    Spy(helper);
    helper.OpenThemeData(edit, list);
    // The expected name comes from GetClassNameW because the system may spell it differently from
    // the "EDIT" used to create the window, and this comparison heeds case.
    EXPECT_EQ(std::vector<CString>{className}, g_calls.opened);
  }
  ::DestroyWindow(edit);
}

TEST_F(ThemeHelperTest, AClassListLongerThanTheBufferIsCut) {
  TestableThemeHelper helper;
  Spy(helper);
  // The list has 9 + 300 = 309 characters. Of these, 259 reach the system: the class name with its
  // semicolon and 250 of the X's.
  CString longList = CString(L"COMBOBOX;") + CString(L'X', 300);
  helper.OpenThemeData(a, longList);
  ASSERT_EQ(1u, g_calls.opened.size());
  EXPECT_EQ(longList.Left(259), g_calls.opened[0]);
}

TEST_F(ThemeHelperTest, AFaultInsideTheSystemCloseYieldsOneAndClearsTheHelper) {
  TestableThemeHelper helper;
  ASSERT_NE(nullptr, helper.OpenThemeData(a, L"COMBOBOX"));
  // Both are saved before the fault, since the helper forgets its handle afterwards and the test
  // has to close the real one itself.
  TestableThemeHelper::PFNCLOSETHEMEDATA system = helper.m_pfnCloseThemeData;
  HTHEME open = helper.m_hTheme;
  helper.m_pfnCloseThemeData = &FaultingClose;
  // The answer 1 stands for a fault that was caught; the fields are cleared all the same, so the
  // handle is not tried again.
  EXPECT_EQ(1, helper.CloseThemeData());
  EXPECT_EQ(nullptr, helper.m_hTheme);
  EXPECT_EQ(nullptr, helper.m_hThemeWnd);
  EXPECT_EQ(CString(), helper.ClassList());
  EXPECT_EQ(S_OK, system(open)) << "the real handle is still closable";
  // And again: the first fault left the thread able to catch the next.
  ASSERT_NE(nullptr, helper.OpenThemeData(a, L"COMBOBOX"));
  helper.m_pfnCloseThemeData = system;
  EXPECT_EQ(S_OK, helper.CloseThemeData());
}

TEST_F(ThemeHelperTest, DestructionClosesTheOpenHandle) {
  // Declared outside the block so that the value can be compared once the destructor has run.
  HTHEME open = nullptr;
  {
    TestableThemeHelper helper;
    Spy(helper);
    open = helper.OpenThemeData(a, L"COMBOBOX");
    ASSERT_NE(nullptr, open);
  }
  EXPECT_EQ(std::vector<HTHEME>{open}, g_calls.closed);
}

TEST_F(ThemeHelperTest, DrawsTheComboArrowInsideTheClipRectangle) {
  // A colour the arrow is not expected to use, so that pixels still showing it count as untouched.
  const COLORREF canvasColour = RGB(255, 0, 255);
  TestableThemeHelper helper;
  ASSERT_NE(nullptr, helper.OpenThemeData(a, L"COMBOBOX"));
  std::vector<Pixels> states;
  for (int state : {1, 3}) {  // normal, pressed
    MemoryCanvas canvas(40, 40, canvasColour);
    RECT target = {10, 10, 27, 31};
    // The clip is as wide as the target but ends at 25 instead of 31, so the target's last six
    // rows must keep the canvas colour.
    RECT clip = {10, 10, 27, 25};
    EXPECT_EQ(S_OK, helper.DrawThemeBackground(canvas.Dc(), 1, state, &target, &clip));
    Pixels p = canvas.Read();
    SaveScreenshot(p, state == 1 ? L"combo-arrow-normal" : L"combo-arrow-pressed");
    EXPECT_EQ(0, p.CountOutsideNot(clip, canvasColour)) << "state " << state;
    // The clip holds 17 * 15 = 255 pixels, and the integer half is 127, so at most 126 may still
    // show the canvas.
    EXPECT_LT(p.Count(clip, canvasColour), 17 * 15 / 2) << "state " << state << ": most of it drawn";
    // Kept beyond the loop, because the two states can be compared only after both are drawn.
    states.push_back(p);
  }
  EXPECT_NE(states[0].Raw(), states[1].Raw()) << "pressed looks different from normal";
}

}  // namespace
