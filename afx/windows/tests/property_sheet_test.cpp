// CPropertySheet and CPropertyPage over the system's sheet, driven by real input: leaving a page
// runs its data exchange, OK reaches the pages that were created, Cancel asks and resets, Help
// reaches the page's OnNotify and message map, and PreTranslateMessage works inside the pages.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "afx/windows/controls.h"
#include "afx/windows/data_exchange.h"
#include "afx/windows/property_sheet.h"
#include "afx/windows/tests/dialog_test_ids.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

const UINT kApplyButton = 0x3021;
// Serves both as the sheet's caption and as the text by which the input steps find its window.
LPCWSTR kSheetTitle = L"Sheet Test";

// Filled by the page and edit handlers while a sheet runs; the tests read it after the block
// holding the UserSession has ended.
std::vector<std::string> g_log;
// Atomic because the input steps change it while DoModal is running and the page's OnQueryCancel
// reads it.
std::atomic<bool> g_refuseCancel{false};

// Matches whole entries, which are the page's name, a space and the event, such as "first OnOK".
bool Logged(const std::string& entry) {
  for (const std::string& s : g_log)
    if (s == entry) return true;
  return false;
}

// Records that key messages pass through PreTranslateMessage before dispatch, then lets the base
// class decide. It sees them only once DDX_Control has bound it to a real field.
class CKeyWatchingEdit : public CEdit {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) g_log.push_back("edit keydown");
    return CEdit::PreTranslateMessage(pMsg);
  }
};

// A page that writes down what the sheet made of it.
class CLoggingPage : public CPropertyPage {
 public:
  CLoggingPage(UINT nIDTemplate, const char* name) : CPropertyPage(nIDTemplate), m_name(name) {}

  void OnOK() override { Note("OnOK"); }
  void OnCancel() override { Note("OnCancel"); }
  BOOL OnQueryCancel() override {
    Note("OnQueryCancel");
    // FALSE keeps the sheet open. The call is noted before the answer, so refused attempts appear
    // in the log too.
    return !g_refuseCancel;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    // Noted before the base class gets the notification; the map's own entry then shows that it
    // was also routed onwards.
    if (reinterpret_cast<NMHDR*>(lParam)->code == PSN_HELP) Note("help in OnNotify");
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
  }

 protected:
  void Note(const char* what) { g_log.push_back(m_name + " " + what); }
  void OnHelpEntry(NMHDR*, LRESULT*) { Note("help in the map"); }
  std::string m_name;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingPage, CPropertyPage)
  ON_NOTIFY(PSN_HELP, 0, &CLoggingPage::OnHelpEntry)
END_MESSAGE_MAP()

class CCountPage : public CLoggingPage {
 public:
  CCountPage() : CLoggingPage(IDD_PAGE_FIRST, "first") {}
  // The starting value appears in the field as "4", so typing x at the end gives the invalid "4x".
  int m_nCount = 4;
  CKeyWatchingEdit m_edit;
  const CWnd* m_pSheetSeenAtInit = nullptr;

 protected:
  BOOL OnInitDialog() override {
    // Taken before the base initialisation. FromHandlePermanent finds existing C++ objects and
    // makes no temporary, so this stays null unless the sheet object is already attached to its
    // window.
    m_pSheetSeenAtInit = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    return CLoggingPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    // Binding the field to m_edit is what lets its PreTranslateMessage see the keys. The same
    // function serves both directions: it fills the field at initialisation and reads it when the
    // page is left or OK is pressed.
    DDX_Control(pDX, IDC_PAGE_NUMBER, m_edit);
    DDX_Text(pDX, IDC_PAGE_NUMBER, m_nCount);
  }
};

class CTextPage : public CLoggingPage {
 public:
  CTextPage() : CLoggingPage(IDD_PAGE_SECOND, "second") {}
  CString m_strText = L"hello";

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_TEXT, m_strText); }
};

class COwner : public CWnd {
 public:
  BOOL CreateTop() {
    // A system colour used as a class brush is given as its index plus one.
    return CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), L"owner",
                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500, 400, nullptr, nullptr);
  }
};

// The sheet of the tests: two pages with help, no Apply.
struct TestSheet {
  // The order matters: the sheet's initialiser takes the owner's address, and since members are
  // destroyed in reverse, the sheet goes before the pages and the owner it refers to.
  COwner owner;
  CCountPage first;
  CTextPage second;
  CPropertySheet sheet{kSheetTitle, &owner};

  TestSheet() {
    owner.CreateTop();
    // The Help button needs the flag on the sheet and also on the page being shown, so both pages
    // set it below.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    first.m_psp.dwFlags |= PSP_HASHELP;
    second.m_psp.dwFlags |= PSP_HASHELP;
    // The order of adding gives the page indexes: first is 0, second is 1.
    sheet.AddPage(&first);
    sheet.AddPage(&second);
  }
};

HWND CurrentPage(HWND hSheet) {
  // Stays zero if the sheet does not answer within two seconds, so callers get null instead of
  // hanging, and have to allow for it.
  DWORD_PTR page = 0;
  ::SendMessageTimeoutW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 2000, &page);
  return reinterpret_cast<HWND>(page);
}

// Ends a sheet a failed step left open, so the test fails instead of hanging.
void CloseIfStillOpen(HWND hSheet) {
  if (!WaitForWindowGone(hSheet, 3000)) {
    ADD_FAILURE() << "the sheet is still open; cancelling it";
    // Must be cleared first, or the page would refuse this cancel too and DoModal would never
    // return.
    g_refuseCancel = false;
    ::PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  }
}

CString AnswerMessageBox() {
  HWND box = WaitForWindow(L"Lumivane Dialog Test", L"#32770");
  // A text that no test expects, so a missing box fails the comparison instead of blocking the
  // steps.
  if (!box) return L"(no message box)";
  // Read before Enter is pressed, since the control goes away with the box.
  CString text = TextOf(::GetDlgItem(box, 0xFFFF));
  WaitForDialogReady(box);
  PressKey(VK_RETURN);
  WaitForWindowGone(box);
  return text;
}

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_refuseCancel = false;
  }
  void TearDown() override {
    // Queued messages are handled first, because their handlers may make further temporary
    // wrappers.
    PumpPending();
    AfxDeleteTempMaps();
  }
};

TEST_F(PropertySheetTest, ARefusedFieldKeepsTheUserOnThePageAndOkReachesEveryVisitedPage) {
  TestSheet t;
  CString message;
  bool stayed = false, focusBack = false, applyHidden = false, helpEnabled = false;
  // Starting values that fail the later checks for 0 and 2, so a selection that was never read
  // cannot pass.
  DWORD selStart = 1, selEnd = 0;
  {
    // DoModal blocks this function, so the session carries out the input steps meanwhile. The
    // inner block ends the session before the checks read what it recorded.
    UserSession user([&] {
      HWND hSheet = WaitForWindow(kSheetTitle);
      if (!hSheet) return;
      HWND firstPage = CurrentPage(hSheet);
      HWND edit = ::GetDlgItem(firstPage, IDC_PAGE_NUMBER);
      HWND apply = ::GetDlgItem(hSheet, kApplyButton);
      applyHidden = !apply || !::IsWindowVisible(apply);
      ClickWindow(edit);
      PressKey(VK_END);
      TypeText(L"x");  // "4x"
      // Ctrl+Tab again when it came without Ctrl (ActUntil): the refusal's box shows either way.
      ActUntil([] { PressKeyWith(VK_CONTROL, VK_TAB); },
               [] { return ::FindWindowW(L"#32770", L"Lumivane Dialog Test") != nullptr; });
      message = AnswerMessageBox();
      stayed = CurrentPage(hSheet) == firstPage;
      // Focus has to be back in the field before typing. The refused "4x" is then wholly selected,
      // 0 to 2, so "12" replaces it and m_nCount ends as 12.
      focusBack = WaitForFocus(hSheet, edit);
      ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
      TypeText(L"12");
      // Null is ruled out as well, because a sheet that did not answer would otherwise pass for a
      // changed page.
      ActUntil([] { PressKeyWith(VK_CONTROL, VK_TAB); },
               [&] { return CurrentPage(hSheet) != firstPage && CurrentPage(hSheet) != nullptr; });
      SaveScreenshot(CaptureWindow(hSheet), L"sheet_second_page");
      HWND help = ::GetDlgItem(hSheet, IDHELP);
      helpEnabled = help && ::IsWindowEnabled(help);
      ClickWindow(help);
      ::Sleep(200);
      PressKey(VK_RETURN);
      CloseIfStillOpen(hSheet);
    });
    EXPECT_EQ(IDOK, t.sheet.DoModal());
  }
  EXPECT_EQ(CString(L"Please enter an integer."), message);
  EXPECT_TRUE(stayed) << "the refused exchange kept the first page";
  EXPECT_TRUE(focusBack);
  EXPECT_EQ(0u, selStart);
  EXPECT_EQ(2u, selEnd);
  EXPECT_TRUE(applyHidden);
  EXPECT_TRUE(helpEnabled);
  EXPECT_TRUE(Logged("edit keydown")) << "PreTranslateMessage of a page's control during the sheet's run";
  EXPECT_TRUE(Logged("second help in OnNotify"));
  EXPECT_TRUE(Logged("second help in the map"));
  EXPECT_TRUE(Logged("first OnOK"));
  // The second page was visited, hence created, and gets OnOK although none of its fields was
  // edited.
  EXPECT_TRUE(Logged("second OnOK"));
  EXPECT_FALSE(Logged("first OnCancel"));
  EXPECT_EQ(12, t.first.m_nCount);
  EXPECT_EQ(CString(L"hello"), t.second.m_strText);
  EXPECT_EQ(nullptr, t.sheet.m_hWnd) << "the sheet is destroyed when DoModal returns";
  EXPECT_TRUE(::IsWindowEnabled(t.owner.m_hWnd));
}

TEST_F(PropertySheetTest, OkReachesOnlyThePagesThatWereCreated) {
  TestSheet t;
  bool ownerDisabled = false;
  {
    UserSession user([&] {
      HWND hSheet = WaitForWindow(kSheetTitle);
      if (!hSheet) return;
      // Read while the sheet is up; by the time DoModal returns the owner is enabled again.
      ownerDisabled = !::IsWindowEnabled(t.owner.m_hWnd);
      SaveScreenshot(CaptureWindow(hSheet), L"sheet_first_page");
      ClickWindow(::GetDlgItem(hSheet, IDOK));
      CloseIfStillOpen(hSheet);
    });
    EXPECT_EQ(IDOK, t.sheet.DoModal());
  }
  EXPECT_TRUE(ownerDisabled);
  // Comparing the whole log also proves that the second page, never shown, got no call.
  EXPECT_EQ(std::vector<std::string>{"first OnOK"}, g_log);
}

TEST_F(PropertySheetTest, OkWithARefusedFieldKeepsTheSheetOpenAndRunsNoOnOk) {
  TestSheet t;
  CString message;
  bool stillOpen = false;
  {
    UserSession user([&] {
      HWND hSheet = WaitForWindow(kSheetTitle);
      if (!hSheet) return;
      HWND edit = ::GetDlgItem(CurrentPage(hSheet), IDC_PAGE_NUMBER);
      ClickWindow(edit);
      PressKey(VK_END);
      TypeText(L"x");
      ClickWindow(::GetDlgItem(hSheet, IDOK));
      message = AnswerMessageBox();
      stillOpen = ::IsWindowVisible(hSheet) && CurrentPage(hSheet) != nullptr;
      // The selected "4x" is replaced by "7" only if the typing lands in this field.
      WaitForFocus(hSheet, edit);
      TypeText(L"7");
      ClickWindow(::GetDlgItem(hSheet, IDOK));
      CloseIfStillOpen(hSheet);
    });
    EXPECT_EQ(IDOK, t.sheet.DoModal());
  }
  EXPECT_EQ(CString(L"Please enter an integer."), message);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(7, t.first.m_nCount);
  // Typing adds "edit keydown" entries, so they are left out and the page calls can be compared
  // exactly.
  std::vector<std::string> pageCalls;
  for (const std::string& s : g_log)
    if (s != "edit keydown") pageCalls.push_back(s);
  EXPECT_EQ(std::vector<std::string>{"first OnOK"}, pageCalls) << "OnOK ran once, after the field was mended";
}

TEST_F(PropertySheetTest, CancelAsksTheCurrentPageThenResetsEveryCreatedPage) {
  TestSheet t;
  bool stillOpen = false;
  {
    UserSession user([&] {
      HWND hSheet = WaitForWindow(kSheetTitle);
      if (!hSheet) return;
      HWND firstPage = CurrentPage(hSheet);
      WaitForDialogReady(hSheet);
      // Showing the second page creates it, so that both pages exist when the cancel comes.
      ActUntil([] { PressKeyWith(VK_CONTROL, VK_TAB); }, [&] { return CurrentPage(hSheet) != firstPage; });
      ClickWindow(::GetDlgItem(CurrentPage(hSheet), IDC_PAGE_TEXT));
      TypeText(L" world");
      // Set before Escape, so the first cancel is refused; it is cleared again before the Cancel
      // button is clicked.
      g_refuseCancel = true;
      PressKey(VK_ESCAPE);
      ::Sleep(300);
      stillOpen = ::IsWindowVisible(hSheet) && CurrentPage(hSheet) != nullptr;
      g_refuseCancel = false;
      ClickWindow(::GetDlgItem(hSheet, IDCANCEL));
      CloseIfStillOpen(hSheet);
    });
    EXPECT_EQ(IDCANCEL, t.sheet.DoModal());
  }
  EXPECT_TRUE(stillOpen) << "OnQueryCancel answering FALSE keeps the sheet";
  std::vector<std::string> pageCalls;
  for (const std::string& s : g_log)
    if (s != "edit keydown") pageCalls.push_back(s);
  // Two cancels give two questions, both to the second page because it is the current one. Just
  // the accepted one is followed by OnCancel, which goes to both created pages in the order they
  // were added.
  EXPECT_EQ((std::vector<std::string>{"second OnQueryCancel", "second OnQueryCancel", "first OnCancel", "second OnCancel"}),
            pageCalls);
  EXPECT_EQ(CString(L"hello"), t.second.m_strText) << "Cancel runs no exchange";
}

TEST_F(PropertySheetTest, ASheetWithoutPagesDoesNotOpen) {
  CPropertySheet sheet(L"empty");
  // Neither IDOK nor IDCANCEL, so a caller can tell a failure to open from an answer by the user.
  EXPECT_EQ(-1, sheet.DoModal());
  EXPECT_EQ(nullptr, sheet.m_hWnd);
}

TEST_F(PropertySheetTest, PagesAreOurObjectsAndKnowTheirSheet) {
  TestSheet t;
  // Create opens the sheet without a modal loop, so the test can query it directly and needs no
  // input session.
  ASSERT_TRUE(t.sheet.Create(&t.owner));
  // The permanent lookup must return the very object, not a temporary wrapper around the same
  // handle.
  EXPECT_EQ(&t.sheet, CWnd::FromHandlePermanent(t.sheet.m_hWnd));
  EXPECT_EQ(&t.sheet, t.first.m_pSheetSeenAtInit) << "the first page, made inside PropertySheetW, finds its sheet";
  EXPECT_EQ(0, t.sheet.GetActiveIndex());
  EXPECT_EQ(&t.first, t.sheet.GetActivePage());
  EXPECT_EQ(&t.first, CWnd::FromHandlePermanent(PropSheet_GetCurrentPageHwnd(t.sheet.m_hWnd)));
  EXPECT_EQ(CString(L"4"), [&] {
    CString s;
    t.first.GetDlgItemText(IDC_PAGE_NUMBER, s);
    return s;
  }()) << "the page's OnInitDialog ran its exchange";
  EXPECT_EQ(nullptr, t.second.m_hWnd) << "made when first shown";
  ASSERT_TRUE(t.sheet.SetActivePage(1));
  EXPECT_EQ(1, t.sheet.GetActiveIndex());
  EXPECT_EQ(t.sheet.m_hWnd, ::GetParent(t.second.m_hWnd));
  EXPECT_TRUE(t.first.IsKindOf(RUNTIME_CLASS(CDialog)));
  // Destroying the sheet destroys its page windows too, and the page objects drop their handles
  // while they themselves live on in TestSheet.
  EXPECT_TRUE(t.sheet.DestroyWindow());
  EXPECT_EQ(nullptr, t.first.m_hWnd);
  EXPECT_EQ(nullptr, t.second.m_hWnd);
}

}  // namespace
