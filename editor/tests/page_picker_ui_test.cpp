// The page picker on real windows, driven by real input: the tree it builds from the site, the
// preselection and the last expanded item, the rules of OK and double-click, resizing with the
// grip, maximising, the icon size by pixel density, and a site nested a million folders deep.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "editor/page_picker.h"
#include "editor/tests/editor_ui_support.h"
#include "res/resource.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

// Drives the page picker with mouse and keyboard input and checks its tree, its buttons and the
// result it returns. Run starts the modal dialog together with a driver callback, which finds the
// window by this caption and hands it to the test's lambda. The lambda reads the tree with the
// support helpers, while the chosen node is checked after Run returns. The tests share the
// LastExpanded profile entry, which outlives each dialog, so SetUp clears it before each test.
// Icon sizes are also checked without a window, and the last test fills the tree from a very deep
// site on a small stack.
const wchar_t kCaption[] = L"Select Page";

class PagePicker : public ::testing::Test {
 public:
  // Each test starts with the sample site and no remembered folder. Without the reset, a folder
  // expanded in one test would open in the next one's picker.
  void SetUp() override {
    m_site.Parse(kTestSite);
    SetLastExpanded(L"");
  }

  static void SetLastExpanded(LPCWSTR value) { TestApp().WriteProfileString(L"Settings", L"LastExpanded", value); }
  static CString LastExpanded() { return TestApp().GetProfileString(L"Settings", L"LastExpanded", L""); }

  // Runs the picker with the given preselection while drive works on its window.
  INT_PTR Run(CPagePickerDialog& picker, LPCWSTR selected, const std::function<void(HWND)>& drive,
              DWORD openTimeoutMs = 5000) {
    // The picker gets a pointer to the fixture's site, which therefore has to stay unchanged while
    // the dialog is open.
    picker.m_pSiteStructure = &m_site;
    picker.m_strSelected = selected;
    return RunModalWithDriver([&] { return picker.DoModal(); },
                              [&] {
                                HWND dialog = WaitForWindow(kCaption, nullptr, openTimeoutMs);
                                // ASSERT leaves only the function it stands in. Here that ends the
                                // driver; inside drive it ends just the test's lambda, so the
                                // clean-up below still closes the dialog.
                                ASSERT_NE(dialog, nullptr) << "the picker did not open";
                                drive(dialog);
                                if (IsWindow(dialog) && IsWindowVisible(dialog)) {  // whatever happened, leave no dialog open
                                  PressKey(VK_ESCAPE);
                                  WaitForWindowGone(dialog);
                                }
                              });
  }

  static HWND Tree(HWND dialog) { return GetDlgItem(dialog, IDC_PICKER_TREE); }
  static HTREEITEM Selected(HWND dialog) { return TreeView_GetSelection(Tree(dialog)); }
  // No page or folder selected. A tree that receives the focus without a selection selects its
  // first item, the top item, itself.
  static bool NothingChosen(HWND dialog) {
    HTREEITEM selected = Selected(dialog);
    return !selected || selected == TreeView_GetRoot(Tree(dialog));
  }
  static bool Expanded(HWND dialog, LPCWSTR text) {
    HTREEITEM item = FindTreeItem(Tree(dialog), text);
    // The state can carry other bits too, hence the mask. An item that is not in the tree counts
    // as not expanded, so expecting false does not prove that the item exists.
    return item && (TreeView_GetItemState(Tree(dialog), item, TVIS_EXPANDED) & TVIS_EXPANDED);
  }
  // Clicks the middle of the label: one from 40 to 100 is hit at x = 70. The folders above the
  // item have to be open already. A failed ASSERT returns from this helper, not from the test.
  static void ClickItem(HWND dialog, LPCWSTR text) {
    HTREEITEM item = FindTreeItem(Tree(dialog), text);
    ASSERT_NE(item, nullptr) << "no item " << CStringUtf8(text);
    RECT r = TreeItemScreenRect(Tree(dialog), item);
    ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  static void DoubleClickItem(HWND dialog, LPCWSTR text) {
    HTREEITEM item = FindTreeItem(Tree(dialog), text);
    ASSERT_NE(item, nullptr);
    RECT r = TreeItemScreenRect(Tree(dialog), item);
    DoubleClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // The expand button in front of an item: half an indentation left of its icon.
  static void ClickExpandButton(HWND dialog, LPCWSTR text) {
    HWND tree = Tree(dialog);
    HTREEITEM item = FindTreeItem(tree, text);
    ASSERT_NE(item, nullptr);
    RECT r = TreeItemScreenRect(tree, item);
    int icon = 0, unused = 0;
    ImageList_GetIconSize(TreeView_GetImageList(tree, TVSIL_NORMAL), &icon, &unused);
    const int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
    // The label's rectangle starts right of the icon, so the icon's width comes off first, then
    // half an indentation and one pixel. With the label at 100, an icon of 16 and an indentation
    // of 19, the click lands at 100 - 16 - 9 - 1 = 74.
    ClickAt(POINT{r.left - icon - indent / 2 - 1, (r.top + r.bottom) / 2});
  }
  // Makes plain ASCII for failure messages: every UTF-16 unit from 128 up becomes a question mark.
  static std::string CStringUtf8(LPCWSTR s) {
    std::string out;
    for (; *s; ++s) out.push_back(static_cast<char>(*s < 128 ? *s : '?'));
    return out;
  }

  CSiteStructure m_site;
};

// The children of an item, as text and image.
std::vector<std::pair<CString, int>> ChildrenOf(HWND tree, HTREEITEM parent) {
  std::vector<std::pair<CString, int>> out;
  // Visits direct children only, in the order the tree shows them, whether or not the parent is
  // expanded.
  for (HTREEITEM item = TreeView_GetChild(tree, parent); item; item = TreeView_GetNextSibling(tree, item)) {
    TVITEMW tvi = {};
    tvi.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tvi.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
    // Both images have to match, so that selecting an item does not change its icon; the rows then
    // need only one number.
    EXPECT_EQ(tvi.iImage, tvi.iSelectedImage);
    out.emplace_back(TreeItemText(tree, item), tvi.iImage);
  }
  return out;
}

// The sample site spells its tags folder, Folder, page and PAGE, and all of them have to appear.
// The expected rows also fix the order, which is that of the site's text and not alphabetical, and
// the images: 2 for a folder, 1 for a page.
TEST_F(PagePicker, TreeHoldsFoldersAndPagesOfAnyTagCaseAndLeavesOutOtherElements) {
  CPagePickerDialog picker;
  Run(picker, L"", [&](HWND dialog) {
    Shoot(dialog, L"tree-opened");
    HWND tree = Tree(dialog);
    HTREEITEM top = TreeView_GetRoot(tree);
    EXPECT_EQ(TreeItemText(tree, top), CString(L"Web Site"));
    EXPECT_EQ(TreeView_GetNextSibling(tree, top), nullptr);
    using Row = std::pair<CString, int>;
    EXPECT_EQ(ChildrenOf(tree, top), (std::vector<Row>{{L"Products", 2}, {L"Home", 1}, {L"Contact", 1}, {L"Blog", 2}}));
    EXPECT_EQ(ChildrenOf(tree, FindTreeItem(tree, L"Products")), (std::vector<Row>{{L"index", 1}, {L"Archive", 2}}));
    EXPECT_EQ(ChildrenOf(tree, FindTreeItem(tree, L"Archive")), (std::vector<Row>{{L"old", 1}}));
    EXPECT_EQ(FindTreeItem(tree, L"Hidden"), nullptr);
    // Secret is a real page, but it lies inside the element that is left out, so it has to be
    // missing as well.
    EXPECT_EQ(FindTreeItem(tree, L"Secret"), nullptr);
    EXPECT_TRUE(Expanded(dialog, L"Web Site"));
    EXPECT_FALSE(Expanded(dialog, L"Products"));
    EXPECT_TRUE(NothingChosen(dialog));
  });
}

// One opening of the picker: what is preselected and remembered beforehand, and what the tree has
// to show. The shot name also labels the case in failure messages.
struct PreselectCase {
  const wchar_t* selected;
  const wchar_t* lastExpanded;
  const wchar_t* wantSelected;   // null: nothing selected
  const wchar_t* wantExpanded;   // null: no item but the top expanded
  const wchar_t* shot;
};

TEST_F(PagePicker, PreselectionAndLastExpanded) {
  const wchar_t* kPrompt = kChoosePagePrompt;
  // The remembered folder counts only when the preselection is empty or the prompt text. A page
  // name, known or not, overrides it: "Contact" and "No such page" both leave Blog closed although
  // Blog is remembered.
  const PreselectCase cases[] = {
      {L"Contact", L"Blog", L"Contact", nullptr, L"preselect-contact"},
      {L"HOME", L"Blog", L"Home", nullptr, L"preselect-other-case"},
      // Two pages named index: the one under Products comes first in tree order.
      {L"index", L"", L"index", L"Products", L"preselect-first-of-two"},
      {kPrompt, L"Blog", nullptr, L"Blog", L"prompt-expands-last"},
      {L"", L"Archive", nullptr, L"Archive", L"empty-expands-last"},
      {L"No such page", L"Blog", nullptr, nullptr, L"unknown-preselection"},
      {L"", L"No such folder", nullptr, nullptr, L"unknown-last-expanded"},
  };
  for (const PreselectCase& c : cases) {
    SCOPED_TRACE(CStringUtf8(c.shot));
    // Has to be written before the dialog opens, and for every case, so that nothing left by the
    // case before is used.
    SetLastExpanded(c.lastExpanded);
    CPagePickerDialog picker;
    Run(picker, c.selected, [&](HWND dialog) {
      Shoot(dialog, c.shot);
      HWND tree = Tree(dialog);
      HTREEITEM selected = Selected(dialog);
      if (c.wantSelected) {
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(TreeItemText(tree, selected), CString(c.wantSelected));
        // The text alone cannot tell the two pages apart, because the preselection ignores case
        // and Blog holds an "Index" too. The parent shows which one was taken.
        if (CString(c.wantSelected) == L"index") {
          EXPECT_EQ(TreeView_GetParent(tree, selected), FindTreeItem(tree, L"Products"));
        }
      } else {
        EXPECT_TRUE(NothingChosen(dialog));
      }
      for (LPCWSTR folder : {L"Products", L"Archive", L"Blog"}) {
        // Wrapping one side in CString compares the characters; two bare pointers would compare
        // addresses. With wantExpanded null, all three folders have to be closed.
        bool want = c.wantExpanded && CString(c.wantExpanded) == folder;
        // A preselected page opens the folders above it to show it.
        if (c.wantExpanded && CString(c.wantExpanded) == L"Archive" && CString(folder) == L"Products") want = true;
        EXPECT_EQ(Expanded(dialog, folder), want) << CStringUtf8(folder);
      }
    });
  }
}

// The remembered item is a single value that each expansion overwrites: Products first, then Blog.
// Collapsing Blog leaves it in place, so the next picker opens Blog again.
TEST_F(PagePicker, ExpandingByHandRemembersTheItemAndCollapsingDoesNot) {
  CPagePickerDialog picker;
  Run(picker, L"", [&](HWND dialog) {
    ClickExpandButton(dialog, L"Products");
    // The click is real input that the dialog handles in its own time, so the test waits for the
    // new state before reading the profile.
    ASSERT_TRUE(WaitUntil([&] { return Expanded(dialog, L"Products"); }));
    Shoot(dialog, L"expanded-products");
    EXPECT_EQ(LastExpanded(), CString(L"Products"));
    // Opening Products has pushed Blog down; the helper asks for the item's rectangle at each
    // click, so it still hits the button.
    ClickExpandButton(dialog, L"Blog");
    ASSERT_TRUE(WaitUntil([&] { return Expanded(dialog, L"Blog"); }));
    EXPECT_EQ(LastExpanded(), CString(L"Blog"));
    ClickExpandButton(dialog, L"Blog");  // collapse
    ASSERT_TRUE(WaitUntil([&] { return !Expanded(dialog, L"Blog"); }));
    EXPECT_EQ(LastExpanded(), CString(L"Blog"));
  });
  // The next picker without a preselection opens it again.
  CPagePickerDialog again;
  Run(again, L"", [&](HWND dialog) {
    Shoot(dialog, L"reopened-with-last-expanded");
    EXPECT_TRUE(Expanded(dialog, L"Blog"));
    // Products was open when the first picker closed, but only the last expansion is remembered.
    EXPECT_FALSE(Expanded(dialog, L"Products"));
  });
}

// The order of the clicks matters, because the top item does not set the state of OK but keeps the
// one it finds. It is therefore tried twice: first with OK enabled, then after a folder has
// disabled it.
TEST_F(PagePicker, OkFollowsTheSelectionAndEndsOnlyWithAPage) {
  CPagePickerDialog picker;
  INT_PTR result = Run(picker, L"", [&](HWND dialog) {
    HWND ok = GetDlgItem(dialog, IDOK);
    EXPECT_TRUE(IsWindowEnabled(ok)) << "OK starts enabled";
    ClickItem(dialog, L"Web Site");
    ClickWindow(ok);
    // OK is enabled here, yet pressing it must not end the dialog, since the top item is not a
    // page.
    EXPECT_TRUE(IsWindow(dialog)) << "OK with the top item selected does nothing";
    EXPECT_TRUE(IsWindowEnabled(ok));

    ClickItem(dialog, L"Products");
    Shoot(dialog, L"folder-selected-ok-disabled");
    EXPECT_FALSE(IsWindowEnabled(ok));
    ClickItem(dialog, L"Web Site");
    EXPECT_FALSE(IsWindowEnabled(ok)) << "the top item leaves OK as it was";
    // Enter would press the default button, so this checks that the keyboard cannot get round the
    // disabled OK.
    PressKey(VK_RETURN);
    EXPECT_TRUE(IsWindow(dialog));

    ClickItem(dialog, L"Contact");
    Shoot(dialog, L"page-selected-ok-enabled");
    EXPECT_TRUE(IsWindowEnabled(ok));
    ClickWindow(ok);
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  // The picker object outlives its window, so the choice can be read after the modal call has
  // returned.
  ASSERT_NE(picker.m_pSelectedNode, nullptr);
  EXPECT_EQ(picker.m_pSelectedNode->GetAttribute(L"url"), CString(L"./contact.html"));
}

// Double-clicking a folder toggles it, so Blog is opened and closed again, with the dialog staying
// up both times. Only the double click on a page ends it, with the same result as OK.
TEST_F(PagePicker, DoubleClickOpensFoldersAndChoosesPages) {
  CPagePickerDialog picker;
  INT_PTR result = Run(picker, L"", [&](HWND dialog) {
    DoubleClickItem(dialog, L"Blog");
    EXPECT_TRUE(WaitUntil([&] { return Expanded(dialog, L"Blog"); }));
    EXPECT_TRUE(IsWindow(dialog)) << "a folder does not end the dialog";
    Shoot(dialog, L"double-clicked-folder");
    DoubleClickItem(dialog, L"Blog");
    EXPECT_TRUE(WaitUntil([&] { return !Expanded(dialog, L"Blog"); }));
    EXPECT_TRUE(IsWindow(dialog));
    DoubleClickItem(dialog, L"Home");
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_NE(picker.m_pSelectedNode, nullptr);
  EXPECT_EQ(picker.m_pSelectedNode->GetAttribute(L"name"), CString(L"Home"));
}

// Home is preselected, so a page is selected when the dialog is dismissed. The selected node still
// has to stay null, which shows that it is set by accepting and not by selecting. Each pass uses a
// new picker, so nothing carries over from the other.
TEST_F(PagePicker, CancelAndEscapeChooseNothing) {
  for (bool escape : {false, true}) {
    CPagePickerDialog picker;
    INT_PTR result = Run(picker, L"Home", [&](HWND dialog) {
      if (escape) PressKey(VK_ESCAPE);
      else ClickWindow(GetDlgItem(dialog, IDCANCEL));
      EXPECT_TRUE(WaitForWindowGone(dialog));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(picker.m_pSelectedNode, nullptr);
  }
}

TEST_F(PagePicker, GripResizesLargerAndRefusesSmaller) {
  CPagePickerDialog picker;
  Run(picker, L"", [&](HWND dialog) {
    HWND grip = GetDlgItem(dialog, kSizeGripId);
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(IsShown(grip));
    // These rectangles of the opening layout are the reference for everything below; the smaller
    // drag has to come back to exactly these values.
    RECT window0 = ScreenRectOf(dialog);
    RECT client0 = {};
    GetClientRect(dialog, &client0);
    RECT tree0 = ClientRectInParent(Tree(dialog));
    RECT ok0 = ClientRectInParent(GetDlgItem(dialog, IDOK));
    RECT cancel0 = ClientRectInParent(GetDlgItem(dialog, IDCANCEL));
    RECT grip0 = ClientRectInParent(grip);
    // The grip sits in the lower right corner.
    EXPECT_EQ(grip0.right, client0.right);
    EXPECT_EQ(grip0.bottom, client0.bottom);
    Shoot(dialog, L"resize-initial");

    POINT from = CentreOf(grip);
    DragMouse(from, POINT{from.x + 120, from.y + 80});
    RECT client1 = {};
    GetClientRect(dialog, &client1);
    // The real growth is measured instead of assuming the 120 by 80 of the drag. The bounds of 100
    // and 60 leave some slack, while the layout checks use dx and dy exactly.
    const int dx = client1.right - client0.right, dy = client1.bottom - client0.bottom;
    EXPECT_GT(dx, 100);
    EXPECT_GT(dy, 60);
    Shoot(dialog, L"resize-larger");
    RECT tree1 = ClientRectInParent(Tree(dialog));
    EXPECT_EQ(tree1.left, tree0.left);
    EXPECT_EQ(tree1.top, tree0.top);
    // The tree's upper left corner stays and its lower right corner takes up all the growth: with
    // dx = 120, a right edge at 200 moves to 320.
    EXPECT_EQ(tree1.right, tree0.right + dx);
    EXPECT_EQ(tree1.bottom, tree0.bottom + dy);
    for (auto [id, before] : {std::pair<int, RECT>{IDOK, ok0}, {IDCANCEL, cancel0}, {kSizeGripId, grip0}}) {
      RECT now = ClientRectInParent(GetDlgItem(dialog, id));
      // Buttons and grip keep their distance from the right and bottom edges, so they move with
      // the corner, and they keep their width.
      EXPECT_EQ(client1.right - now.right, client0.right - before.right) << id;
      EXPECT_EQ(client1.bottom - now.bottom, client0.bottom - before.bottom) << id;
      EXPECT_EQ(now.right - now.left, before.right - before.left) << id;
    }

    // Back and further: never below the size it opened with.
    grip = GetDlgItem(dialog, kSizeGripId);
    from = CentreOf(grip);
    // The drag goes further back than the first one went out: 300 against 120 and 250 against 80.
    // Unrefused, it would end about 180 by 170 pixels below the opening size.
    DragMouse(from, POINT{from.x - 300, from.y - 250});
    RECT window2 = ScreenRectOf(dialog);
    EXPECT_EQ(window2.right - window2.left, window0.right - window0.left);
    EXPECT_EQ(window2.bottom - window2.top, window0.bottom - window0.top);
    RECT tree2 = ClientRectInParent(Tree(dialog));
    // The control has to return to the very same pixel, so rounding or clamping errors in the
    // layout would show up here.
    EXPECT_EQ(tree2.right, tree0.right) << "no drift after resizing back";
    EXPECT_EQ(tree2.bottom, tree0.bottom);
    Shoot(dialog, L"resize-smaller-refused");
  });
}

TEST_F(PagePicker, MaximisingHidesTheGripAndRestoringShowsIt) {
  CPagePickerDialog picker;
  Run(picker, L"", [&](HWND dialog) {
    HWND grip = GetDlgItem(dialog, kSizeGripId);
    RECT window0 = ScreenRectOf(dialog);
    RECT ok0 = ClientRectInParent(GetDlgItem(dialog, IDOK));
    // A double click on the caption maximises.
    POINT caption = {(window0.left + window0.right) / 2, window0.top + GetSystemMetrics(SM_CYFRAME) +
                                                             GetSystemMetrics(SM_CYCAPTION) / 2};
    DoubleClickAt(caption);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(dialog) != FALSE; })) << "the caption's double click did not maximise";
    Shoot(dialog, L"maximised");
    EXPECT_FALSE(IsShown(grip));
    RECT client = {};
    GetClientRect(dialog, &client);
    RECT okMax = ClientRectInParent(GetDlgItem(dialog, IDOK));
    // Only the direction is checked, since the maximised size depends on the screen: OK has moved
    // right, and the tree reaches past the middle.
    EXPECT_GT(okMax.left, ok0.left);
    RECT treeMax = ClientRectInParent(Tree(dialog));
    EXPECT_GT(treeMax.right, client.right / 2);

    RECT windowMax = ScreenRectOf(dialog);
    // The point is worked out again from the maximised rectangle, this time without the frame's
    // height and only 2 pixels below half the caption.
    caption = {(windowMax.left + windowMax.right) / 2, windowMax.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
    DoubleClickAt(caption);
    ASSERT_TRUE(WaitUntil([&] { return !IsZoomed(dialog); }));
    Shoot(dialog, L"restored");
    EXPECT_TRUE(IsShown(grip));
    RECT okBack = ClientRectInParent(GetDlgItem(dialog, IDOK));
    // Restoring has to bring OK back to exactly its old place, not merely near it.
    EXPECT_EQ(okBack.left, ok0.left);
    EXPECT_EQ(okBack.top, ok0.top);

    // Minimised (the dialog has no minimise box; the system can still do it): no control moves.
    ShowWindow(dialog, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(dialog) != FALSE; }));
    // A minimised window has next to no client area. A layout run for that size would drag the
    // button away from its place, so its position has to be the one from before.
    RECT okMin = ClientRectInParent(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(okMin.left, ok0.left);
    EXPECT_EQ(okMin.top, ok0.top);
    ShowWindow(dialog, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(dialog); }));
    // Run closes the dialog with the Escape key, which goes to the window that has the focus, so
    // the restored dialog is brought to the front first.
    SetForegroundWindow(dialog);
    Settle();
  });
}

// The icon size follows the pixel density the test runs at (LV_UI_LOGPIXELS; 96 by default).
TEST_F(PagePicker, IconSizeFollowsThePixelDensity) {
  const char* env = std::getenv("LV_UI_LOGPIXELS");
  const int dpi = env ? std::atoi(env) : 96;
  // Exactly 96 gives 16 and 192 or more gives 32; everything else gives 24, including densities
  // below 96. A run at 120 therefore expects 24.
  const int want = dpi == 96 ? 16 : dpi >= 192 ? 32 : 24;
  EXPECT_EQ(CPagePickerDialog::IconSizeForDpi(dpi), want);
  // Opens Products at the start, so that pages inside a folder are shown along with the top level.
  SetLastExpanded(L"Products");
  CPagePickerDialog picker;
  Run(picker, L"", [&](HWND dialog) {
    HDC screen = GetDC(nullptr);
    // The variable only says what the run should use. If the screen reports another density, the
    // sizes below would be compared with the wrong expectation.
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), dpi) << "the density was not set for this run";
    ReleaseDC(nullptr, screen);
    HIMAGELIST images = TreeView_GetImageList(Tree(dialog), TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    // The rows in the tree test use images 1 and 2, so the list needs at least three entries.
    EXPECT_EQ(ImageList_GetImageCount(images), 3);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    EXPECT_EQ(cx, want);
    EXPECT_EQ(cy, want);
    CString name;
    name.Format(L"icons-at-%d-dpi", dpi);
    Shoot(dialog, name);
  });
}

// Tests the size rule alone, without a window, on both sides of each limit: 95 and 97 around 96,
// and 191 against 192.
TEST(PagePickerIconSize, ByDensity) {
  const struct {
    int dpi, size;
  } cases[] = {{72, 24}, {95, 24}, {96, 16}, {97, 24}, {120, 24}, {144, 24}, {191, 24}, {192, 32}, {288, 32}};
  for (const auto& c : cases) EXPECT_EQ(CPagePickerDialog::IconSizeForDpi(c.dpi), c.size) << c.dpi;
}

// A deeply nested site in a real tree: a hundred thousand folders, each inside the one before.
// This program runs with a main-thread stack of 1 MB (see editor/CMakeLists.txt), where filling
// the tree with a call per level would need several megabytes. The walk itself is tested a
// million levels deep in page_tree_walk_test.cpp; the tree control under Wine takes time in
// proportion to its item count for each insertion (10 s here for the whole tree), which keeps
// this test's depth lower.
const int kDeepSite = 100000;

// The size of the address range reserved for this thread's stack.
size_t StackReservation() {
  // A local variable lies on this thread's stack, so querying its address finds the stack's
  // reservation; AllocationBase is its lowest address.
  MEMORY_BASIC_INFORMATION here = {};
  VirtualQuery(&here, &here, sizeof here);
  char* const base = static_cast<char*>(here.AllocationBase);
  char* end = base;
  MEMORY_BASIC_INFORMATION region = {};
  // The reservation is split into regions of different state, such as reserved, guard and
  // committed pages. Their sizes are added up until a region belongs to another allocation or the
  // query fails.
  while (VirtualQuery(end, &region, sizeof region) && region.AllocationBase == base)
    end = static_cast<char*>(region.BaseAddress) + region.RegionSize;
  return static_cast<size_t>(end - base);
}

// What the driver measures, for the test to check and print afterwards. The result starts at -2,
// which is neither IDOK nor IDCANCEL, so a value that was never set cannot pass. closingAt is a
// tick count, while openMs and closeMs are durations.
struct DeepRun {
  PagePicker* test = nullptr;
  INT_PTR result = -2;
  UINT count = 0;
  CString firstFolder;
  DWORD openMs = 0, closingAt = 0, closeMs = 0;
};

void RunDeepPicker(DeepRun* r) {
  CPagePickerDialog picker;
  const DWORD start = GetTickCount();
  r->result = r->test->Run(picker, L"", [&](HWND dialog) {
    // Measured from before the modal call, so it includes filling the tree.
    r->openMs = GetTickCount() - start;
    HWND tree = PagePicker::Tree(dialog);
    r->count = TreeView_GetCount(tree);
    HTREEITEM first = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    r->firstFolder = TreeItemText(tree, first);
    Shoot(dialog, L"deep-site");
    r->closingAt = GetTickCount();
    // Escape is pressed here instead of being left to Run, because closing a tree of this size
    // needs the longer limit of 100 seconds and is timed as well.
    PressKey(VK_ESCAPE);
    WaitForWindowGone(dialog, 100000);
    r->closeMs = GetTickCount() - r->closingAt;
  }, 100000);
}

TEST_F(PagePicker, DeeplyNestedSiteOnASmallStack) {
  // Checked first, since on a larger stack a recursive fill could succeed and the test would prove
  // nothing.
  ASSERT_LE(StackReservation(), 1024u * 1024) << "this program should run with a small stack";
  const int depth = kDeepSite;
  std::wstring text = L"<site>";
  // No folder is ever closed, so each lies inside the one before, and the text ends with all of
  // them and the site still open. The parser has to accept that.
  for (int i = 0; i < depth; ++i) text += L"<folder name=\"f" + std::to_wstring(i) + L"\">";
  text += L"<page name=\"deepest\" url=\"./deepest.html\"/>";
  // Replaces the sample site that SetUp parsed.
  m_site.Parse(text.c_str());

  DeepRun run;
  run.test = this;
  const DWORD start = GetTickCount();
  RunDeepPicker(&run);
  // The folders plus the deepest page and the top item: 100000 + 2 = 100002. A smaller count would
  // mean that part of the chain was lost.
  EXPECT_EQ(run.count, static_cast<UINT>(depth) + 2);
  EXPECT_EQ(run.firstFolder, CString(L"f0"));
  EXPECT_EQ(run.result, IDCANCEL);
  printf("%d nested folders: open after %lu ms, closed %lu ms later, %lu ms in all\n", depth,
         static_cast<unsigned long>(run.openMs), static_cast<unsigned long>(run.closeMs),
         static_cast<unsigned long>(GetTickCount() - start));
}

}  // namespace
