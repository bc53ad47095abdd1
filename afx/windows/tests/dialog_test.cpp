// CDialog on real windows: modal runs ended by keys and clicks, PreTranslateMessage during the
// run, the dialog-initialisation resource, data exchange in both directions, the refused
// integer with its message box, and the dialog procedure's results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/windows/controls.h"
#include "afx/windows/data_exchange.h"
#include "afx/windows/tests/dialog_test_ids.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

// Runs CDialog both ways: modally, with a UserSession lambda typing and clicking while DoModal
// pumps messages, and modelessly through Create, with messages sent straight to the window. Most
// tests use CFieldsDialog, whose public fields are set before the window exists and compared after
// DoDataExchange has moved them. The watched windows append to the shared g_seen, which the
// fixture empties before each test, so the order of message routing can be compared. Lambdas that
// drive a modal dialog finish with CloseIfStillOpen, because DoModal returns only once the dialog
// has ended.
const UINT kProbe = WM_APP + 5;
const UINT kAnswer = WM_APP + 9;

// What PreTranslateMessage saw, in order: "<who>:<message>".
std::vector<std::string> g_seen;

// An empty result means the message is of no interest and Note drops it. Paints, timers and mouse
// moves vary from run to run and would make an exact comparison of g_seen impossible.
std::string Kind(UINT message) {
  if (message == WM_KEYDOWN) return "keydown";
  if (message == kProbe) return "probe";
  return "";
}

void Note(const char* who, const MSG* pMsg) {
  std::string kind = Kind(pMsg->message);
  if (!kind.empty()) g_seen.push_back(std::string(who) + ":" + kind);
}

class CWatchedEdit : public CEdit {
 public:
  // Logs before calling the base class, so the entry is made even when the base class consumes the
  // message. It is reached only because DDX_Control binds the dialog's edit to this object.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    Note("edit", pMsg);
    return CEdit::PreTranslateMessage(pMsg);
  }
};

class COwnerWnd : public CWnd {
 public:
  BOOL CreateTop() {
    return CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), L"owner",
                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, nullptr, nullptr);
  }
  // Returning FALSE leaves the message unhandled, so it is still dispatched to the window it was
  // meant for.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    Note("owner", pMsg);
    return FALSE;
  }
};

class CFieldsDialog : public CDialog {
 public:
  explicit CFieldsDialog(CWnd* pParent = nullptr, UINT nIDTemplate = IDD_FIELDS) : CDialog(nIDTemplate, pParent) {}

  // These starting values are what the dialog shows first and what a cancelled run must leave
  // untouched; the 7 here is the number expected after Escape.
  int m_nNumber = 7;
  CString m_strName = L"tile";
  int m_nOrientation = 1;
  CString m_strTarget = L"_self";
  int m_nFlag = BST_UNCHECKED;
  CWatchedEdit m_editNumber;
  // Zero means the dialog starts normally; any other value is passed to EndDialog during
  // initialisation.
  int m_nEndInInit = 0;
  int m_nDefIdCalls = 0;

 protected:
  // The same list serves loading and saving, with pDX carrying the direction. It runs on every
  // UpdateData, so DDX_Control must cope with an edit that is already bound.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_NUMBER, m_editNumber);
    DDX_Text(pDX, IDC_NUMBER, m_nNumber);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_CBIndex(pDX, IDC_ORIENTATION, m_nOrientation);
    DDX_CBString(pDX, IDC_TARGET, m_strTarget);
    DDX_Check(pDX, IDC_FLAG, m_nFlag);
  }
  // The base class goes first because it fills the combo boxes and loads the fields into the
  // controls. Its result is passed on, as it tells the dialog manager whether to set the default
  // focus.
  BOOL OnInitDialog() override {
    BOOL focusFirst = CDialog::OnInitDialog();
    if (m_nEndInInit) EndDialog(m_nEndInInit);
    return focusFirst;
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    Note("dialog", pMsg);
    return CDialog::PreTranslateMessage(pMsg);
  }
  LRESULT OnAnswer(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2); }
  // Counts the call and then lets Default() supply the answer, so a test can see both that the
  // handler ran and that the dialog manager's result came through it.
  LRESULT OnGetDefId(WPARAM, LPARAM) {
    ++m_nDefIdCalls;
    return Default();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFieldsDialog, CDialog)
  ON_MESSAGE(kAnswer, &CFieldsDialog::OnAnswer)
  ON_MESSAGE(DM_GETDEFID, &CFieldsDialog::OnGetDefId)
END_MESSAGE_MAP()

// The entries of a combo box of the dialog, in order.
std::vector<CString> Entries(HWND hDlg, int nID) {
  std::vector<CString> entries;
  CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(hDlg, nID)));
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    entries.push_back(text);
  }
  return entries;
}

// Ends a dialog a failed step left open, so the test fails instead of hanging.
void CloseIfStillOpen(HWND hWnd) {
  if (!WaitForWindowGone(hWnd, 3000)) {
    // ADD_FAILURE records the failure without leaving the function, so the cancel command after it
    // is still posted and the modal run can end.
    ADD_FAILURE() << "the window is still open; closing it";
    ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
  }
}

// The message box AfxMessageBox shows (captioned with the application's name): its text, then
// dismissed with Enter; its owner in *pOwner.
CString AnswerMessageBox(LPCWSTR screenshot = nullptr, HWND* pOwner = nullptr) {
  HWND box = WaitForWindow(L"Lumivane Dialog Test", L"#32770");
  // Returns a text that no test expects, so a message box that never appears shows up as a plain
  // mismatch.
  if (!box) return L"(no message box)";
  // The owner, the text and the screenshot must all be taken before Enter is pressed, since the
  // box and its controls are destroyed by it.
  if (pOwner) *pOwner = ::GetWindow(box, GW_OWNER);
  CString text = TextOf(::GetDlgItem(box, 0xFFFF));
  if (screenshot) SaveScreenshot(CaptureWindow(box), screenshot);
  PressKey(VK_RETURN);
  // Waiting until the box is gone lets the caller go on to look at the dialog and its focus
  // without the box still in the way.
  WaitForWindowGone(box);
  return text;
}

class DialogTest : public ::testing::Test {
 protected:
  // The log is global and outlives a test, so entries from an earlier one would otherwise be mixed
  // in.
  void SetUp() override { g_seen.clear(); }
  void TearDown() override {
    PumpPending();
    AfxDeleteTempMaps();
  }
};

TEST_F(DialogTest, DoModalEndsByKeysAndClicksAndGivesTheOwnerBack) {
  // Typing 42 and pressing Enter stores 42, while typing it and cancelling leaves 7, because only
  // OK copies the controls into the fields. OK without typing writes the same 7 back.
  struct Case {
    const char* name;
    bool typeNumber;  // type 42 into the focused number box first
    WORD key;         // or 0 for a click on the button
    int button;
    INT_PTR result;
    int number;
  } cases[] = {
      {"Enter", true, VK_RETURN, 0, IDOK, 42},
      {"Escape", true, VK_ESCAPE, 0, IDCANCEL, 7},
      {"click OK", false, 0, IDOK, IDOK, 7},
      {"click Cancel", true, 0, IDCANCEL, IDCANCEL, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new owner and a new dialog, so the number starts at 7 again and a 42 stored
    // by one case cannot reach the next.
    COwnerWnd owner;
    ASSERT_TRUE(owner.CreateTop());
    CFieldsDialog dlg(&owner);
    bool ownerDisabled = false;
    CString caption;
    {
      UserSession user([&] {
        HWND hDlg = WaitForWindow(L"Fields");
        if (!hDlg) return;
        // Has to be sampled here, while the dialog is up, because the owner is enabled again by
        // the time DoModal returns. The variable starts as false, so a dialog that never appears
        // fails the check too.
        ownerDisabled = !::IsWindowEnabled(owner.m_hWnd);
        if (c.typeNumber) {
          // Typing before the edit has the focus would send the keys elsewhere. The digits replace
          // the 7 already shown, which is why the result is 42 and not a number containing all
          // three digits.
          WaitForFocus(hDlg, ::GetDlgItem(hDlg, IDC_NUMBER));
          TypeText(L"42");
        }
        if (c.key)
          PressKey(c.key);
        else
          ClickWindow(::GetDlgItem(hDlg, c.button));
        CloseIfStillOpen(hDlg);
      });
      EXPECT_EQ(c.result, dlg.DoModal());
    }
    EXPECT_TRUE(ownerDisabled) << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd)) << "and enabled again after";
    EXPECT_EQ(nullptr, dlg.m_hWnd) << "the dialog is destroyed when DoModal returns";
    EXPECT_EQ(c.number, dlg.m_nNumber);
  }
}

TEST_F(DialogTest, QueuedMessagesPassPreTranslateMessageOfTheirWindowAndItsParents) {
  COwnerWnd owner;
  ASSERT_TRUE(owner.CreateTop());
  CFieldsDialog dlg(&owner);
  {
    UserSession user([&] {
      HWND hDlg = WaitForWindow(L"Fields");
      if (!hDlg) return;
      HWND edit = ::GetDlgItem(hDlg, IDC_NUMBER);
      WaitForFocus(hDlg, edit);
      SaveScreenshot(CaptureWindow(hDlg), L"fields_dialog");
      TypeText(L"5");
      // Waiting for the text shows that the key has been fully handled before the probe follows.
      // The probe is posted, not sent, because a sent message bypasses the queue and so never
      // reaches PreTranslateMessage.
      WaitUntil([&] { return TextOf(edit) == L"5"; });
      ::PostMessageW(edit, kProbe, 0, 0);
      ::Sleep(200);
      PressKey(VK_ESCAPE);
      CloseIfStillOpen(hDlg);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
  }
  // A key is handled by the dialog manager in the dialog's PreTranslateMessage, after the
  // control had its turn; another message goes on up to the owner and is then dispatched.
  std::vector<std::string> keys, probes;
  // Splits the log by kind and keeps the order within each part. The two key presses, 5 and
  // Escape, give two edit and dialog pairs in keys.
  for (const std::string& s : g_seen) (s.find("keydown") != std::string::npos ? keys : probes).push_back(s);
  EXPECT_EQ((std::vector<std::string>{"edit:keydown", "dialog:keydown", "edit:keydown", "dialog:keydown"}), keys);
  EXPECT_EQ((std::vector<std::string>{"edit:probe", "dialog:probe", "owner:probe"}), probes);
}

TEST_F(DialogTest, TheInitialisationResourceFillsTheCombosBeforeTheDataGoesIn) {
  CFieldsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_FIELDS));
  // The permanent map must return the very object that created the window, not a temporary wrapper
  // around its handle.
  EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(dlg.m_hWnd));
  EXPECT_EQ((std::vector<CString>{L"vertical", L"horizontal"}), Entries(dlg.m_hWnd, IDC_ORIENTATION));
  EXPECT_EQ((std::vector<CString>{L"_blank", L"_self", L"_parent", L"_top"}), Entries(dlg.m_hWnd, IDC_TARGET));
  // UpdateData(FALSE) ran after the entries were there, so the selections could be made.
  EXPECT_EQ(1, static_cast<int>(dlg.SendDlgItemMessage(IDC_ORIENTATION, CB_GETCURSEL)));
  EXPECT_EQ(1, static_cast<int>(dlg.SendDlgItemMessage(IDC_TARGET, CB_GETCURSEL)));
  dlg.DestroyWindow();
  EXPECT_EQ(nullptr, dlg.m_hWnd);

  // This template has the same combo box but no initialisation resource, so an empty list here
  // shows that the entries above came from the resource and not from the template.
  CFieldsDialog plain(nullptr, IDD_NO_INIT_DATA);
  ASSERT_TRUE(plain.Create(IDD_NO_INIT_DATA));
  EXPECT_TRUE(Entries(plain.m_hWnd, IDC_ORIENTATION).empty());
  EXPECT_TRUE(plain.ExecuteDlgInit(MAKEINTRESOURCEW(IDD_NO_INIT_DATA))) << "no resource is nothing to do";
}

// Records of the initialisation format: control id, message, length, 8-bit text.
std::vector<BYTE> Record(WORD id, WORD message, const std::string& text, DWORD length) {
  // The numbers are written low byte first: two bytes of id, two of message, four of length, so a
  // length of 3 becomes 03 00 00 00. The length is a separate argument so that a case can claim
  // more bytes than the text has.
  std::vector<BYTE> r = {BYTE(id), BYTE(id >> 8), BYTE(message), BYTE(message >> 8),
                         BYTE(length), BYTE(length >> 8), BYTE(length >> 16), BYTE(length >> 24)};
  for (char c : text) r.push_back(static_cast<BYTE>(c));
  return r;
}

TEST_F(DialogTest, InitialisationDataIsReadWithinItsSizeOnly) {
  // A control id of zero ends the data. The case without this marker expects success too, so
  // reaching the end of the data exactly between two records is also accepted.
  const std::vector<BYTE> end = {0, 0};
  auto join = [](std::vector<std::vector<BYTE>> parts) {
    std::vector<BYTE> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // FALSE is expected where a record cannot be carried out: a length of 40 with 3 bytes present, 5
  // bytes where the header needs 8, or a control the dialog lacks. An unknown message is skipped
  // without failing, and empty data is simply nothing to do.
  struct Case {
    const char* name;
    std::vector<BYTE> data;
    BOOL result;
    std::vector<CString> entries;
  } cases[] = {
      {"two entries", join({Record(IDC_ORIENTATION, 0x403, std::string("up\0", 3), 3),
                            Record(IDC_ORIENTATION, 0x403, std::string("caf\xE9\0", 5), 5), end}),
       TRUE, {L"up", L"caf\x00E9"}},
      {"text without its NUL", join({Record(IDC_ORIENTATION, 0x403, "left", 4), end}), TRUE, {L"left"}},
      {"no end marker", Record(IDC_ORIENTATION, 0x403, std::string("a\0", 2), 2), TRUE, {L"a"}},
      {"another message is passed over", join({Record(IDC_ORIENTATION, 0x1234, "xy", 2), end}), TRUE, {}},
      {"length beyond the data", join({Record(IDC_ORIENTATION, 0x403, "abc", 40)}), FALSE, {}},
      {"header cut short", {BYTE(IDC_ORIENTATION), 0, 3, 4, 9}, FALSE, {}},
      {"no such control", join({Record(4242, 0x403, std::string("x\0", 2), 2), end}), FALSE, {}},
      {"empty", {}, TRUE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The template without initialisation data starts with an empty combo box, so whatever Entries
    // returns came from this case's records.
    CFieldsDialog dlg(nullptr, IDD_NO_INIT_DATA);
    ASSERT_TRUE(dlg.Create(IDD_NO_INIT_DATA));
    // A copy of exactly the given size, so reading past it would be seen by the heap checker.
    std::vector<BYTE> copy(c.data);
    EXPECT_EQ(c.result, dlg.ExecuteDlgInit(copy.data(), static_cast<DWORD>(copy.size())));
    EXPECT_EQ(c.entries, Entries(dlg.m_hWnd, IDC_ORIENTATION));
  }
}

TEST_F(DialogTest, UpdateDataMovesEveryFieldBothWays) {
  CFieldsDialog dlg;
  // The fields are set before Create because initialisation loads them into the controls, which
  // tests the outgoing direction without an explicit UpdateData(FALSE).
  dlg.m_nNumber = -3;
  dlg.m_strName = L"Wall \x00E9";
  dlg.m_nOrientation = 0;
  dlg.m_strTarget = L"_parent";
  dlg.m_nFlag = BST_CHECKED;
  ASSERT_TRUE(dlg.Create(IDD_FIELDS));
  CString text;
  dlg.GetDlgItemText(IDC_NUMBER, text);
  EXPECT_EQ(CString(L"-3"), text);
  dlg.GetDlgItemText(IDC_NAME, text);
  EXPECT_EQ(CString(L"Wall \x00E9"), text);
  EXPECT_EQ(0, static_cast<int>(dlg.SendDlgItemMessage(IDC_ORIENTATION, CB_GETCURSEL)));
  EXPECT_EQ(2, static_cast<int>(dlg.SendDlgItemMessage(IDC_TARGET, CB_GETCURSEL)));
  EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_FLAG));
  EXPECT_NE(nullptr, dlg.m_editNumber.m_hWnd) << "DDX_Control bound the edit";
  HWND boundEdit = dlg.m_editNumber.m_hWnd;

  // Combines a leading space, a plus sign, the largest int and a trailing space, all of which must
  // be accepted together.
  dlg.SetDlgItemText(IDC_NUMBER, L" +2147483647 ");
  dlg.SetDlgItemText(IDC_NAME, L"");
  dlg.SendDlgItemMessage(IDC_ORIENTATION, CB_SETCURSEL, 1);
  // "frame2" is not in the list, so reading it back shows that the string comes from the combo's
  // edit part and not from a selected entry.
  dlg.SetDlgItemText(IDC_TARGET, L"frame2");
  dlg.CheckDlgButton(IDC_FLAG, BST_UNCHECKED);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(2147483647, dlg.m_nNumber);
  EXPECT_EQ(CString(), dlg.m_strName);
  EXPECT_EQ(1, dlg.m_nOrientation);
  EXPECT_EQ(CString(L"frame2"), dlg.m_strTarget);
  EXPECT_EQ(BST_UNCHECKED, dlg.m_nFlag);
  // The second exchange calls DDX_Control again; the same handle shows that it left the existing
  // binding in place.
  EXPECT_EQ(boundEdit, dlg.m_editNumber.m_hWnd) << "bound once";
}

TEST_F(DialogTest, AnIntegerBoxAcceptsSignedDecimalsWithinRange) {
  // The smallest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int,
  // and the minus sign would be applied only afterwards.
  struct Case {
    LPCWSTR text;
    int value;
  } cases[] = {{L"0", 0}, {L"42", 42}, {L" -7", -7}, {L"+3\t", 3}, {L"2147483647", 2147483647},
               {L"-2147483648", -2147483647 - 1}, {L"007", 7}};
  CFieldsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_FIELDS));
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromString(c.text));
    dlg.SetDlgItemText(IDC_NUMBER, c.text);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(c.value, dlg.m_nNumber);
  }
}

TEST_F(DialogTest, ANonIntegerIsRefusedWithTheMessageAndTheFocusOnItsBox) {
  // Covers text that is not a number, an empty box, trailing letters, a space between digits, one
  // past the int range at either end, a sign without digits, and hexadecimal notation.
  LPCWSTR refused[] = {L"abc", L"", L"12abc", L"1 2", L"2147483648", L"-2147483649", L"+", L"0x10"};
  CFieldsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_FIELDS));
  dlg.ShowWindow(SW_SHOW);
  ::SetForegroundWindow(dlg.m_hWnd);
  HWND edit = ::GetDlgItem(dlg.m_hWnd, IDC_NUMBER);
  for (LPCWSTR text : refused) {
    SCOPED_TRACE(Utf8FromString(text));
    // 99 occurs in none of the texts, so finding it afterwards shows that the refused input was
    // not stored, not even in part. The focus is then moved to the name box, so its return to the
    // number box must be the work of the refusal.
    dlg.m_nNumber = 99;
    dlg.SetDlgItemText(IDC_NUMBER, text);
    ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_NAME));
    CString message;
    BOOL accepted = TRUE;
    {
      UserSession user([&] { message = AnswerMessageBox(); });
      // UpdateData does not return until the message box is dismissed, so the session must already
      // be running to press Enter.
      accepted = dlg.UpdateData(TRUE);
    }
    EXPECT_FALSE(accepted);
    EXPECT_EQ(CString(L"Please enter an integer."), message);
    EXPECT_EQ(99, dlg.m_nNumber) << "the field keeps its value";
    EXPECT_EQ(edit, ::GetFocus());
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    // The selection runs from 0 to the text length: 5 for "12abc", and 0 for the empty box, where
    // start and end coincide.
    EXPECT_EQ(static_cast<DWORD>(::lstrlenW(text)), end) << "the whole text is selected";
  }
}

TEST_F(DialogTest, OkWithATypedNonIntegerKeepsTheDialogOpenUntilTheUserMendsIt) {
  CFieldsDialog dlg;
  CString message;
  // The starting pair 1 and 0 differs from the expected 0 and 3 in both places, so the checks pass
  // only if EM_GETSEL filled them in.
  DWORD selStart = 1, selEnd = 0;
  bool focusBack = false;
  HWND boxOwner = nullptr, hDialog = nullptr;
  {
    UserSession user([&] {
      HWND hDlg = WaitForWindow(L"Fields");
      if (!hDlg) return;
      HWND edit = ::GetDlgItem(hDlg, IDC_NUMBER);
      WaitForFocus(hDlg, edit);
      TypeText(L"abc");
      PressKey(VK_RETURN);
      // The handle is kept because dlg.m_hWnd is null once DoModal returns, and the owner of the
      // message box is compared only after that.
      hDialog = hDlg;
      message = AnswerMessageBox(L"integer_refused", &boxOwner);
      // The refusal sets the focus and selects the text after the box closes. Typing earlier could
      // miss the edit or add to "abc" instead of replacing it.
      focusBack = WaitForFocus(hDlg, edit);
      ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
      SaveScreenshot(CaptureWindow(hDlg), L"integer_box_selected");
      TypeText(L"12");  // replaces the selected text
      PressKey(VK_RETURN);
      CloseIfStillOpen(hDlg);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
  }
  EXPECT_EQ(CString(L"Please enter an integer."), message);
  EXPECT_EQ(hDialog, boxOwner) << "the message box belongs to the dialog";
  EXPECT_TRUE(focusBack) << "the focus is back on the number box";
  EXPECT_EQ(0u, selStart);
  EXPECT_EQ(3u, selEnd);
  EXPECT_EQ(12, dlg.m_nNumber);
}

TEST_F(DialogTest, ComboStringLoadingSelectsTheFirstEntryBeginningWithTheTextWhateverItsCase) {
  // The stored text must be the beginning of an entry, not the other way round: "_Pa" selects
  // "_parent", but "_parentx" selects nothing and stays as typed text. "_" fits all four entries
  // and takes the first, while an empty text selects none.
  struct Case {
    LPCWSTR stored;
    int selection;
    LPCWSTR shown;
  } cases[] = {
      {L"_TOP", 3, L"_top"},          {L"_b", 0, L"_blank"},       {L"_", 0, L"_blank"},
      {L"_Pa", 2, L"_parent"},        {L"frame1", -1, L"frame1"},  {L"_parentx", -1, L"_parentx"},
      {L"", -1, L""},
  };
  CFieldsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_FIELDS));
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromString(c.stored));
    dlg.m_strTarget = c.stored;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(c.selection, static_cast<int>(dlg.SendDlgItemMessage(IDC_TARGET, CB_GETCURSEL)));
    // Reading straight back shows what the combo now holds: a matched entry returns in full and in
    // its own case, so "_TOP" becomes "_top".
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(CString(c.shown), dlg.m_strTarget);
  }
}

TEST_F(DialogTest, EndDialogInOnInitDialogEndsTheRunAtOnce) {
  CFieldsDialog dlg;
  dlg.m_nEndInInit = 5;
  // No session is needed, because EndDialog is called before any user could act; the value passed
  // to it is what DoModal returns.
  EXPECT_EQ(5, dlg.DoModal());
  EXPECT_EQ(nullptr, dlg.m_hWnd);

  CFieldsDialog missing(nullptr, IDD_MISSING);
  EXPECT_EQ(-1, missing.DoModal()) << "no template on the resource chain";
  EXPECT_FALSE(missing.Create(IDD_MISSING));

  CFieldsDialog open;
  ASSERT_TRUE(open.Create(IDD_FIELDS));
  // A second start is refused at once with -1. The window made by Create must survive, since a
  // failed DoModal has no claim to it.
  EXPECT_EQ(-1, open.DoModal()) << "open already";
  EXPECT_TRUE(::IsWindow(open.m_hWnd)) << "and left as it was";
}

TEST_F(DialogTest, HandledResultsReachTheSenderAndDefaultIsTheDialogManagers) {
  CFieldsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_FIELDS));
  // The handler doubles 21 to 42. A dialog procedure's own return value only says whether a
  // message was handled, so a number like this needs a separate route back to the sender.
  EXPECT_EQ(42, ::SendMessageW(dlg.m_hWnd, kAnswer, 21, 0)) << "through DWLP_MSGRESULT";
  // The handler's Default() is the dialog manager's answer: the default push button.
  EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), static_cast<LONG>(::SendMessageW(dlg.m_hWnd, DM_GETDEFID, 0, 0)));
  // Checked before GetDefID is called below, which sends DM_GETDEFID again and would raise the
  // count.
  EXPECT_EQ(1, dlg.m_nDefIdCalls);
  dlg.SetDefID(IDCANCEL);
  EXPECT_EQ(static_cast<DWORD>(MAKELONG(IDCANCEL, DC_HASDEFID)), dlg.GetDefID());
}

TEST_F(DialogTest, AModelessDialogHidesOnOkAndGoesWithDestroyWindow) {
  CFieldsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_FIELDS));
  dlg.ShowWindow(SW_SHOW);
  dlg.SetDlgItemText(IDC_NUMBER, L"31");
  // IDOK saves the fields and then hides the window without destroying it, so the 31 is stored
  // while the handle stays valid until DestroyWindow.
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(31, dlg.m_nNumber);
  // DestroyWindow clears m_hWnd, so the handle is copied first to ask Windows whether the window
  // is really gone.
  HWND hWnd = dlg.m_hWnd;
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
}

// A dialog that opens another one from a button, as the slide editor opens the page picker.
class COpeningDialog : public CFieldsDialog {
 public:
  explicit COpeningDialog(CWnd* pParent) : CFieldsDialog(pParent) {}
  INT_PTR m_nInnerResult = 0;
  bool m_bOuterDisabledInside = false;

 protected:
  // Runs a second modal loop inside the click handler, so the outer dialog's handler does not
  // return until the inner dialog ends.
  void OnOpenInner() {
    CDialog inner(IDD_NO_INIT_DATA);  // no parent: the active window owns it
    m_nInnerResult = inner.DoModal();
  }
  // Answers a message sent while the inner dialog is open, which records the outer window's state
  // at that moment; afterwards it is enabled again and the evidence would be lost.
  LRESULT OnProbe(WPARAM, LPARAM) {
    m_bOuterDisabledInside = !IsWindowEnabled();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COpeningDialog, CFieldsDialog)
  ON_BN_CLICKED(IDC_FLAG, &COpeningDialog::OnOpenInner)
  ON_MESSAGE(kProbe, &COpeningDialog::OnProbe)
END_MESSAGE_MAP()

TEST_F(DialogTest, ADialogOpenedFromADialogIsOwnedByItAndGivesItBack) {
  COwnerWnd owner;
  ASSERT_TRUE(owner.CreateTop());
  COpeningDialog outer(&owner);
  bool innerOwnedByOuter = false, outerEnabledAfter = false;
  {
    UserSession user([&] {
      HWND hOuter = WaitForWindow(L"Fields");
      if (!hOuter) return;
      ClickWindow(::GetDlgItem(hOuter, IDC_FLAG));
      HWND hInner = WaitForWindow(L"Plain");
      if (hInner) {
        innerOwnedByOuter = ::GetWindow(hInner, GW_OWNER) == hOuter;
        ::SendMessageW(hOuter, kProbe, 0, 0);
        PressKey(VK_RETURN);
        CloseIfStillOpen(hInner);
      }
      // The inner window can be gone before the outer dialog takes input again. Pressing Escape
      // only after this wait sends the key to the outer dialog.
      WaitUntil([&] { return ::IsWindowEnabled(hOuter) != FALSE; });
      outerEnabledAfter = ::IsWindowEnabled(hOuter) != FALSE;
      PressKey(VK_ESCAPE);
      CloseIfStillOpen(hOuter);
    });
    EXPECT_EQ(IDCANCEL, outer.DoModal());
  }
  EXPECT_EQ(IDOK, outer.m_nInnerResult);
  EXPECT_TRUE(innerOwnedByOuter);
  EXPECT_TRUE(outer.m_bOuterDisabledInside) << "the outer dialog waits while the inner one runs";
  EXPECT_TRUE(outerEnabledAfter);
  EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
}

TEST_F(DialogTest, GotoDlgCtrlMovesTheFocusAndSelectsAnEditsText) {
  CFieldsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_FIELDS));
  dlg.ShowWindow(SW_SHOW);
  ::SetForegroundWindow(dlg.m_hWnd);
  dlg.SetDlgItemText(IDC_NAME, L"tiles");
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_NAME));
  EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_NAME), ::GetFocus());
  // "tiles" has five characters, so a full selection packs as start 0 in the low word and end 5 in
  // the high word.
  EXPECT_EQ(static_cast<DWORD>(MAKELONG(0, 5)), static_cast<DWORD>(dlg.SendDlgItemMessage(IDC_NAME, EM_GETSEL)));
  // Moves on in tab order from the name box to the orientation combo; PrevDlgCtrl must then undo
  // exactly that step.
  dlg.NextDlgCtrl();
  EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_ORIENTATION), ::GetFocus());
  dlg.PrevDlgCtrl();
  EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_NAME), ::GetFocus());
}

// A modeless dialog that owns itself: it deletes itself after its last message.
class CSelfDeletingDialog : public CDialog {
 public:
  explicit CSelfDeletingDialog(bool* pDeleted) : CDialog(IDD_NO_INIT_DATA), m_pDeleted(pDeleted) {}
  // Writes through a pointer to the test's local, so that variable must outlive the dialog. It is
  // the only sign of deletion the test can read, as the object itself is gone.
  ~CSelfDeletingDialog() override { *m_pDeleted = true; }

 protected:
  // Replaces the default cancel, which ends a dialog by hiding it; a modeless dialog has to be
  // destroyed before PostNcDestroy is reached.
  void OnCancel() override { DestroyWindow(); }
  // Deleting here requires the object to come from new, and nothing may touch its members
  // afterwards. It is the right place because no more messages arrive for the window.
  void PostNcDestroy() override { delete this; }
  bool* m_pDeleted;
};

TEST_F(DialogTest, AModelessDialogMayDeleteItselfAtItsLastMessage) {
  bool deleted = false;
  CSelfDeletingDialog* dlg = new CSelfDeletingDialog(&deleted);
  ASSERT_TRUE(dlg->Create(IDD_NO_INIT_DATA));
  // Copied while the object still exists: after the cancel command dlg points to freed memory, so
  // the last check may use only this handle.
  HWND hWnd = dlg->m_hWnd;
  ::SendMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(hWnd));
}

}  // namespace
