// CWnd on real windows: handlers that throw, answered with the default processing.
#include "afx/windows/tests/wnd_test_support.h"

namespace {

// Runs handlers that throw a CException, a standard exception, an int or nothing, and checks what
// the window does next. The test parameter goes into g_throw, which ThrowAsAsked reads inside the
// handlers of CThrowingWnd. The outcome is then read from the window, the log and
// g_exceptionDeleted.
enum ThrowKind { kNoThrow, kThrowCException, kThrowStd, kThrowInt };
const char* ThrowName(ThrowKind kind) {
  // Indexed by the enum value, so the order must follow ThrowKind: kThrowStd is 2 and gives
  // "std::exception".
  const char* names[] = {"nothing", "CException", "std::exception", "int"};
  return names[kind];
}

class CCountedException : public CException {
 public:
  explicit CCountedException(bool* deleted) : m_pDeleted(deleted) {}
  ~CCountedException() override { *m_pDeleted = true; }

 private:
  // Points to a flag that outlives the exception, so deletion can still be seen afterwards.
  bool* m_pDeleted;
};

ThrowKind g_throw = kNoThrow;
bool g_exceptionDeleted = false;

void ThrowAsAsked() {
  switch (g_throw) {
    case kNoThrow: return;
    // Thrown as a heap pointer, so whoever catches it must release it.
    case kThrowCException: throw new CCountedException(&g_exceptionDeleted);
    case kThrowStd: throw std::runtime_error("handler failed");
    case kThrowInt: throw 42;
  }
}

const UINT kOuter = WM_APP + 10;
const UINT kInner = WM_APP + 11;

class CThrowingWnd : public CWnd {
 public:
  bool m_bThrowInCreate = false;
  int m_nPaints = 0;

 protected:
  int OnCreate(LPCREATESTRUCTW cs) {
    if (m_bThrowInCreate) ThrowAsAsked();
    return CWnd::OnCreate(cs);
  }
  LRESULT OnSetText(WPARAM, LPARAM) {
    ::Log("settext");
    // Throws before Default, so in the throwing cases the text can only be set by the fallback
    // after the exception.
    ThrowAsAsked();
    return Default();
  }
  LRESULT OnOuter(WPARAM, LPARAM) {
    // A send to a window of the same thread runs its procedure at once, so kInner is handled while
    // kOuter is still in progress.
    LRESULT inner = SendMessage(kInner);
    const MSG* current = GetCurrentMessage();
    ::Log("inner answered " + std::to_string(inner) +
          (current && current->message == kOuter ? ", outer still current" : ", outer lost"));
    return 7;
  }
  LRESULT OnInner(WPARAM, LPARAM) {
    ThrowAsAsked();
    return 1;
  }
  void OnPaint() {
    ++m_nPaints;
    // Throws before CPaintDC exists, so its BeginPaint never validates the window; an update
    // region left in place would bring WM_PAINT back again and again.
    ThrowAsAsked();
    CPaintDC dc(this);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_SETTEXT, &CThrowingWnd::OnSetText)
  ON_MESSAGE(kOuter, &CThrowingWnd::OnOuter)
  ON_MESSAGE(kInner, &CThrowingWnd::OnInner)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class WndThrowTest : public WndTest, public ::testing::WithParamInterface<ThrowKind> {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    g_throw = GetParam();
    g_exceptionDeleted = false;
  }
  void TearDown() override {
    // Reset first, because the base TearDown pumps pending messages and a handler reached there
    // must not throw.
    g_throw = kNoThrow;
    WndTest::TearDown();
  }
  void ExpectReleased() {
    EXPECT_EQ(GetParam() == kThrowCException, g_exceptionDeleted) << "a CException is released with Delete";
    EXPECT_EQ(nullptr, CWnd::GetCurrentMessage()) << "no message is current outside the window procedure";
  }
};

TEST_P(WndThrowTest, AMessageWhoseHandlerThrowsGetsItsDefaultProcessing) {
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 30, nullptr, nullptr, nullptr, nullptr);
  CThrowingWnd watcher;
  ASSERT_TRUE(watcher.SubclassWindow(edit));
  EXPECT_EQ(TRUE, ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abc")));
  CString text;
  watcher.GetWindowText(text);
  EXPECT_EQ(CString(L"abc"), text) << "the edit control's own procedure set the text";
  EXPECT_EQ(std::vector<std::string>{"settext"}, Log());
  ExpectReleased();
}

TEST_P(WndThrowTest, TheCurrentMessageComesBackAfterANestedSendThatThrows) {
  CThrowingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, OurClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(7, wnd.SendMessage(kOuter));
  std::string inner = GetParam() == kNoThrow ? "1" : "0";  // a private message's default answer is 0
  EXPECT_EQ(std::vector<std::string>{"inner answered " + inner + ", outer still current"}, Log());
  ExpectReleased();
}

TEST_P(WndThrowTest, AWindowWhoseCreationThrowsIsRefused) {
  CThrowingWnd wnd;
  wnd.m_bThrowInCreate = true;
  bool threw = GetParam() != kNoThrow;
  // A default answer of 0 to WM_CREATE would let creation go on, so a throw has to count as a
  // refusal: CreateEx fails and no handle stays in the object.
  EXPECT_EQ(!threw, !!wnd.CreateEx(0, OurClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(threw, wnd.m_hWnd == nullptr);
  ExpectReleased();
}

TEST_P(WndThrowTest, APaintThatThrowsStillValidatesTheWindow) {
  CThrowingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, OurClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
  PumpMessages(100);
  EXPECT_EQ(1, wnd.m_nPaints) << "painted once, not again and again";
  EXPECT_FALSE(::GetUpdateRect(wnd.m_hWnd, nullptr, FALSE));
  ExpectReleased();
}

INSTANTIATE_TEST_SUITE_P(Throws, WndThrowTest, ::testing::Values(kNoThrow, kThrowCException, kThrowStd, kThrowInt),
                         [](const ::testing::TestParamInfo<ThrowKind>& info) {
                           std::string name = ThrowName(info.param);
                           // Test names may hold only letters, digits and underscores, so
                           // "std::exception" becomes "stdexception"; the cast keeps a negative
                           // char out of isalnum.
                           name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return !isalnum(static_cast<unsigned char>(ch)); }),
                                      name.end());
                           return name;
                         });

}  // namespace
