// CWnd on real windows: binding, subclassing, message maps with reflection, lifetime, and the
// modal loop with PreTranslateMessage.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "afx/wnd.h"
#include "tests/ui/window_test.h"

namespace {

// Handlers append here in the order they run, and the tests compare the result with an expected
// list, so a missing, extra or misplaced call fails just as a wrong one does. There is no lock:
// only code on the thread that runs the test may log.
std::vector<std::string> g_log;
void Log(const std::string& s) { g_log.push_back(s); }

const UINT kButtonId = 101;
const UINT kMenuId = 202;
// Notification codes travel in the unsigned code field of NMHDR while control codes are by custom
// negative; the cast turns -950 into 0xFFFFFC4A, the same value in the map entry and in the
// message.
const UINT kNotifyCode = static_cast<UINT>(-950);
const UINT kPrivate = WM_APP + 1;
const UINT kEnd = WM_APP + 2;

// A system colour index plus one may stand in for a class background brush; the added one keeps
// colour 0 from reading as a null brush.
LPCWSTR OurClass() { return AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)); }

class CTestParent : public CWnd {
 public:
  // Must be set before CreateTop, since OnCreate reads it during creation. Zero means the base
  // class decides; -1 makes Windows refuse the window.
  int m_nCreateResult = 0;
  BOOL CreateTop(LPCWSTR title = L"parent") {
    return CreateEx(0, OurClass(), title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 200, nullptr, nullptr);
  }

 protected:
  // Tells whether m_hWnd was already set when the hook ran, so the log shows both that binding
  // happened and that the handle came with it.
  void PreSubclassWindow() override { Log(m_hWnd ? "parent bound" : "parent bound without handle"); }
  int OnCreate(LPCREATESTRUCTW cs) {
    Log("parent create");
    return m_nCreateResult ? m_nCreateResult : CWnd::OnCreate(cs);
  }
  void OnButton() { Log("parent clicked"); }
  void OnMenu() { Log("parent command"); }
  // The value put in *result becomes the answer to WM_NOTIFY, so a 5 seen by the sender means the
  // parent handled it and not the child, which answers 9.
  void OnItemNotify(NMHDR* hdr, LRESULT* result) {
    Log("parent notify " + std::to_string(hdr->idFrom));
    *result = 5;
  }
  // Answers the sum of both parameters, so 4 and 5 must come back as 9. It also checks that
  // GetCurrentMessage describes the message being handled, not an earlier one.
  LRESULT OnPrivate(WPARAM w, LPARAM l) {
    const MSG* current = GetCurrentMessage();
    Log(current && current->message == kPrivate ? "private seen as current" : "private not current");
    return static_cast<LRESULT>(w + l);
  }
  void OnSize(UINT type, int cx, int cy) { Log("size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy)); }
  void OnKeyDown(UINT ch, UINT rep, UINT flags) {
    Log("keydown " + std::to_string(ch) + " " + std::to_string(rep) + " " + std::to_string(flags));
  }
  void OnMouseMove(UINT flags, CPoint pt) { Log("mousemove " + std::to_string(flags) + " " + std::to_string(pt.x) + " " + std::to_string(pt.y)); }
  void OnLButtonUp(UINT flags, CPoint pt) { Log("lbuttonup " + std::to_string(flags) + " " + std::to_string(pt.x) + " " + std::to_string(pt.y)); }
  DECLARE_MESSAGE_MAP()
};

// CDerivedParent and COwnerParent chain to this map, so an entry added here also serves their
// tests and may add lines to the logs they compare.
BEGIN_MESSAGE_MAP(CTestParent, CWnd)
  ON_WM_CREATE()
  ON_BN_CLICKED(kButtonId, &CTestParent::OnButton)
  ON_COMMAND(kMenuId, &CTestParent::OnMenu)
  ON_NOTIFY(kNotifyCode, kButtonId, &CTestParent::OnItemNotify)
  ON_MESSAGE(kPrivate, &CTestParent::OnPrivate)
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A control that handles its own notifications and owner drawing.
class CConsumingChild : public CWnd {
 protected:
  void OnClicked() { Log("child clicked"); }
  void OnReflectedNotify(NMHDR*, LRESULT* result) {
    Log("child notify");
    *result = 9;
  }
  // The parent's WM_DRAWITEM comes back to the control as WM_REFLECT_BASE + WM_DRAWITEM with its
  // parameters unchanged, so l still points to the DRAWITEMSTRUCT. The TRUE returned here is what
  // the sender of WM_DRAWITEM receives.
  LRESULT OnDrawItem(WPARAM, LPARAM l) {
    Log("child draw " + std::to_string(reinterpret_cast<DRAWITEMSTRUCT*>(l)->CtlID));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

// The plain reflect entries take handlers without a verdict and count as consumed, so the parent's
// own entries for the click and the notification do not run.
BEGIN_MESSAGE_MAP(CConsumingChild, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, &CConsumingChild::OnClicked)
  ON_NOTIFY_REFLECT(kNotifyCode, &CConsumingChild::OnReflectedNotify)
  ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, &CConsumingChild::OnDrawItem)
END_MESSAGE_MAP()

// A control that sees its click and lets the parent see it too.
class CPassingChild : public CWnd {
 protected:
  // The return value is the verdict: FALSE means not consumed, so the click goes on to the
  // parent's ON_BN_CLICKED entry after this handler.
  BOOL OnClicked() {
    Log("child clicked");
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPassingChild, CWnd)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CPassingChild::OnClicked)
END_MESSAGE_MAP()

class WndTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  // Messages are drained before the temporary wrappers are freed, because handlers that run during
  // the draining may make new ones. In the other order those would leak into the next test's
  // wrapper count.
  void TearDown() override {
    PumpPending();
    AfxDeleteTempMaps();
  }
  // Inside the tests this name hides the free Log that takes a string. It returns a copy, so a
  // result held by a test does not change when g_log is cleared.
  static std::vector<std::string> Log() { return g_log; }
};

// For a child window the menu parameter carries the control id, which the parent's map entries
// match on. The button spans 10..90 by 10..34, so its middle is (50, 22), the pixel the colour
// tests read.
HWND CreateButton(HWND parent, DWORD style = BS_PUSHBUTTON) {
  return ::CreateWindowExW(0, L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE | style, 10, 10, 80, 24, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), nullptr, nullptr);
}

TEST_F(WndTest, CreateExBindsOurClassAtItsFirstMessage) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  EXPECT_EQ(&parent, CWnd::FromHandlePermanent(parent.m_hWnd));
  EXPECT_EQ(&parent, CWnd::FromHandle(parent.m_hWnd));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(parent.m_hWnd, GWLP_WNDPROC));
  // Only the first two entries are compared, since showing the window goes on to log sizes and
  // possibly mouse messages after them.
  ASSERT_GE(Log().size(), 2u);
  EXPECT_EQ("parent bound", Log()[0]) << "bound before WM_CREATE";
  EXPECT_EQ("parent create", Log()[1]);
}

// The -1 from OnCreate makes Windows destroy the half-made window. Both log lines must be there:
// they show the object was bound and then let go, not that it was left unbound from the start.
TEST_F(WndTest, AFailedCreateLeavesTheObjectUnbound) {
  CTestParent parent;
  parent.m_nCreateResult = -1;
  EXPECT_FALSE(parent.CreateTop());
  EXPECT_EQ(nullptr, parent.m_hWnd);
  EXPECT_EQ((std::vector<std::string>{"parent bound", "parent create"}), Log());
}

// The cases choose values that wrong unpacking would change. MAKELPARAM(3, 0x14D) must give repeat
// count 3 and flags 333. The -5 is packed as the word 0xFFFB and must be sign-extended; read as
// unsigned it would log 65531.
TEST_F(WndTest, MessagesReachTheirHandlersWithTheirArgumentsCracked) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  struct Case {
    UINT message;
    WPARAM w;
    LPARAM l;
    LRESULT result;
    std::string logged;
  } cases[] = {
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(120, 80), 0, "size 2 120 80"},
      {WM_KEYDOWN, VK_RIGHT, MAKELPARAM(3, 0x14D), 0, "keydown 39 3 333"},
      {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, 7), 0, "mousemove 1 -5 7"},
      {WM_LBUTTONUP, 0, MAKELPARAM(300, -2), 0, "lbuttonup 0 300 -2"},
      {kPrivate, 4, 5, 9, "private seen as current"},
      {WM_COMMAND, MAKEWPARAM(kMenuId, 0), 0, 0, "parent command"},
  };
  for (const Case& c : cases) {
    g_log.clear();
    EXPECT_EQ(c.result, parent.SendMessage(c.message, c.w, c.l)) << c.logged;
    EXPECT_EQ(std::vector<std::string>{c.logged}, Log());
  }
}

// Each row pairs a kind of child with an event and gives the handlers expected to run, in order.
// Clicks leave result at 0 because the return value of BM_CLICK is not kept. In the last row
// nobody has an entry for drawing, so the log is empty and the answer is the default 0.
TEST_F(WndTest, NotificationsGoToTheControlFirstAndToTheParentUnlessConsumed) {
  enum Kind { kPlain, kConsuming, kPassing };
  enum Event { kClick, kNotify, kDraw };
  struct Case {
    Kind child;
    Event event;
    LRESULT result;
    std::vector<std::string> logged;
  } cases[] = {
      {kPlain, kClick, 0, {"parent clicked"}},
      {kConsuming, kClick, 0, {"child clicked"}},
      {kPassing, kClick, 0, {"child clicked", "parent clicked"}},
      {kPlain, kNotify, 5, {"parent notify 101"}},
      {kConsuming, kNotify, 9, {"child notify"}},
      {kPassing, kNotify, 5, {"parent notify 101"}},
      {kConsuming, kDraw, TRUE, {"child draw 101"}},
      {kPlain, kDraw, 0, {}},
  };
  for (const Case& c : cases) {
    CTestParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND button = CreateButton(parent.m_hWnd);
    // Both objects are declared after the parent and so are destroyed before it; the one bound to
    // the button takes the button with it while the parent window still exists.
    CConsumingChild consuming;
    CPassingChild passing;
    if (c.child == kConsuming) {
      ASSERT_TRUE(consuming.SubclassWindow(button));
    }
    if (c.child == kPassing) {
      ASSERT_TRUE(passing.SubclassWindow(button));
    }
    // Creating and showing the parent has logged lines of its own; clearing here leaves just what
    // the event causes.
    g_log.clear();
    LRESULT result = 0;
    if (c.event == kClick) {
      ::SendMessageW(button, BM_CLICK, 0, 0);  // the button sends its real BN_CLICKED
    } else if (c.event == kNotify) {
      // A button does not send this code by itself, so the header is filled in by hand. The parent
      // finds the child to reflect to from these fields, so the handle and id must be those of the
      // real button.
      NMHDR hdr = {button, kButtonId, kNotifyCode};
      result = parent.SendMessage(WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&hdr));
    } else {
      DRAWITEMSTRUCT dis = {};
      dis.CtlType = ODT_BUTTON;
      dis.CtlID = kButtonId;
      dis.hwndItem = button;
      result = parent.SendMessage(WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&dis));
    }
    EXPECT_EQ(c.logged, Log()) << "case " << (&c - cases);
    EXPECT_EQ(c.result, result) << "case " << (&c - cases);
  }
}

// A window class that subclasses a system control and passes text changes on.
class CTextWatcher : public CWnd {
 public:
  // Both fields are snapshots taken inside PreSubclassWindow, so the test can check afterwards
  // what the hook saw: the handle already set, the window procedure still the control's own.
  HWND m_hWndAtPreSubclass = nullptr;
  WNDPROC m_pfnProcAtPreSubclass = nullptr;

 protected:
  void PreSubclassWindow() override {
    m_hWndAtPreSubclass = m_hWnd;
    m_pfnProcAtPreSubclass = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
  }
  // Default hands the current message on to the procedure that was there before subclassing.
  // Without that call the text would be logged but the edit control would not store it.
  LRESULT OnSetText(WPARAM, LPARAM l) {
    Log("settext " + std::string(CW2U8(reinterpret_cast<LPCWSTR>(l))));
    return Default();
  }
  DECLARE_MESSAGE_MAP()

  static std::string CW2U8(LPCWSTR s) { return Utf8FromString(CString(s)); }
};

BEGIN_MESSAGE_MAP(CTextWatcher, CWnd)
  ON_MESSAGE(WM_SETTEXT, &CTextWatcher::OnSetText)
END_MESSAGE_MAP()

TEST_F(WndTest, SubclassingRoutesThroughTheMapAndDefaultReachesTheOldProcedure) {
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 30, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, edit);
  LONG_PTR original = ::GetWindowLongPtrW(edit, GWLP_WNDPROC);
  CTextWatcher watcher;
  ASSERT_TRUE(watcher.SubclassWindow(edit));
  EXPECT_EQ(edit, watcher.m_hWndAtPreSubclass);
  EXPECT_EQ(original, reinterpret_cast<LONG_PTR>(watcher.m_pfnProcAtPreSubclass)) << "PreSubclassWindow comes first";
  EXPECT_EQ(&watcher, CWnd::FromHandle(edit));

  // The call travels as WM_SETTEXT through the map to OnSetText and on through Default to the edit
  // control. Reading the text back proves the last step, the log proves the first.
  watcher.SetWindowText(L"abc");
  CString text;
  watcher.GetWindowText(text);
  EXPECT_EQ(CString(L"abc"), text) << "Default passed WM_SETTEXT to the edit control";
  EXPECT_EQ(std::vector<std::string>{"settext abc"}, Log());

  // While watcher holds the window, both ways of binding must be refused; otherwise two objects
  // would each believe they own the window and its old procedure.
  CTextWatcher second;
  EXPECT_FALSE(second.SubclassWindow(edit)) << "one object per window";
  EXPECT_FALSE(second.Attach(edit));

  EXPECT_EQ(edit, watcher.Detach());
  EXPECT_EQ(original, ::GetWindowLongPtrW(edit, GWLP_WNDPROC)) << "given up, the window has its procedure back";
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
  // With no object bound, FromHandle still answers, but with a temporary wrapper that lasts until
  // the temporary maps are cleared. The Attach that follows must succeed although this wrapper
  // exists: only a permanent binding blocks another.
  CWnd* temporary = CWnd::FromHandle(edit);
  ASSERT_NE(nullptr, temporary);
  EXPECT_NE(static_cast<CWnd*>(&watcher), temporary);
  EXPECT_EQ(edit, temporary->m_hWnd);
  EXPECT_TRUE(second.Attach(edit)) << "free again";
  EXPECT_EQ(edit, second.Detach());
  ::DestroyWindow(edit);
}

HWND CreatePlainWindow() {
  return ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 30, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(WndTest, AWindowsObjectIsTheOneTheLayerBoundNoMatterWhatPropertiesTheWindowCarries) {
  // Any process may set a property on any window: the name the layer once used, holding an
  // address that is no object of ours, makes no object.
  HWND marked = CreatePlainWindow();
  ASSERT_NE(nullptr, marked);
  CWnd stranger;
  // The property holds the address of a real CWnd, so a lookup that trusted it would return
  // &stranger and the check for null below would fail plainly rather than crash.
  ASSERT_TRUE(::SetPropW(marked, L"LvAfx.CWnd", reinterpret_cast<HANDLE>(&stranger)));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(marked));
  CWnd bound;
  ASSERT_TRUE(bound.Attach(marked));
  EXPECT_EQ(&bound, CWnd::FromHandlePermanent(marked));
  EXPECT_EQ(marked, bound.Detach());
  ::RemovePropW(marked, L"LvAfx.CWnd");
  ::DestroyWindow(marked);
}

TEST_F(WndTest, ABindingGoesWithItsWindowAndCanBeLetGoFromAnotherThread) {
  // Attached, not subclassed: the window's end never reaches the object.
  HWND gone = CreatePlainWindow();
  ASSERT_NE(nullptr, gone);
  // An attached object gets no message when its window is destroyed, so it keeps the dead handle,
  // and Detach still returns it. The lookup by handle must answer null all the same, because
  // Windows may give the handle value to a new window.
  CWnd attached;
  ASSERT_TRUE(attached.Attach(gone));
  ASSERT_TRUE(::DestroyWindow(gone));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(gone));
  EXPECT_EQ(gone, attached.Detach());

  HWND kept = CreatePlainWindow();
  ASSERT_NE(nullptr, kept);
  CWnd first;
  ASSERT_TRUE(first.Attach(kept));
  // Starts as a non-null address, so the null found later can only come from the lookup on the
  // other thread. The immediate join is what lets the lambda use these locals by reference.
  CWnd* seenElsewhere = &first;
  std::thread([&] {
    seenElsewhere = CWnd::FromHandlePermanent(kept);
    first.Detach();
  }).join();
  EXPECT_EQ(nullptr, seenElsewhere) << "another thread's window has no object there";
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(kept)) << "let go on the other thread";
  CWnd second;
  EXPECT_TRUE(second.Attach(kept)) << "free again";
  EXPECT_EQ(kept, second.Detach());
  ::DestroyWindow(kept);
}

// Windows owns the BUTTON class, so the layer's procedure has to be put in place on the finished
// window. The click at the end shows that the button's own map receives reflected notifications
// without a separate SubclassWindow call.
TEST_F(WndTest, CreateExOfASystemClassSubclassesIt) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  CConsumingChild button;
  ASSERT_TRUE(button.Create(L"BUTTON", L"Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34), &parent, kButtonId));
  EXPECT_EQ(&button, CWnd::FromHandlePermanent(button.m_hWnd));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(button.m_hWnd, GWLP_WNDPROC));
  EXPECT_EQ(static_cast<int>(kButtonId), button.GetDlgCtrlID());
  EXPECT_EQ(&parent, button.GetParent());
  g_log.clear();
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(std::vector<std::string>{"child clicked"}, Log());
}

class CSelfDeleting : public CWnd {
 public:
  // The flag belongs to the caller and must outlive the object, since the destructor writes
  // through the pointer. It is how a test learns of the deletion without touching freed memory.
  explicit CSelfDeleting(bool* deleted) : m_pDeleted(deleted) {}
  ~CSelfDeleting() override { *m_pDeleted = true; }

 protected:
  // Runs as the last step of the window's life, so the object must come from new, and nothing may
  // use its members after this call.
  void PostNcDestroy() override { delete this; }

 private:
  bool* m_pDeleted;
};

TEST_F(WndTest, TheObjectIsLetGoAtTheLastMessageAndMayDeleteItself) {
  bool deleted = false;
  CSelfDeleting* p = new CSelfDeleting(&deleted);
  ASSERT_TRUE(p->CreateEx(0, OurClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The handle is copied out first because p is dangling once DestroyWindow returns.
  HWND h = p->m_hWnd;
  ::DestroyWindow(h);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(h));
}

// The two blocks differ in one call. A window still held goes down with its object; a window
// released with UnsubclassWindow stays, and then it is the caller's job to destroy it.
TEST_F(WndTest, AnObjectDestroysTheWindowItStillHolds) {
  HWND h = nullptr;
  {
    CTestParent parent;
    ASSERT_TRUE(parent.CreateTop());
    h = parent.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(h));
  HWND kept = nullptr;
  {
    CTestParent parent;
    ASSERT_TRUE(parent.CreateTop());
    kept = parent.UnsubclassWindow();  // given up: the window outlives the object
  }
  EXPECT_TRUE(::IsWindow(kept));
  ::DestroyWindow(kept);
}

class CDerivedParent : public CTestParent {
 protected:
  // The base handler would answer 1 + 1 = 2 for the message the test sends, so 77 shows that this
  // entry was found first.
  LRESULT OnPrivateAgain(WPARAM, LPARAM) {
    ::Log("derived private");
    return 77;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedParent, CTestParent)
  ON_MESSAGE(kPrivate, &CDerivedParent::OnPrivateAgain)
END_MESSAGE_MAP()

TEST_F(WndTest, ADerivedMapComesBeforeItsBaseAndInheritsTheRest) {
  CDerivedParent parent;
  ASSERT_TRUE(parent.CreateTop());
  g_log.clear();
  EXPECT_EQ(77, parent.SendMessage(kPrivate, 1, 1));
  // CDerivedParent has no entry for WM_SIZE, so the search must go on to the CTestParent map;
  // SIZE_RESTORED is 0, hence the logged "size 0 3 4".
  parent.SendMessage(WM_SIZE, 0, MAKELPARAM(3, 4));
  EXPECT_EQ((std::vector<std::string>{"derived private", "size 0 3 4"}), Log());
}

const UINT kDestroy = WM_APP + 3;

// Consumes the letter Q before dispatch, for itself and its children, ends its modal loop on
// kEnd and destroys its window on kDestroy; a heap object deletes itself with its window.
class CModalWnd : public CWnd {
 public:
  // The pointer chooses the ownership. With null the object lives on the stack and PostNcDestroy
  // leaves it alone; with a flag the object must come from new and deletes itself.
  explicit CModalWnd(bool* deleted = nullptr) : m_pDeleted(deleted) {}
  ~CModalWnd() override {
    if (m_pDeleted) *m_pDeleted = true;
  }
  // TRUE means the message is used up and is not dispatched, which is why no "keydown 81" follows
  // a Q. The logged word tells whether the message was for this window or climbed up from a child.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q') {
      ::Log(std::string("pretranslate Q for ") + (pMsg->hwnd == m_hWnd ? "me" : "a child"));
      return TRUE;
    }
    return FALSE;
  }

 protected:
  void OnKeyDown(UINT ch, UINT, UINT) { ::Log("keydown " + std::to_string(ch)); }
  // The first message parameter becomes the return value of RunModalLoop, so posting kEnd with 7
  // makes the loop return 7.
  LRESULT OnEnd(WPARAM w, LPARAM) {
    EndModalLoop(static_cast<int>(w));
    return 0;
  }
  // With w of 0 the window goes without EndModalLoop having been called, and the loop must then
  // answer -1. For a heap object DestroyWindow ends in delete this, so nothing after it may touch
  // a member.
  LRESULT OnDestroyNow(WPARAM w, LPARAM) {
    if (w) EndModalLoop(static_cast<int>(w));  // ended first, then gone at once
    DestroyWindow();
    return 0;
  }
  void PostNcDestroy() override {
    if (m_pDeleted) delete this;
  }
  DECLARE_MESSAGE_MAP()

 private:
  bool* m_pDeleted;
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
  ON_WM_KEYDOWN()
  ON_MESSAGE(kEnd, &CModalWnd::OnEnd)
  ON_MESSAGE(kDestroy, &CModalWnd::OnDestroyNow)
END_MESSAGE_MAP()

TEST_F(WndTest, TheModalLoopOffersQueuedMessagesToPreTranslateMessageUpTheParentChain) {
  CModalWnd modal;
  ASSERT_TRUE(modal.CreateEx(0, OurClass(), L"modal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, modal.m_hWnd, nullptr, nullptr, nullptr);
  // Drains what creating and showing the windows queued, so the loop below starts with just the
  // posted messages, in the order posted.
  PumpPending();
  g_log.clear();
  modal.PostMessage(WM_KEYDOWN, 'A', 1);
  ::PostMessageW(child, WM_KEYDOWN, 'Q', 1);
  modal.PostMessage(WM_KEYDOWN, 'Q', 1);
  modal.PostMessage(kEnd, 7, 0);
  // The A is offered and declined, then dispatched to OnKeyDown as code 65. The child is a bare
  // STATIC with no object, so its Q reaches PreTranslateMessage through its parent. Both Qs are
  // consumed, and kEnd then stops the loop with 7.
  EXPECT_EQ(7, modal.RunModalLoop());
  EXPECT_EQ((std::vector<std::string>{"keydown 65", "pretranslate Q for a child", "pretranslate Q for me"}), Log());

  ::PostQuitMessage(3);
  // A quit request ends the loop with -1, but the request belongs to the application's outermost
  // loop, so it must be back in the queue with its code 3.
  EXPECT_EQ(-1, modal.RunModalLoop());
  MSG msg;
  // Removing WM_QUIT is more than a check: left in the queue, it would end the first message loop
  // of a later test.
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is left for the outer loop";
  EXPECT_EQ(3u, msg.wParam);
}

// The object deletes itself while its own RunModalLoop is still on the stack, so the loop's result
// must not be read from the object afterwards. An end code given before the window went is kept
// (5); without one the answer is -1. After the call the test reads its local flag and not the
// pointer.
TEST_F(WndTest, AModalLoopWhoseWindowGoesEndsWithoutTouchingTheObject) {
  struct Case {
    bool endFirst;
    int result;
  } cases[] = {{true, 5}, {false, -1}};
  for (const Case& c : cases) {
    bool deleted = false;
    CModalWnd* modal = new CModalWnd(&deleted);
    ASSERT_TRUE(modal->CreateEx(0, OurClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    modal->PostMessage(kDestroy, c.endFirst ? 5 : 0, 0);
    EXPECT_EQ(c.result, modal->RunModalLoop());
    EXPECT_TRUE(deleted);
  }
}

class CPainter : public CWnd {
 public:
  int m_nPaints = 0;

 protected:
  // The client area is 120 by 80, since a bare popup has no border. Deflating by 20 leaves a frame
  // from (20, 20) up to but not including (100, 60), so the test finds white at (20, 20) and black
  // at the last pixel, (99, 59).
  void OnPaint() {
    // Constructing the paint context is what validates the update region; a handler without it
    // would be sent WM_PAINT again and again.
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(0, 128, 255));
    r.DeflateRect(20, 20);
    dc.Draw3dRect(&r, RGB(255, 255, 255), RGB(0, 0, 0));
    ++m_nPaints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPainter, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(WndTest, PaintAndClientContextsDrawOnTheWindowAndGiveThemselvesBack) {
  CPainter painter;
  ASSERT_TRUE(painter.CreateEx(0, OurClass(), L"painter", WS_POPUP | WS_VISIBLE, 40, 40, 120, 80, nullptr, nullptr));
  painter.UpdateWindow();
  PumpMessages(100);
  EXPECT_GE(painter.m_nPaints, 1);
  EXPECT_FALSE(::GetUpdateRect(painter.m_hWnd, nullptr, FALSE)) << "CPaintDC validated the window";
  Pixels shot = CaptureClient(painter.m_hWnd);
  SaveScreenshot(shot, L"painter");
  EXPECT_EQ(RGB(0, 128, 255), shot.At(5, 5));
  EXPECT_EQ(RGB(255, 255, 255), shot.At(20, 20));
  EXPECT_EQ(RGB(0, 0, 0), shot.At(99, 59));

  // The contexts made in each round are given back by their destructors at its end, so the count
  // must come out unchanged; one kept per round would raise it by 50. The red pixel afterwards
  // shows that the client context really drew on the window.
  const int before = GdiObjectCount();
  for (int i = 0; i < 50; ++i) {
    CClientDC client(&painter);
    client.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    CWindowDC window(&painter);
  }
  EXPECT_EQ(before, GdiObjectCount());
  EXPECT_EQ(RGB(255, 0, 0), CaptureClient(painter.m_hWnd).At(5, 5));
}

}  // namespace

// --- owner drawing, colours and commands ---

const COLORREF kChildInk = RGB(200, 30, 60);
// The two inks differ so that a single pixel tells who painted, the child or the parent.
const COLORREF kParentInk = RGB(30, 160, 60);

// A parent that draws, measures and colours whatever its controls leave to it.
class COwnerParent : public CTestParent {
 public:
  // A member and not a local of OnCtlColor, because the control paints with the returned brush
  // after the handler has returned.
  CBrush m_brush{kParentInk};

 protected:
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT dis) {
    ::Log("parent draw " + std::to_string(nIDCtl));
    ::FillRect(dis->hDC, &dis->rcItem, m_brush);
  }
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT mis) {
    ::Log("parent measure " + std::to_string(nIDCtl));
    mis->itemHeight = 31;
  }
  // The message is answered for whichever control asks, so the log adds a suffix when the wrapper
  // passed in leads back to the expected control id.
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    ::Log("parent colour " + std::to_string(nCtlColor) + (pWnd && pWnd->GetDlgCtrlID() == kButtonId ? " of the control" : ""));
    pDC->SetBkColor(kParentInk);
    return m_brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerParent, CTestParent)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// Owner drawing through the virtuals, with no map entry: an owner-draw button, a combo box
// with items of their own heights.
class CVirtualOwnerDraw : public CWnd {
 public:
  // The class has no message map, so being called at all shows that the base class passes
  // reflected drawing on to the virtual. The CDC is a temporary wrapper around the context the
  // control lent; it is not to be released here.
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ::Log("child draw " + std::to_string(dis->CtlType));
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, kChildInk);
  }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ::Log("child measure " + std::to_string(mis->CtlType));
    // 23 here against 31 in COwnerParent lets the height the combo box stores tell who answered.
    mis->itemHeight = 23;
  }
};

// The same through the reflected entries.
class CReflectedOwnerDraw : public CWnd {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ::Log("child draw by entry");
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, kChildInk);
  }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    ::Log("child measure by entry");
    mis->itemHeight = 23;
  }

 protected:
  // The returned brush is also the verdict: a brush ends the matter in the child, while null, as
  // in CDecliningOwnerDraw, sends the question on to the parent.
  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    ::Log("child colour " + std::to_string(nCtlColor));
    pDC->SetBkColor(kChildInk);
    return m_brush;
  }
  CBrush m_brush{kChildInk};
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectedOwnerDraw, CWnd)
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_MEASUREITEM_REFLECT()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A control that looks at each request and leaves it to its parent. Its virtuals would draw:
// a declining entry must not fall through to them.
class CDecliningOwnerDraw : public CVirtualOwnerDraw {
 protected:
  // FALSE must lead to the parent. Were the inherited DrawItem to run as well, the log would gain
  // a "child draw" line and the button could turn up in kChildInk.
  BOOL OnDrawItemEx(LPDRAWITEMSTRUCT) {
    ::Log("child declines draw");
    return FALSE;
  }
  BOOL OnMeasureItemEx(LPMEASUREITEMSTRUCT) {
    ::Log("child declines measure");
    return FALSE;
  }
  HBRUSH CtlColor(CDC*, UINT) {
    ::Log("child declines colour");
    return nullptr;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDecliningOwnerDraw, CVirtualOwnerDraw)
  ON_WM_DRAWITEM_REFLECT_EX(&CDecliningOwnerDraw::OnDrawItemEx)
  ON_WM_MEASUREITEM_REFLECT_EX(&CDecliningOwnerDraw::OnMeasureItemEx)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

enum ControlKind { kUnbound, kPlainWnd, kVirtuals, kEntries, kDeclining };

// Binds a control of the given kind to hWnd for the life of the object.
class BoundControl {
 public:
  // For kUnbound no object is made and the control keeps its own procedure. Otherwise the object
  // holds the control from here on, and its destructor destroys the control's window, so a
  // BoundControl should go out of scope before its parent.
  BoundControl(ControlKind kind, HWND hWnd) {
    switch (kind) {
      case kUnbound: break;
      case kPlainWnd: m_pWnd.reset(new CWnd); break;
      case kVirtuals: m_pWnd.reset(new CVirtualOwnerDraw); break;
      case kEntries: m_pWnd.reset(new CReflectedOwnerDraw); break;
      case kDeclining: m_pWnd.reset(new CDecliningOwnerDraw); break;
    }
    if (m_pWnd) m_bBound = m_pWnd->SubclassWindow(hWnd);
  }
  // The kind is not stored, so the caller passes the one it gave the constructor. Having no object
  // counts as success for kUnbound and as failure for the rest.
  bool Bound(ControlKind kind) const { return kind == kUnbound || m_bBound; }

 private:
  std::unique_ptr<CWnd> m_pWnd;
  bool m_bBound = false;
};

// One row of a table shared by three tests. The ink field does double duty: the combo test puts an
// item height in it and casts it back when comparing.
struct OwnerCase {
  ControlKind kind;
  std::vector<std::string> logged;
  COLORREF ink;  // for drawing and colours; measuring: 23 for the child, 31 for the parent
};

// The entries of the log that mention a word (a button asks for its colours as well as its drawing).
std::vector<std::string> LogOf(const std::string& word) {
  // Keeps the order of the entries and matches substrings, so "draw" finds "child draw 4" as well
  // as "child declines draw", while the colour requests are left out.
  std::vector<std::string> found;
  std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(found),
               [&](const std::string& s) { return s.find(word) != std::string::npos; });
  return found;
}

// Indexed by the enum value, so the order must follow ControlKind. The names also go into the
// screenshot file names.
std::string CaseName(ControlKind kind) {
  const char* names[] = {"unbound", "plain", "virtuals", "entries", "declining"};
  return names[kind];
}

TEST_F(WndTest, AnOwnerDrawButtonDrawsItselfUnlessItLeavesItToItsParent) {
  const OwnerCase cases[] = {
      {kUnbound, {"parent draw 101"}, kParentInk},
      {kPlainWnd, {"parent draw 101"}, kParentInk},
      {kVirtuals, {"child draw 4"}, kChildInk},  // ODT_BUTTON
      {kEntries, {"child draw by entry"}, kChildInk},
      {kDeclining, {"child declines draw", "parent draw 101"}, kParentInk},
  };
  for (const OwnerCase& c : cases) {
    COwnerParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND button = CreateButton(parent.m_hWnd, BS_OWNERDRAW);
    BoundControl control(c.kind, button);
    ASSERT_TRUE(control.Bound(c.kind));
    // Lets the first painting happen before the log is cleared, so the one forced by RedrawWindow
    // is the one compared.
    PumpPending();
    g_log.clear();
    ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // the button's own WM_DRAWITEM
    EXPECT_EQ(c.logged, LogOf("draw")) << CaseName(c.kind);
    Pixels shot = CaptureClient(parent.m_hWnd);
    SaveScreenshot(shot, StringFromUtf8("owner_draw_" + CaseName(c.kind)));
    EXPECT_EQ(c.ink, shot.At(50, 22)) << CaseName(c.kind) << ": the middle of the button";
  }
}

TEST_F(WndTest, AnOwnerDrawComboMeasuresItsItemsUnlessItLeavesThatToItsParent) {
  const OwnerCase cases[] = {
      {kPlainWnd, {"parent measure 101"}, 31},
      {kVirtuals, {"child measure 3"}, 23},  // ODT_COMBOBOX
      {kEntries, {"child measure by entry"}, 23},
      {kDeclining, {"child declines measure", "parent measure 101"}, 31},
  };
  for (const OwnerCase& c : cases) {
    COwnerParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND combo = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                                   10, 10, 120, 200, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), nullptr, nullptr);
    ASSERT_NE(nullptr, combo);
    BoundControl control(c.kind, combo);
    ASSERT_TRUE(control.Bound(c.kind));
    // Drops what was logged while the combo box was being created, when no child object was bound
    // yet and requests could go to the parent alone.
    g_log.clear();
    // A variable-height combo box asks for the height of each item as it is added.
    ASSERT_EQ(0, ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"first")));
    EXPECT_EQ(c.logged, Log()) << CaseName(c.kind);
    // Reads back the height the combo box kept, which shows that the value written by the handler
    // travelled back to the control and was not just logged.
    EXPECT_EQ(static_cast<LRESULT>(c.ink), ::SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0)) << CaseName(c.kind);
  }
}

TEST_F(WndTest, AStaticControlTakesItsColoursFromItselfOrItsParent) {
  const OwnerCase cases[] = {
      {kPlainWnd, {"parent colour 6 of the control"}, kParentInk},  // CTLCOLOR_STATIC
      {kEntries, {"child colour 6"}, kChildInk},
      {kDeclining, {"child declines colour", "parent colour 6 of the control"}, kParentInk},
  };
  for (const OwnerCase& c : cases) {
    COwnerParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND label = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), nullptr, nullptr);
    BoundControl control(c.kind, label);
    ASSERT_TRUE(control.Bound(c.kind));
    PumpPending();
    g_log.clear();
    ::RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The control asks once for each painting; the first is this one.
    std::vector<std::string> logged = LogOf("colour");
    // Further paintings may add repeats, so extra entries are cut off. The minimum keeps resize
    // from padding a short log with empty strings; a missing entry therefore still fails by its
    // length.
    logged.resize(std::min(logged.size(), c.logged.size()));
    EXPECT_EQ(c.logged, logged) << CaseName(c.kind);
    Pixels shot = CaptureClient(parent.m_hWnd);
    SaveScreenshot(shot, StringFromUtf8("ctlcolor_" + CaseName(c.kind)));
    EXPECT_EQ(c.ink, shot.At(50, 22)) << CaseName(c.kind);
  }
}

// Code 1 has two meanings, told apart by the control handle: null means an accelerator, a window
// means a notification. The id is that of the menu entry in each row, so the third row differs
// from the second in the handle alone and must not reach OnMenu.
TEST_F(WndTest, OnCommandServesMenusAndAcceleratorsButNotAControlsCodeOne) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  HWND button = CreateButton(parent.m_hWnd);
  struct Case {
    WORD code;
    HWND control;
    std::vector<std::string> logged;
  } cases[] = {
      {0, nullptr, {"parent command"}},  // a menu item
      {1, nullptr, {"parent command"}},  // an accelerator
      {1, button, {}},                   // a control's notification 1 (a combo's selection change)
      {2, nullptr, {}},
  };
  for (const Case& c : cases) {
    g_log.clear();
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kMenuId, c.code), reinterpret_cast<LPARAM>(c.control));
    EXPECT_EQ(c.logged, Log()) << "code " << c.code;
  }
}

// Presses and releases a key from another thread, as the user's keyboard would.
void PressKeyFromAnotherThread(WORD vk) {
  // The thread is detached and outlives this call, so it captures the key by value. The delay
  // gives the caller time to enter its message loop before the key arrives.
  std::thread([vk] {
    ::Sleep(100);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
  }).detach();
}

TEST_F(WndTest, AnAcceleratorKeyReachesTheCommandsEntry) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  ACCEL accel = {FVIRTKEY, VK_F5, kMenuId};
  HACCEL hAccel = ::CreateAcceleratorTableW(&accel, 1);
  ASSERT_NE(nullptr, hAccel);
  ::SetForegroundWindow(parent.m_hWnd);
  // Injected keys go to the window with the focus in the foreground, so both must be in place
  // before the key is sent.
  parent.SetFocus();
  PumpPending();
  g_log.clear();
  PressKeyFromAnotherThread(VK_F5);
  bool translated = false;
  // Ends as soon as a handler has logged something, or after three seconds if the key does not
  // arrive. The unsigned subtraction stays right even when the tick count wraps around to 0.
  for (DWORD start = ::GetTickCount(); Log().empty() && ::GetTickCount() - start < 3000;) {
    MSG msg;
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::Sleep(10);
      continue;
    }
    // A translated key has already been sent on as WM_COMMAND when this returns, so it must not be
    // dispatched as a key too. The loop then sees the log filled and stops.
    if (::TranslateAcceleratorW(parent.m_hWnd, hAccel, &msg)) {
      translated = true;
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  ::DestroyAcceleratorTable(hAccel);
  EXPECT_TRUE(translated);
  EXPECT_EQ(std::vector<std::string>{"parent command"}, Log());
}

// The requests come before Create returns, so the object must be bound to the window while
// creation is still going on. If binding waited until afterwards, the parent would answer and the
// height would be 31, not 23.
TEST_F(WndTest, AComboMadeByCreateMeasuresItsItemsFromInsideItsCreation) {
  COwnerParent parent;
  ASSERT_TRUE(parent.CreateTop());
  CVirtualOwnerDraw combo;
  g_log.clear();
  // A fixed-height owner-draw combo box asks for its heights while it is being created.
  ASSERT_TRUE(combo.Create(L"COMBOBOX", L"", WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 130, 200), &parent, kButtonId));
  std::vector<std::string> measured = LogOf("measure");
  // Needed because the next comparison builds its expectation from the size of the log: the number
  // of requests is left open, and an empty log would match itself.
  ASSERT_FALSE(measured.empty());
  EXPECT_EQ(std::vector<std::string>(measured.size(), "child measure 3"), measured);
  EXPECT_EQ(&combo, CWnd::FromHandlePermanent(combo.m_hWnd));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(combo.m_hWnd, GWLP_WNDPROC)) << "subclassed after all";
  EXPECT_EQ(23, combo.SendMessage(CB_GETITEMHEIGHT, 0, 0));
}

// --- handlers that throw ---

enum ThrowKind { kNoThrow, kThrowCException, kThrowStd, kThrowInt };
// Indexed by the enum value, so the order must follow ThrowKind. The test names are made from
// these strings.
const char* ThrowName(ThrowKind kind) {
  const char* names[] = {"nothing", "CException", "std::exception", "int"};
  return names[kind];
}

// Reports its own destruction, which lets a test tell whether whoever caught the exception also
// released it.
class CCountedException : public CException {
 public:
  explicit CCountedException(bool* deleted) : m_pDeleted(deleted) {}
  ~CCountedException() override { *m_pDeleted = true; }

 private:
  bool* m_pDeleted;
};

// SetUp stores the test parameter here and the window handlers read it, because they are called by
// Windows and cannot be handed the parameter directly.
ThrowKind g_throw = kNoThrow;
bool g_exceptionDeleted = false;

// Covers three ways to throw: a heap object thrown by pointer, which the catcher has to release, a
// standard exception thrown by value, and a plain int that has no exception type at all.
void ThrowAsAsked() {
  switch (g_throw) {
    case kNoThrow: return;
    case kThrowCException: throw new CCountedException(&g_exceptionDeleted);
    case kThrowStd: throw std::runtime_error("handler failed");
    case kThrowInt: throw 42;
  }
}

const UINT kOuter = WM_APP + 10;
const UINT kInner = WM_APP + 11;

class CThrowingWnd : public CWnd {
 public:
  // Off by default, so the tests that need a finished window can create one even though g_throw is
  // already set.
  bool m_bThrowInCreate = false;
  int m_nPaints = 0;

 protected:
  int OnCreate(LPCREATESTRUCTW cs) {
    if (m_bThrowInCreate) ThrowAsAsked();
    return CWnd::OnCreate(cs);
  }
  LRESULT OnSetText(WPARAM, LPARAM) {
    ::Log("settext");
    // Throws before Default is reached, so in the throwing cases the text can only be set if the
    // layer itself gives the message its default processing after catching the exception.
    ThrowAsAsked();
    return Default();
  }
  LRESULT OnOuter(WPARAM, LPARAM) {
    // The nested send makes kInner the current message for a while. The record of kOuter must be
    // put back afterwards, even when the inner handler left by an exception.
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
    // Counted before the throw, so a painting that fails is counted too. The throw comes before
    // CPaintDC exists, so nothing in this handler has validated the window yet.
    ++m_nPaints;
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
    // Reset before the base class pumps the remaining messages, so that no handler reached from
    // there throws.
    g_throw = kNoThrow;
    WndTest::TearDown();
  }
  // The flag must be set for kThrowCException and clear for the other kinds. The second check
  // catches a current message left behind when an exception skipped the normal way out.
  void ExpectReleased() {
    EXPECT_EQ(GetParam() == kThrowCException, g_exceptionDeleted) << "a CException is released with Delete";
    EXPECT_EQ(nullptr, CWnd::GetCurrentMessage()) << "no message is current outside the window procedure";
  }
};

// The outcome is the same for each kind, including kNoThrow: one handler call, TRUE as the edit
// control's answer, and the text stored.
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
  // OnInner answers 1 when it returns normally. When it throws, the answer comes from default
  // processing, which gives 0 for a message it does not know.
  std::string inner = GetParam() == kNoThrow ? "1" : "0";  // a private message's default answer is 0
  EXPECT_EQ(std::vector<std::string>{"inner answered " + inner + ", outer still current"}, Log());
  ExpectReleased();
}

// An exception in OnCreate has to act like a returned -1: creation fails and the object ends up
// without a handle. The kNoThrow row checks that the same path succeeds otherwise.
TEST_P(WndThrowTest, AWindowWhoseCreationThrowsIsRefused) {
  CThrowingWnd wnd;
  wnd.m_bThrowInCreate = true;
  bool threw = GetParam() != kNoThrow;
  EXPECT_EQ(!threw, !!wnd.CreateEx(0, OurClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(threw, wnd.m_hWnd == nullptr);
  ExpectReleased();
}

TEST_P(WndThrowTest, APaintThatThrowsStillValidatesTheWindow) {
  CThrowingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, OurClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
  PumpMessages(100);
  // Windows repeats WM_PAINT for as long as part of the window is invalid, so a window left
  // unvalidated after the exception would run this count far past 1 while messages are pumped.
  EXPECT_EQ(1, wnd.m_nPaints) << "painted once, not again and again";
  EXPECT_FALSE(::GetUpdateRect(wnd.m_hWnd, nullptr, FALSE));
  ExpectReleased();
}

INSTANTIATE_TEST_SUITE_P(Throws, WndThrowTest, ::testing::Values(kNoThrow, kThrowCException, kThrowStd, kThrowInt),
                         [](const ::testing::TestParamInfo<ThrowKind>& info) {
                           // Test names may not hold punctuation, so it is stripped:
                           // "std::exception" becomes "stdexception". The results must stay
                           // distinct from one another.
                           std::string name = ThrowName(info.param);
                           name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return !isalnum(static_cast<unsigned char>(ch)); }),
                                      name.end());
                           return name;
                         });

// --- the main message loop ---

const UINT kRepaint = WM_APP + 20;
const UINT kNestedLoop = WM_APP + 21;

// A design view that makes temporary wrappers in each paint, as an object painting into the
// host's context does: the context, and the brush its selection gives back, new in each paint.
class CDesignView : public CWnd {
 public:
  // Atomic because the driver thread reads it while the window's thread counts. The wrapper
  // maximum is a plain field: it is touched on the window's thread alone.
  std::atomic<int> m_nPaints{0};
  size_t m_nMostWrappers = 0;

 protected:
  void OnPaint() {
    CPaintDC paint(this);
    CDC* pDC = CDC::FromHandle(paint.m_hDC);
    CBrush brush(RGB(0, 120, m_nPaints.load() % 256));
    // The old brush must be selected back before the local brush is destroyed at the end of the
    // handler. Asking for it also makes a wrapper, which is part of the load this paint puts on
    // the maps.
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->Rectangle(2, 2, 30, 30);
    pDC->SelectObject(pOld);
    GetParent();
    ++m_nPaints;
    // Taken at the end of the paint, when this paint's wrappers have joined those left from
    // earlier ones, so the maximum shows whether they pile up.
    m_nMostWrappers = std::max(m_nMostWrappers, AfxGetTempMapCount());
  }
  LRESULT OnRepaint(WPARAM, LPARAM) {
    // Paints before it returns, so each posted request gives a paint of its own; plain
    // invalidation could merge several into one.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return m_nPaints;
  }
  LRESULT OnNestedLoop(WPARAM, LPARAM) {
    // Makes one wrapper that the running handler might still be using. The quit request is posted
    // beforehand, so the nested loop ends by itself; it must not free the wrapper although it
    // finds its queue idle.
    CWnd::FromHandle(::GetDesktopWindow());
    ::PostQuitMessage(9);
    int code = AfxRunMessageLoop();
    ::Log("nested loop ended with " + std::to_string(code) +
          (AfxGetTempMapCount() > 0 ? ", wrappers kept" : ", wrappers freed"));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDesignView, CWnd)
  ON_WM_PAINT()
  ON_MESSAGE(kRepaint, &CDesignView::OnRepaint)
  ON_MESSAGE(kNestedLoop, &CDesignView::OnNestedLoop)
END_MESSAGE_MAP()

TEST_F(WndTest, TheMainLoopFreesEachPaintsWrappersWhenTheQueueIsIdle) {
  CDesignView view;
  ASSERT_TRUE(view.CreateEx(0, OurClass(), L"design view", WS_POPUP | WS_VISIBLE, 20, 20, 60, 60, nullptr, nullptr));
  const int kPaints = 1000;
  HWND hView = view.m_hWnd;
  // The repaints are asked for through the queue, as the host's own repaints come, one at a
  // time with a pause after each (the queue's idle moment), then the view is closed. A message
  // sent from another thread would not do: the loop handles those inside its wait, without an
  // idle moment between them, as the host application's loop does.
  CDesignView* pView = &view;
  std::thread driver([hView, pView] {
    for (int i = 0; i < kPaints; ++i) {
      ::PostMessageW(hView, kRepaint, 0, 0);
      // Waits until more than i paints are counted before asking for the next. The limit on the
      // waiting means a lost repaint slows the test down instead of hanging it.
      for (int waited = 0; pView->m_nPaints.load() <= i && waited < 5000; ++waited) ::Sleep(1);
      ::Sleep(2);
    }
    ::PostMessageW(hView, WM_CLOSE, 0, 0);
  });
  // Given a main window, the loop ends when that window is destroyed, which the default handling
  // of WM_CLOSE brings about; no quit code is involved, hence 0.
  int code = AfxRunMessageLoop(hView);
  // The thread holds a pointer to view, so it must have finished before view goes out of scope.
  driver.join();
  EXPECT_EQ(0, code) << "the loop ends with its main window";
  EXPECT_FALSE(::IsWindow(hView));
  // At least, not exactly: showing the window can cause a paint beyond those asked for.
  EXPECT_GE(view.m_nPaints, kPaints);
  // A paint makes three wrappers. The loop may find the next repaint already waiting now and
  // then, so a few paints' worth may meet; without the idle freeing they reach hundreds.
  EXPECT_LE(view.m_nMostWrappers, 30u) << "the wrappers do not grow with the paints";
  EXPECT_EQ(0u, AfxGetTempMapCount());
}

TEST_F(WndTest, TheMainLoopEndsAtQuitAndLeavesAHandlersWrappersToTheOuterLoop) {
  ::PostQuitMessage(4);
  // The quit request is already waiting, so the loop returns at once with its code, 4.
  EXPECT_EQ(4, AfxRunMessageLoop());

  CDesignView view;
  ASSERT_TRUE(view.CreateEx(0, OurClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Clears wrappers left by creating the view, so that the "wrappers kept" logged below refers to
  // those made while the message was handled.
  AfxDeleteTempMaps();
  g_log.clear();
  view.SendMessage(kNestedLoop);
  EXPECT_EQ(std::vector<std::string>{"nested loop ended with 9, wrappers kept"}, Log());
}
