// The control wrappers on real controls: each operation's effect read back, owner drawing
// reached through the parent, the spin's range under real keys, and a tooltip relayed from
// PreTranslateMessage inside a modal loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/windows/common_controls.h"
#include "afx/windows/controls.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

// Tests control wrappers on live windows. The fixture makes a visible parent window for each test,
// which creates its controls as children and reads results back through the wrapper, from what
// overridden virtuals or the parent recorded, or from captured pixels. Button clicks and
// owner-draw requests go to the parent window first, so those checks also cover the route from
// there to the handler. Where real input is needed, a UserSession lambda plays the user while the
// test pumps messages or runs a modal loop; without that pumping the keys and mouse moves would
// not be handled.
LPCWSTR OurClass() { return AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)); }

// The message map ties OnGo to control id 10 alone, so in the button test the check box (11) and
// the owner-drawn button (12) cannot change m_nClicks.
class CParent : public CWnd {
 public:
  // The window is created visible because painting, focus and pixel captures in the tests need it
  // on screen. Its 500 by 400 frame leaves room for the largest child, the list view, whose right
  // edge is at 410.
  BOOL CreateTop(LPCWSTR title = L"controls") {
    return CreateEx(0, OurClass(), title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 500, 400, nullptr, nullptr);
  }
  int m_nClicks = 0;

 protected:
  void OnGo() { ++m_nClicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParent, CWnd)
  ON_BN_CLICKED(10, &CParent::OnGo)
END_MESSAGE_MAP()

CRect At(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

class ControlsTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null parent
  // window.
  void SetUp() override { ASSERT_TRUE(m_parent.CreateTop()); }
  // The controls are locals of the test body and are already gone here. The order matters:
  // destroying the parent can leave messages in the queue, pumping them can create temporary
  // wrappers, and those are dropped last.
  void TearDown() override {
    m_parent.DestroyWindow();
    PumpPending();
    AfxDeleteTempMaps();
  }
  CParent m_parent;
};

TEST_F(ControlsTest, ComboBoxOperationsEachDoTheirOneThing) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, At(10, 10, 150, 200), &m_parent, 1));
  EXPECT_EQ(0, combo.AddString(L"_blank"));
  EXPECT_EQ(1, combo.AddString(L"_self"));
  // Without CBS_SORT, AddString appends and InsertString takes the given index. Inserting at 1
  // pushes "_self" to 2, so the list is "_blank", "_parent", "_self", and the indices below rely
  // on that order.
  EXPECT_EQ(1, combo.InsertString(1, L"_parent"));
  EXPECT_EQ(3, combo.GetCount());
  CString text;
  combo.GetLBText(1, text);
  EXPECT_EQ(CString(L"_parent"), text);
  EXPECT_EQ(7, combo.GetLBTextLen(1));
  // The string still holds "_parent" from the earlier read, so the empty result shows that a bad
  // index clears the output and does not leave stale text.
  combo.GetLBText(7, text);
  EXPECT_EQ(CString(), text) << "no such entry";

  // A start of -1 searches the whole list from entry 0. Both searches ignore case: "_SELF" finds
  // entry 2 either way, while "_S" is only the beginning of that entry, so the prefix search gives
  // 2 and the exact one CB_ERR.
  struct Find {
    LPCWSTR text;
    int prefix;  // FindString from the top
    int exact;   // FindStringExact from the top
  } finds[] = {{L"_S", 2, CB_ERR}, {L"_SELF", 2, 2}, {L"_p", 1, CB_ERR}, {L"x", CB_ERR, CB_ERR}};
  for (const Find& f : finds) {
    SCOPED_TRACE(Utf8FromString(f.text));
    EXPECT_EQ(f.prefix, combo.FindString(-1, f.text));
    EXPECT_EQ(f.exact, combo.FindStringExact(-1, f.text));
  }
  EXPECT_EQ(2, combo.SelectString(-1, L"_s"));
  EXPECT_EQ(2, combo.GetCurSel());
  EXPECT_EQ(CB_ERR, combo.SelectString(-1, L"zzz"));
  EXPECT_EQ(2, combo.GetCurSel()) << "a failed selection leaves the selection";
  EXPECT_EQ(0, combo.SetCurSel(0));

  int payload = 5;
  // An entry has one data slot, which the value and pointer forms share. The test uses entry 0 for
  // the number and entry 1 for the pointer so that one does not overwrite the other.
  EXPECT_NE(CB_ERR, combo.SetItemData(0, 77));
  EXPECT_NE(CB_ERR, combo.SetItemDataPtr(1, &payload));
  EXPECT_EQ(77u, combo.GetItemData(0));
  EXPECT_EQ(&payload, combo.GetItemDataPtr(1));

  // DeleteString returns the number of entries left, here 3 - 1 = 2, and the later entries move
  // down, so "_parent" is now at index 0.
  EXPECT_EQ(2, combo.DeleteString(0));
  combo.GetLBText(0, text);
  EXPECT_EQ(CString(L"_parent"), text);

  // The dropped width reads back as set only when it is at least the control's own width; 260 is
  // above the 150 the combo was created with.
  EXPECT_NE(CB_ERR, combo.SetDroppedWidth(260));
  EXPECT_EQ(260, combo.GetDroppedWidth());
  combo.ShowDropDown(TRUE);
  EXPECT_TRUE(combo.GetDroppedState());
  combo.ShowDropDown(FALSE);
  EXPECT_FALSE(combo.GetDroppedState());

  // The limit applies to typing, not to SetWindowText, so the five letters of "frame" may exceed
  // it. The selection 1 to 3 lies within the first four characters in either case.
  combo.LimitText(4);
  combo.SetWindowText(L"frame");
  EXPECT_TRUE(combo.SetEditSel(1, 3));
  EXPECT_EQ(static_cast<DWORD>(MAKELONG(1, 3)), combo.GetEditSel());
  combo.ResetContent();
  EXPECT_EQ(0, combo.GetCount());
}

// An owner-drawn combo box that draws, measures, compares and deletes its own items.
class COwnerCombo : public CComboBox {
 public:
  std::vector<std::string> m_calls;
  // The cast to int makes an item ID of all one bits, which Windows sends when there is no item to
  // draw, show up as "draw -1" in the log.
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    m_calls.push_back("draw " + std::to_string(static_cast<int>(dis->itemID)));
    ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
  // The height must be written into the structure, since that is how Windows receives the answer;
  // the 20 is read back later through GetItemHeight.
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    m_calls.push_back("measure " + std::to_string(static_cast<int>(mis->itemID)));
    mis->itemHeight = 20;
  }
  // Comparing instead of subtracting matters because the item data is unsigned and pointer-sized:
  // 10 - 30 would wrap to a huge value, whereas this gives -1 and sorts 10 before 30.
  int CompareItem(LPCOMPAREITEMSTRUCT cis) override {
    m_calls.push_back("compare");
    return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
  }
  // Logs the item's data, not its index. The index depends on the sort order, while the data still
  // names the entry that was added.
  void DeleteItem(LPDELETEITEMSTRUCT di) override { m_calls.push_back("delete " + std::to_string(di->itemData)); }
};

// Looks for presence only, ignoring order and repeats, because Windows decides how often it
// compares or paints items.
bool Has(const std::vector<std::string>& calls, const std::string& call) {
  for (const std::string& c : calls)
    if (c == call) return true;
  return false;
}

TEST_F(ControlsTest, OwnerDrawnComboItemsReachTheControlsOwnVirtuals) {
  COwnerCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_SORT | WS_VSCROLL,
                           At(10, 10, 150, 200), &m_parent, 2));
  // Without CBS_HASSTRINGS an entry is its item data, placed by CompareItem.
  combo.AddString(reinterpret_cast<LPCWSTR>(30));
  // The second entry is compared with 30 and goes in front of it, then 20 lands between the two.
  // Insertion order 30, 10, 20 therefore becomes 10, 20, 30, which could not come from plain
  // appending.
  combo.AddString(reinterpret_cast<LPCWSTR>(10));
  combo.AddString(reinterpret_cast<LPCWSTR>(20));
  EXPECT_EQ((std::vector<DWORD_PTR>{10, 20, 30}),
            (std::vector<DWORD_PTR>{combo.GetItemData(0), combo.GetItemData(1), combo.GetItemData(2)}));
  EXPECT_TRUE(Has(combo.m_calls, "compare"));
  EXPECT_TRUE(Has(combo.m_calls, "measure 0")) << "each item of a variable-height list is measured";
  EXPECT_EQ(20, combo.GetItemHeight(0));
  // Index 1 is the entry holding 20. Selecting it puts it in the closed combo's selection field,
  // so it is painted without the list being dropped down; the pumping lets any paint still queued
  // arrive before the log is checked.
  combo.SetCurSel(1);
  combo.RedrawWindow();
  PumpMessages(100);
  EXPECT_TRUE(Has(combo.m_calls, "draw 1")) << "the selected item is drawn by the control";
  // Index 0 holds the value 10 after sorting, although 30 was added first, hence the expected
  // "delete 10".
  combo.DeleteString(0);
  EXPECT_TRUE(Has(combo.m_calls, "delete 10"));
}

class COwnerButton : public CButton {
 public:
  int m_nDraws = 0;
  // Fills the whole item rectangle in black so that one pixel from the middle of the button is
  // enough to prove that this code painted it.
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++m_nDraws;
    ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
};

TEST_F(ControlsTest, ButtonOperationsAndOwnerDrawing) {
  CButton check;
  ASSERT_TRUE(check.Create(L"Flag", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, At(10, 10, 100, 20), &m_parent, 11));
  EXPECT_EQ(static_cast<UINT>(BS_AUTOCHECKBOX), check.GetButtonStyle());
  check.SetCheck(BST_CHECKED);
  EXPECT_EQ(BST_CHECKED, check.GetCheck());
  // SetState changes only the pushed highlight, a separate bit from the check mark, so it is
  // tested with BST_PUSHED in both directions.
  check.SetState(TRUE);
  EXPECT_TRUE(check.GetState() & BST_PUSHED);
  check.SetState(FALSE);
  EXPECT_FALSE(check.GetState() & BST_PUSHED);

  CButton go;
  ASSERT_TRUE(go.Create(L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, At(10, 40, 100, 24), &m_parent, 10));
  go.SetButtonStyle(BS_DEFPUSHBUTTON);
  EXPECT_EQ(static_cast<UINT>(BS_DEFPUSHBUTTON), go.GetButtonStyle());
  // The click is carried out before the call returns, including the notification to the parent, so
  // the counter can be read without pumping messages.
  go.Click();
  EXPECT_EQ(1, m_parent.m_nClicks) << "BM_CLICK reaches the parent as BN_CLICKED";

  COwnerButton drawn;
  ASSERT_TRUE(drawn.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, At(10, 80, 100, 24), &m_parent, 12));
  drawn.RedrawWindow();
  PumpMessages(100);
  // A lower bound is used because the button may be painted more than once, on creation and again
  // on the redraw. The sampled point (50, 12) is the centre of the 100 by 24 button.
  EXPECT_GE(drawn.m_nDraws, 1);
  Pixels shot = CaptureClient(drawn.m_hWnd);
  EXPECT_EQ(RGB(0, 0, 0), shot.At(50, 12));
}

TEST_F(ControlsTest, EditOperationsEachDoTheirOneThing) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, At(10, 10, 200, 22), &m_parent, 3));
  edit.SetWindowText(L"tile wall");
  // In "tile wall" characters 5 up to but not including 9 are "wall", so ReplaceSel gives "tile
  // grid". The one-value GetSel packs the same pair, with the start in the low word and the end in
  // the high word.
  edit.SetSel(5, 9);
  int start = 0, end = 0;
  edit.GetSel(start, end);
  EXPECT_EQ(5, start);
  EXPECT_EQ(9, end);
  EXPECT_EQ(static_cast<DWORD>(MAKELONG(5, 9)), edit.GetSel());
  edit.ReplaceSel(L"grid");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(CString(L"tile grid"), text);
  edit.SetLimitText(12);
  EXPECT_EQ(12u, edit.GetLimitText());
  // The flag is driven both ways, so neither check can pass merely because of the state that the
  // earlier edits left behind.
  edit.SetModify(FALSE);
  EXPECT_FALSE(edit.GetModify());
  edit.SetModify(TRUE);
  EXPECT_TRUE(edit.GetModify());
  EXPECT_TRUE(edit.SetReadOnly(TRUE));
  EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
  EXPECT_EQ(1, edit.GetLineCount());
}

TEST_F(ControlsTest, ListViewColumnsItemsAndTheSelectionWalk) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, At(10, 10, 400, 200),
                          &m_parent, 4));
  EXPECT_EQ(0, list.InsertColumn(0, L"Filename", LVCFMT_LEFT, 200));
  EXPECT_EQ(1, list.InsertColumn(1, L"URL", LVCFMT_LEFT, 0));
  EXPECT_EQ(2, list.InsertColumn(2, L"Target", LVCFMT_LEFT, 0));
  EXPECT_EQ(200, list.GetColumnWidth(0));
  EXPECT_EQ(0, list.GetColumnWidth(1));
  EXPECT_TRUE(list.SetColumnWidth(1, 50));
  EXPECT_EQ(50, list.GetColumnWidth(1));

  // The path has 3 + 600 + 4 = 607 characters. A list view cuts text to the buffer it is given
  // without reporting an error, so reading the path back whole shows that GetItemText does not
  // settle for a cut copy.
  const CString longPath = CString(L"Z:\\") + CString(L'p', 600) + L".png";
  EXPECT_EQ(0, list.InsertItem(0, L"a.png"));
  EXPECT_EQ(1, list.InsertItem(1, longPath));
  EXPECT_EQ(2, list.InsertItem(2, L"c.png"));
  // Inserting at 1 moves the later rows down, leaving "a.png", "b.png", the long path and "c.png"
  // at 0 to 3. The checks below use these final positions, so the long path is read from row 2.
  EXPECT_EQ(1, list.InsertItem(1, L"b.png")) << "inserted before the long one";
  EXPECT_TRUE(list.SetItemText(0, 1, L"./index.html"));
  EXPECT_TRUE(list.SetItemText(0, 2, L"_blank"));
  EXPECT_EQ(4, list.GetItemCount());
  EXPECT_EQ(CString(L"./index.html"), list.GetItemText(0, 1));
  EXPECT_EQ(CString(L"_blank"), list.GetItemText(0, 2));
  EXPECT_EQ(CString(), list.GetItemText(1, 2));
  EXPECT_EQ(longPath, list.GetItemText(2, 0)) << "longer than the first buffer";
  EXPECT_TRUE(list.SetItemData(3, 99));
  EXPECT_EQ(99u, list.GetItemData(3));

  EXPECT_EQ(0u, list.GetSelectedCount());
  EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // The last argument is a mask: only the bits named in it change. Without LVS_SINGLESEL the
  // earlier selection of row 1 stays, which gives two selected rows.
  list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(2u, list.GetSelectedCount());
  EXPECT_EQ(static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED), list.GetItemState(3, LVIS_SELECTED | LVIS_FOCUSED));
  // The search begins after the given index, so -1 includes row 0, starting at 1 skips row 1
  // itself, and starting at 3 finds nothing and returns -1.
  EXPECT_EQ(1, list.GetNextItem(-1, LVNI_SELECTED));
  EXPECT_EQ(3, list.GetNextItem(1, LVNI_SELECTED));
  EXPECT_EQ(-1, list.GetNextItem(3, LVNI_SELECTED));
  std::vector<int> walked;
  // GetNextSelectedItem returns the current row and advances pos, which becomes null after the
  // last one; that is why the loop has no step expression.
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) walked.push_back(list.GetNextSelectedItem(pos));
  EXPECT_EQ((std::vector<int>{1, 3}), walked);

  DWORD before = list.GetExtendedStyle();
  // SetExtendedStyle returns the styles in force before the call. Passing the old value with one
  // bit added keeps the others set.
  EXPECT_EQ(before, list.SetExtendedStyle(before | LVS_EX_FULLROWSELECT));
  EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(list.EnsureVisible(3, FALSE));
  list.UpdateWindow();
  PumpMessages(100);
  SaveScreenshot(CaptureClient(list.m_hWnd), L"list_view");

  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(3, list.GetItemCount());
  EXPECT_EQ(CString(L"b.png"), list.GetItemText(0, 0));
  EXPECT_TRUE(list.DeleteColumn(2));
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(0, list.GetItemCount());
}

TEST_F(ControlsTest, TreeViewInsertionWalkingStateAndImages) {
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                              TVS_SHOWSELALWAYS,
                          At(10, 10, 300, 250), &m_parent, 5));
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
  EXPECT_EQ(nullptr, tree.SetImageList(&images, TVSIL_NORMAL)) << "no list before";
  EXPECT_EQ(images.m_hImageList, tree.GetImageList(TVSIL_NORMAL)->m_hImageList);

  HTREEITEM site = tree.InsertItem(L"Web Site", 0, 0);
  // The mask decides which of the following arguments are used: without TVIF_PARAM the 1234 would
  // not be stored. The finished tree has "Web Site" at the root, "Products" and "Index" below it
  // in that order, and the 400-character item below "Products".
  HTREEITEM folder = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, L"Products", 2, 2, 0, 0,
                                     1234, site, TVI_LAST);
  HTREEITEM page = tree.InsertItem(L"Index", 1, 1, site, TVI_LAST);
  HTREEITEM inner = tree.InsertItem(CString(L'x', 400), folder);
  ASSERT_TRUE(site && folder && page && inner);
  EXPECT_EQ(4u, tree.GetCount());
  EXPECT_EQ(site, tree.GetRootItem());
  EXPECT_EQ(folder, tree.GetChildItem(site));
  EXPECT_EQ(page, tree.GetNextSiblingItem(folder));
  EXPECT_EQ(nullptr, tree.GetNextSiblingItem(page));
  EXPECT_EQ(folder, tree.GetPrevSiblingItem(page));
  EXPECT_EQ(site, tree.GetParentItem(folder));
  EXPECT_EQ(nullptr, tree.GetParentItem(site));
  EXPECT_TRUE(tree.ItemHasChildren(folder));
  EXPECT_FALSE(tree.ItemHasChildren(page));
  EXPECT_EQ(CString(L"Products"), tree.GetItemText(folder));
  EXPECT_EQ(CString(L'x', 400), tree.GetItemText(inner)) << "longer than the first buffer";
  EXPECT_EQ(1234u, tree.GetItemData(folder));
  EXPECT_TRUE(tree.SetItemData(page, 5));
  EXPECT_EQ(5u, tree.GetItemData(page));
  EXPECT_TRUE(tree.SetItemText(page, L"Home"));
  EXPECT_EQ(CString(L"Home"), tree.GetItemText(page));

  EXPECT_EQ(0u, tree.GetItemState(site, TVIS_EXPANDED));
  EXPECT_TRUE(tree.Expand(site, TVE_EXPAND));
  EXPECT_EQ(static_cast<UINT>(TVIS_EXPANDED), tree.GetItemState(site, TVIS_EXPANDED));
  tree.EnsureVisible(inner);  // its answer says whether it scrolled without expanding
  EXPECT_EQ(static_cast<UINT>(TVIS_EXPANDED), tree.GetItemState(folder, TVIS_EXPANDED)) << "opened to show it";
  EXPECT_TRUE(tree.SelectItem(page));
  EXPECT_EQ(page, tree.GetSelectedItem());
  EXPECT_TRUE(tree.GetItemState(page, TVIS_SELECTED) & TVIS_SELECTED);
  EXPECT_TRUE(tree.SetItemState(folder, TVIS_BOLD, TVIS_BOLD));
  EXPECT_EQ(static_cast<UINT>(TVIS_BOLD), tree.GetItemState(folder, TVIS_BOLD));

  EXPECT_TRUE(tree.DeleteItem(inner));
  tree.EnsureVisible(site);
  tree.UpdateWindow();
  PumpMessages(100);
  SaveScreenshot(CaptureClient(tree.m_hWnd), L"tree_view");
  EXPECT_FALSE(tree.ItemHasChildren(folder) && tree.GetChildItem(folder));
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(0u, tree.GetCount());
  // Locals are destroyed in reverse order, so images goes before tree. Detaching the list here
  // keeps the tree from holding the handle of a destroyed image list.
  tree.SetImageList(nullptr, TVSIL_NORMAL);
}

TEST_F(ControlsTest, TheSpinKeepsItsBuddyWithinItsRangeUnderTheArrowKeys) {
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, At(10, 10, 80, 22), &m_parent, 6));
  CSpinButtonCtrl spin;
  // UDS_SETBUDDYINT writes the position into the edit, UDS_ARROWKEYS lets the arrow keys in the
  // edit move it, and UDS_NOTHOUSANDS keeps the text free of separators. UDS_WRAP is absent, so
  // the value stops at a limit instead of jumping to the other end.
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                          At(0, 0, 16, 22), &m_parent, 7));
  EXPECT_EQ(nullptr, spin.SetBuddy(&buddy));
  EXPECT_EQ(&buddy, spin.GetBuddy()) << "the buddy's own object";
  spin.SetRange32(-360, 360);
  int lower = 0, upper = 0;
  spin.GetRange32(lower, upper);
  EXPECT_EQ(-360, lower);
  EXPECT_EQ(360, upper);
  // SetPos32 returns the previous position, 0. Starting at 358, two below the limit, makes the
  // four key presses below go 359, 360, 360, 360.
  EXPECT_EQ(0, spin.SetPos32(358));
  CString text;
  buddy.GetWindowText(text);
  EXPECT_EQ(CString(L"358"), text);

  ::SetForegroundWindow(m_parent.m_hWnd);
  // Key presses go to the focused window, so the edit must have the focus before the session
  // starts pressing them.
  buddy.SetFocus();
  bool done = false;
  UserSession user([&] {
    for (int i = 0; i < 4; ++i) PressKey(VK_UP);
    ::Sleep(100);
    done = true;
  });
  while (!done) PumpMessages(20);
  PumpMessages(50);
  // Starts as TRUE so that the later check proves GetPos32 wrote FALSE and did not leave the
  // variable alone.
  BOOL error = TRUE;
  EXPECT_EQ(360, spin.GetPos32(&error)) << "the arrows stop at the upper limit";
  EXPECT_FALSE(error);
  buddy.GetWindowText(text);
  EXPECT_EQ(CString(L"360"), text);
  spin.SetRange(0, 99);
  spin.GetRange32(lower, upper);
  EXPECT_EQ(0, lower);
  EXPECT_EQ(99, upper);
}

// A window that relays the mouse to its tooltip from PreTranslateMessage, as a popup does.
const UINT kEndLoop = WM_APP + 3;

class CTipWindow : public CWnd {
 public:
  CToolTipCtrl m_tip;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // The window exists before its tooltip does, so messages can pass through here while m_tip has
    // no handle. The relay comes before the base class call, so the tooltip sees a message even if
    // the base class then consumes it.
    if (m_tip.m_hWnd) m_tip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
  }

 protected:
  // The session posts this message instead of ending the loop itself, so EndModalLoop runs inside
  // the window's own message handling.
  LRESULT OnEndLoop(WPARAM, LPARAM) {
    EndModalLoop(0);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTipWindow, CWnd)
  ON_MESSAGE(kEndLoop, &CTipWindow::OnEndLoop)
END_MESSAGE_MAP()

TEST_F(ControlsTest, ATooltipRelayedFromPreTranslateMessageShowsItsCellsText) {
  CTipWindow popup;
  ASSERT_TRUE(popup.CreateEx(0, OurClass(), L"", WS_POPUP | WS_VISIBLE | WS_BORDER, 300, 300, 120, 60, m_parent.m_hWnd,
                             nullptr));
  ASSERT_TRUE(popup.m_tip.Create(&popup));
  // The two cells split the 120-wide window at x = 60, so the pointer at 90 lies in the second.
  // Its text is changed from "Navy" below, which makes the text shown prove the update as well as
  // the choice of cell.
  CRect first(0, 0, 60, 60), second(60, 0, 120, 60);
  EXPECT_TRUE(popup.m_tip.AddTool(&popup, L"Black", &first, 1));
  EXPECT_TRUE(popup.m_tip.AddTool(&popup, L"Navy", &second, 2));
  EXPECT_EQ(2, popup.m_tip.GetToolCount());
  popup.m_tip.UpdateTipText(L"Midnight Blue", &popup, 2);
  popup.m_tip.SetDelayTime(TTDT_INITIAL, 50);
  EXPECT_EQ(50, popup.m_tip.GetDelayTime(TTDT_INITIAL));
  // The form without a delay type sets all the delays from one value, and the initial delay takes
  // that value unchanged, so 50 becomes 120.
  popup.m_tip.SetDelayTime(120);
  EXPECT_EQ(120, popup.m_tip.GetDelayTime(TTDT_INITIAL));
  popup.m_tip.Activate(TRUE);

  CString shown;
  {
    UserSession user([&] {
      // Move over the second cell (twice, so the tooltip sees the pointer rest there).
      ClickAt({300 + 90, 300 + 30});
      // The x position goes 389, 390, 389. Each step differs from the one before, so there is real
      // movement over the cell for the tooltip to see.
      for (int i = 0; i < 3; ++i) MoveMouseTo({300 + 90 + (i % 2 ? 0 : -1), 300 + 30});
      // If no tooltip appears within three seconds, shown stays empty and the comparison fails,
      // but the message that ends the loop is still posted, so the test cannot hang here.
      if (WaitUntil([&] { return ::IsWindowVisible(popup.m_tip.m_hWnd) != FALSE; }, 3000)) {
        shown = TextOf(popup.m_tip.m_hWnd);
        SaveScreenshot(CaptureScreen(), L"tooltip");
      }
      ::PostMessageW(popup.m_hWnd, kEndLoop, 0, 0);
    });
    popup.RunModalLoop();
  }
  EXPECT_EQ(CString(L"Midnight Blue"), shown);
  popup.m_tip.DelTool(&popup, 1);
  EXPECT_EQ(1, popup.m_tip.GetToolCount());
}

// Run-time classes across the layer's DLL: a class of this program derived from the layer's.
class CTestPicker : public CButton {
  DECLARE_DYNCREATE(CTestPicker)
};
// The DYNCREATE pair gives the class record a factory, which CreateObject needs. The class must
// therefore be constructible without arguments.
IMPLEMENT_DYNCREATE(CTestPicker, CButton)

TEST(WindowRuntimeClassTest, ClassesOfTheLayerAndOfItsUsersChainTogether) {
  EXPECT_TRUE(RUNTIME_CLASS(CComboBox)->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(RUNTIME_CLASS(CWnd)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_FALSE(RUNTIME_CLASS(CButton)->IsDerivedFrom(RUNTIME_CLASS(CComboBox)));
  // CreateObject returns a heap object that the caller owns. It is only the C++ object, with no
  // window created, so deleting it through CObject is all the cleanup needed.
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CTestPicker)->CreateObject());
  ASSERT_NE(nullptr, made);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CButton)));
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_STREQ("CTestPicker", made->GetRuntimeClass()->m_lpszClassName);
  EXPECT_EQ(nullptr, RUNTIME_CLASS(CButton)->CreateObject()) << "the layer's controls are not creatable by record";
}

}  // namespace
