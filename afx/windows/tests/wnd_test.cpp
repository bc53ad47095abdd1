// CWnd on real windows: binding, subclassing, message maps with reflection, lifetime, and the
// modal loop with PreTranslateMessage.
#include "afx/windows/tests/wnd_test_support.h"

namespace {

// A control that handles its own notifications and owner drawing.
class CConsumingChild : public CWnd {
 protected:
  // A plain reflected entry consumes the click: the parent's own handler stays silent, unlike with
  // the _EX form that CPassingChild uses.
  void OnClicked() { Log("child clicked"); }
  // The answer 9 differs from the 5 that the parent gives, so the result of WM_NOTIFY alone tells
  // which of the two handled it.
  void OnReflectedNotify(NMHDR*, LRESULT* result) {
    Log("child notify");
    *result = 9;
  }
  // An ON_MESSAGE entry gets the raw parameters, so the handler itself casts lParam back to the
  // structure. Its TRUE travels back through the parent as the result of the parent's WM_DRAWITEM.
  LRESULT OnDrawItem(WPARAM, LPARAM l) {
    Log("child draw " + std::to_string(reinterpret_cast<DRAWITEMSTRUCT*>(l)->CtlID));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CConsumingChild, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, &CConsumingChild::OnClicked)
  ON_NOTIFY_REFLECT(kNotifyCode, &CConsumingChild::OnReflectedNotify)
  ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, &CConsumingChild::OnDrawItem)
END_MESSAGE_MAP()

// A control that sees its click and lets the parent see it too.
class CPassingChild : public CWnd {
 protected:
  // The return value decides who else sees the click: FALSE lets it go on to the parent, TRUE
  // would stop it here.
  BOOL OnClicked() {
    Log("child clicked");
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

// There is no entry for WM_NOTIFY here, so a notification sent to a CPassingChild falls to the
// parent and yields 5 in the cases below.
BEGIN_MESSAGE_MAP(CPassingChild, CWnd)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CPassingChild::OnClicked)
END_MESSAGE_MAP()



TEST_F(WndTest, CreateExBindsOurClassAtItsFirstMessage) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  EXPECT_EQ(&parent, CWnd::FromHandlePermanent(parent.m_hWnd));
  EXPECT_EQ(&parent, CWnd::FromHandle(parent.m_hWnd));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(parent.m_hWnd, GWLP_WNDPROC));
  // An ASSERT rather than an EXPECT, because the next lines index the first two entries. Only a
  // lower bound is checked, since creation may log more after them.
  ASSERT_GE(Log().size(), 2u);
  EXPECT_EQ("parent bound", Log()[0]) << "bound before WM_CREATE";
  EXPECT_EQ("parent create", Log()[1]);
}

TEST_F(WndTest, AFailedCreateLeavesTheObjectUnbound) {
  CTestParent parent;
  // Answering WM_CREATE with -1 makes the system destroy the half-made window and return null from
  // the creation call. By then the object is already bound, so it has to be unbound again on the
  // way out.
  parent.m_nCreateResult = -1;
  EXPECT_FALSE(parent.CreateTop());
  EXPECT_EQ(nullptr, parent.m_hWnd);
  EXPECT_EQ((std::vector<std::string>{"parent bound", "parent create"}), Log());
}

TEST_F(WndTest, MessagesReachTheirHandlersWithTheirArgumentsCracked) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  // The values are chosen to catch wrong cracking. MAKELPARAM(3, 0x14D) must split into repeat
  // count 3 and flags 333. MAKELPARAM(-5, 7) stores 0xFFFB in its low word, which must come out
  // sign-extended as -5 and not as 65531.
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
    // Creating the parent and the case before this one have left entries in the shared log;
    // without the clearing the comparison with a single entry would fail.
    g_log.clear();
    EXPECT_EQ(c.result, parent.SendMessage(c.message, c.w, c.l)) << c.logged;
    EXPECT_EQ(std::vector<std::string>{c.logged}, Log());
  }
}

TEST_F(WndTest, NotificationsGoToTheControlFirstAndToTheParentUnlessConsumed) {
  enum Kind { kPlain, kConsuming, kPassing };
  enum Event { kClick, kNotify, kDraw };
  // Each row gives the kind of child, the event, the result of the message sent to the parent, and
  // the log in order. Where both handle an event, the child's entry has to come first.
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
    // Both objects are made in each round, but at most one takes the button. They are declared
    // after the parent, so they are destroyed before it, while the parent window still exists.
    CConsumingChild consuming;
    CPassingChild passing;
    if (c.child == kConsuming) {
      ASSERT_TRUE(consuming.SubclassWindow(button));
    }
    if (c.child == kPassing) {
      ASSERT_TRUE(passing.SubclassWindow(button));
    }
    g_log.clear();
    // Stays 0 for a click: BM_CLICK goes to the button and its return value is not kept, so the
    // click cases expect 0 throughout.
    LRESULT result = 0;
    if (c.event == kClick) {
      ::SendMessageW(button, BM_CLICK, 0, 0);  // the button sends its real BN_CLICKED
    } else if (c.event == kNotify) {
      // The notification is made by hand and sent to the parent, as a real control would do. The
      // window handle in the header names the control it comes from, and the identifier 101 shows
      // up in the parent's log entry.
      NMHDR hdr = {button, kButtonId, kNotifyCode};
      result = parent.SendMessage(WM_NOTIFY, kButtonId, reinterpret_cast<LPARAM>(&hdr));
    } else {
      // The rest of the structure stays zero, as the handlers in this test use no drawing fields.
      // With a plain button nobody handles the message, hence the result 0 and the empty log.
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
  // What PreSubclassWindow saw is kept here, because the test can look only after SubclassWindow
  // has returned, when the procedure has already been replaced.
  HWND m_hWndAtPreSubclass = nullptr;
  WNDPROC m_pfnProcAtPreSubclass = nullptr;

 protected:
  void PreSubclassWindow() override {
    m_hWndAtPreSubclass = m_hWnd;
    m_pfnProcAtPreSubclass = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
  }
  // Logs the text, then lets Default hand the current message to the procedure that the window had
  // before. Without that call the edit control would never store the text, and reading it back
  // would not give "abc".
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
  // Read before subclassing, as the reference for two checks: the procedure seen by
  // PreSubclassWindow, and the one restored by Detach.
  LONG_PTR original = ::GetWindowLongPtrW(edit, GWLP_WNDPROC);
  CTextWatcher watcher;
  ASSERT_TRUE(watcher.SubclassWindow(edit));
  EXPECT_EQ(edit, watcher.m_hWndAtPreSubclass);
  EXPECT_EQ(original, reinterpret_cast<LONG_PTR>(watcher.m_pfnProcAtPreSubclass)) << "PreSubclassWindow comes first";
  EXPECT_EQ(&watcher, CWnd::FromHandle(edit));

  watcher.SetWindowText(L"abc");
  CString text;
  watcher.GetWindowText(text);
  EXPECT_EQ(CString(L"abc"), text) << "Default passed WM_SETTEXT to the edit control";
  EXPECT_EQ(std::vector<std::string>{"settext abc"}, Log());

  CTextWatcher second;
  // The edit still belongs to watcher, so both ways of binding must refuse. The refusal must also
  // leave second usable, since it attaches to the same window further down.
  EXPECT_FALSE(second.SubclassWindow(edit)) << "one object per window";
  EXPECT_FALSE(second.Attach(edit));

  EXPECT_EQ(edit, watcher.Detach());
  EXPECT_EQ(original, ::GetWindowLongPtrW(edit, GWLP_WNDPROC)) << "given up, the window has its procedure back";
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
  // With no bound object left, FromHandle still yields a wrapper for the handle, whereas
  // FromHandlePermanent gives null. The wrapper must be a new object and not the watcher that has
  // just let go.
  CWnd* temporary = CWnd::FromHandle(edit);
  ASSERT_NE(nullptr, temporary);
  EXPECT_NE(static_cast<CWnd*>(&watcher), temporary);
  EXPECT_EQ(edit, temporary->m_hWnd);
  EXPECT_TRUE(second.Attach(edit)) << "free again";
  // Let go before the window is destroyed, so that the destructor of second has no window left to
  // act on.
  EXPECT_EQ(edit, second.Detach());
  ::DestroyWindow(edit);
}

// A top-level window that is never shown, of a system class and with no object bound to it. The
// caller destroys it.
HWND CreatePlainWindow() {
  return ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 30, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(WndTest, AWindowsObjectIsTheOneTheLayerBoundNoMatterWhatPropertiesTheWindowCarries) {
  // Any process may set a property on any window: the name the layer once used, holding an
  // address that is no object of ours, makes no object.
  HWND marked = CreatePlainWindow();
  ASSERT_NE(nullptr, marked);
  // A live object's address goes into the property, so a lookup that believed the property would
  // return &stranger and fail the check cleanly instead of crashing.
  CWnd stranger;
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
  CWnd attached;
  ASSERT_TRUE(attached.Attach(gone));
  ASSERT_TRUE(::DestroyWindow(gone));
  // The lookup must give null although the object still holds the old handle value. Detach then
  // returns that value, even though the window is gone.
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(gone));
  EXPECT_EQ(gone, attached.Detach());

  HWND kept = CreatePlainWindow();
  ASSERT_NE(nullptr, kept);
  CWnd first;
  ASSERT_TRUE(first.Attach(kept));
  // Starts as non-null, so that the null found after the join can only have come from the lookup
  // on the other thread.
  CWnd* seenElsewhere = &first;
  // The lambda uses locals by reference; the immediate join keeps them alive for the thread and
  // makes its writes visible to the checks that follow.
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

// A window of no interest but its handle.
HWND CreateMessageOnlyWindow() {
  return ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Makes windows (message-only ones, which cost the window server least) until one has the handle
// value of gone, a window that was destroyed; null when none had it. Windows share their handle
// values with the window server's other objects, of which a menu costs least: menus made and
// destroyed one after another take the place gone freed again and again, until its value comes
// round to gone's; as many more, and the next object made there, a window, has it. Another
// program of the server that makes an object in between takes the place (Wine's own services do
// while they start): then null.
HWND WindowWithTheHandleOf(HWND gone) {
  int period = 0;
  // Counts how many menus it takes until one gets the value of gone. The limit of 65552 tries ends
  // the search when the value never comes round; period then stays 0 and the function gives up.
  for (int made = 1; made <= 0x10000 + 16 && !period; ++made) {
    HMENU menu = ::CreateMenu();
    if (!menu) return nullptr;
    if (reinterpret_cast<HANDLE>(menu) == reinterpret_cast<HANDLE>(gone)) period = made;
    ::DestroyMenu(menu);
  }
  if (!period) return nullptr;
  // One menu fewer than the period, so that the window is the object that completes the next
  // round. If the fifth menu matched, four more are made and the window comes fifth.
  for (int made = 1; made < period; ++made) ::DestroyMenu(::CreateMenu());
  HWND again = CreateMessageOnlyWindow();
  // A window with another handle value is destroyed here, so the caller has something to destroy
  // only when the result is not null.
  if (again == gone) return again;
  if (again) ::DestroyWindow(again);
  return nullptr;
}

TEST_F(WndTest, AWindowGoneWhileAttachedHandsNoObjectToTheNextWindowOfItsHandle) {
  // Attached, not subclassed, and destroyed behind the object's back: nothing looks the handle
  // up until the system hands its value out again, to a new window of this thread.
  for (int attempt = 1; attempt <= 8; ++attempt) {
    SCOPED_TRACE(testing::Message() << "attempt " << attempt);
    HWND gone = CreateMessageOnlyWindow();
    ASSERT_NE(nullptr, gone);
    CWnd attached;
    ASSERT_TRUE(attached.Attach(gone));
    ASSERT_TRUE(::DestroyWindow(gone));
    HWND again = WindowWithTheHandleOf(gone);
    // The value could not be reproduced, so another attempt is made. The object lets go first: its
    // destructor destroys a window it still holds, and this handle no longer names the object's
    // window.
    if (!again) {
      attached.Detach();
      continue;
    }
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(again)) << "the new window is not the old object's";
    CWnd* temporary = CWnd::FromHandle(again);
    EXPECT_NE(static_cast<CWnd*>(&attached), temporary);
    CWnd second;
    EXPECT_TRUE(second.Attach(again)) << "the new window can have an object of its own";
    EXPECT_EQ(&second, CWnd::FromHandlePermanent(again));
    // Both objects hold the same handle value at this point. Detaching the old one must not remove
    // the entry that now belongs to second, which the next line checks.
    EXPECT_EQ(gone, attached.Detach()) << "the old object gives up what it held";
    EXPECT_EQ(&second, CWnd::FromHandlePermanent(again)) << "and leaves the new binding alone";
    EXPECT_EQ(again, second.Detach());
    ::DestroyWindow(again);
    // One successful attempt proves the point; the failure below is reached only when all eight
    // attempts found no matching window.
    return;
  }
  FAIL() << "no new window had the handle value of the one destroyed";
}

// A control of a class not ours that tells its parent about itself from inside its creation, as
// an owner-draw list measures its items, and then refuses to be made.
HWND g_failingControl = nullptr;
// Everything but WM_CREATE gets default handling, so creation proceeds normally up to that
// message. The handle is saved in a global because the failed creation returns null and the test
// needs the value later. SendMessage is synchronous, so the parent handles the click while the
// control is still being made; the -1 then ends the creation.
LRESULT CALLBACK FailingControlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CREATE) return ::DefWindowProcW(hWnd, message, wParam, lParam);
  g_failingControl = hWnd;
  ::SendMessageW(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hWnd));
  return -1;
}

TEST_F(WndTest, AControlAttachedDuringACreationThatFailedIsLetGo) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &FailingControlProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"LvTestFailingControl";
  ::RegisterClassW(&wc);
  // On a thread of its own, which watches no window creations (it attaches nothing itself).
  std::thread([] {
    // The parent is made on this thread because a window belongs to the thread that creates it.
    // ASSERT and return leave only the lambda; the test itself goes on at the join.
    CTestParent parent;
    ASSERT_TRUE(parent.CreateTop());
    for (int attempt = 1; attempt <= 8; ++attempt) {
      SCOPED_TRACE(testing::Message() << "attempt " << attempt);
      // Cleared for each attempt, so that a non-null value afterwards shows that WM_CREATE ran
      // this time and is not left over from the previous round.
      g_failingControl = nullptr;
      CWnd control;
      EXPECT_FALSE(control.Create(L"LvTestFailingControl", L"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, kButtonId));
      EXPECT_EQ(nullptr, control.m_hWnd);
      ASSERT_NE(nullptr, g_failingControl) << "the control was attached while it was made";
      HWND again = WindowWithTheHandleOf(g_failingControl);
      // Nothing needs detaching before the next attempt: the failed creation has already left
      // control without a handle.
      if (!again) continue;
      EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(again)) << "the new window is not the failed control's";
      ::DestroyWindow(again);
      return;
    }
    FAIL() << "no new window had the handle value of the control";
  }).join();
}

TEST_F(WndTest, CreateExOfASystemClassSubclassesIt) {
  CTestParent parent;
  ASSERT_TRUE(parent.CreateTop());
  CConsumingChild button;
  // BUTTON has a window procedure of its own, so AfxWndProc has to be put in its place, while the
  // original keeps doing the button's work.
  ASSERT_TRUE(button.Create(L"BUTTON", L"Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34), &parent, kButtonId));
  EXPECT_EQ(&button, CWnd::FromHandlePermanent(button.m_hWnd));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(button.m_hWnd, GWLP_WNDPROC));
  EXPECT_EQ(static_cast<int>(kButtonId), button.GetDlgCtrlID());
  EXPECT_EQ(&parent, button.GetParent());
  g_log.clear();
  // The click makes a full round: the button's original procedure handles BM_CLICK and sends
  // BN_CLICKED to the parent, which reflects it to this object.
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(std::vector<std::string>{"child clicked"}, Log());
}

// Must be created with new, because it deletes itself once its window is gone. The flag belongs to
// the caller and has to outlive the object.
class CSelfDeleting : public CWnd {
 public:
  explicit CSelfDeleting(bool* deleted) : m_pDeleted(deleted) {}
  ~CSelfDeleting() override { *m_pDeleted = true; }

 protected:
  void PostNcDestroy() override { delete this; }

 private:
  bool* m_pDeleted;
};

TEST_F(WndTest, TheObjectIsLetGoAtTheLastMessageAndMayDeleteItself) {
  bool deleted = false;
  CSelfDeleting* p = new CSelfDeleting(&deleted);
  ASSERT_TRUE(p->CreateEx(0, OurClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The handle is copied because p dangles as soon as DestroyWindow returns; from there on only
  // the handle and the flag may be used.
  HWND h = p->m_hWnd;
  ::DestroyWindow(h);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(h));
}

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
    // UnsubclassWindow returns the handle and leaves the object without a window, so the
    // destructor has nothing to destroy. The test then has to destroy the window itself.
    kept = parent.UnsubclassWindow();  // given up: the window outlives the object
  }
  EXPECT_TRUE(::IsWindow(kept));
  ::DestroyWindow(kept);
}

class CDerivedParent : public CTestParent {
 protected:
  // Returns 77 where the base class's handler for the same message returns 9, so the result shows
  // which map was searched first.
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
  // The derived map has no entry for WM_SIZE, so the search continues in the base map, whose
  // handler logs "size 0 3 4".
  parent.SendMessage(WM_SIZE, 0, MAKELPARAM(3, 4));
  EXPECT_EQ((std::vector<std::string>{"derived private", "size 0 3 4"}), Log());
}

const UINT kDestroy = WM_APP + 3;

// Consumes the letter Q before dispatch, for itself and its children, ends its modal loop on
// kEnd and destroys its window on kDestroy; a heap object deletes itself with its window.
class CModalWnd : public CWnd {
 public:
  // Null is for an object on the stack. A non-null flag marks a heap object and also turns on the
  // self-deletion in PostNcDestroy.
  explicit CModalWnd(bool* deleted = nullptr) : m_pDeleted(deleted) {}
  ~CModalWnd() override {
    if (m_pDeleted) *m_pDeleted = true;
  }
  // TRUE tells the loop that the message is used up, so it is not dispatched and OnKeyDown never
  // sees it. FALSE lets it go on to the next window up the chain and then to dispatch.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q') {
      ::Log(std::string("pretranslate Q for ") + (pMsg->hwnd == m_hWnd ? "me" : "a child"));
      return TRUE;
    }
    return FALSE;
  }

 protected:
  void OnKeyDown(UINT ch, UINT, UINT) { ::Log("keydown " + std::to_string(ch)); }
  LRESULT OnEnd(WPARAM w, LPARAM) {
    EndModalLoop(static_cast<int>(w));
    return 0;
  }
  // A non-zero wParam ends the loop with that result before the window goes; zero destroys the
  // window while the loop is still running. For a heap object DestroyWindow also deletes this, so
  // no member may be touched after it.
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
  PumpPending();
  g_log.clear();
  // All messages are queued before the loop starts, so it finds its end without waiting. 'A' is
  // dispatched and logged as 65, both Qs are taken before dispatch, and kEnd comes last with the
  // result 7.
  modal.PostMessage(WM_KEYDOWN, 'A', 1);
  ::PostMessageW(child, WM_KEYDOWN, 'Q', 1);
  modal.PostMessage(WM_KEYDOWN, 'Q', 1);
  modal.PostMessage(kEnd, 7, 0);
  EXPECT_EQ(7, modal.RunModalLoop());
  EXPECT_EQ((std::vector<std::string>{"keydown 65", "pretranslate Q for a child", "pretranslate Q for me"}), Log());

  ::PostQuitMessage(3);
  // WM_QUIT ends the loop with -1 rather than with its exit code. The message must be back in the
  // queue afterwards, and taking it out here keeps it from ending a later loop on this thread.
  EXPECT_EQ(-1, modal.RunModalLoop());
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is left for the outer loop";
  EXPECT_EQ(3u, msg.wParam);
}

TEST_F(WndTest, AModalLoopWhoseWindowGoesEndsWithoutTouchingTheObject) {
  struct Case {
    bool endFirst;
    int result;
  } cases[] = {{true, 5}, {false, -1}};
  for (const Case& c : cases) {
    bool deleted = false;
    // On the heap, because the object deletes itself while RunModalLoop is still on the stack.
    // After that call the test reads only its own flag, never the pointer.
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
  // The client area is 120 by 80, so deflating by 20 leaves (20, 20, 100, 60). The right and
  // bottom edges are exclusive: the white corner is at (20, 20) and the black one at (99, 59), the
  // points the test samples. CPaintDC validates the window when it goes out of scope; otherwise
  // WM_PAINT would keep coming.
  void OnPaint() {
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

  // Counted after the first painting and capture, so that objects made once by those do not
  // disturb the comparison. Fifty rounds turn even a single handle lost per round into a clear
  // difference.
  const int before = GdiObjectCount();
  for (int i = 0; i < 50; ++i) {
    CClientDC client(&painter);
    client.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    CWindowDC window(&painter);
  }
  EXPECT_EQ(before, GdiObjectCount());
  // The same point was blue in the first capture, so red shows that the client context drew
  // straight onto the window, outside any WM_PAINT.
  EXPECT_EQ(RGB(255, 0, 0), CaptureClient(painter.m_hWnd).At(5, 5));
}

}  // namespace
