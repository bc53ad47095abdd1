// The slide editor on real windows, driven by real input: the link mode a slide opens in, the
// switching of modes with its focus, choosing a page in the picker, what the address history
// receives, the target list, Browse and its filter.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

#include "editor/slide_dialog.h"
#include "editor/page_picker.h"
#include "editor/tests/editor_ui_support.h"
#include "res/resource.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

// Run finds the slide editor by this caption, so it has to match the dialog's title exactly, or
// the wait for the window fails.
const wchar_t kCaption[] = L"Image";

// A path relative to HKEY_CURRENT_USER. StoreHistory deletes this key with everything below it, so
// it has to stay under the tests' own profile key.
CString HistoryKey() { return TestProfileKey() + L"\\URL_History"; }

// The stored history values, URL_History0 upward, up to the first missing one.
std::vector<CString> StoredHistory() {
  // A failed read of whatever kind ends the list, not only a missing value: one that is not a
  // REG_SZ, or that needs more than 520 characters with its NUL, cuts the result off at that
  // point.
  std::vector<CString> out;
  for (int i = 0;; ++i) {
    CString name;
    name.Format(L"URL_History%d", i);
    wchar_t value[520] = {};
    // RegGetValueW takes the room in bytes and overwrites it with the size it read, so it is set
    // anew on each pass.
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, HistoryKey(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
      return out;
    out.emplace_back(value);
  }
}

// Makes the stored history exactly these values. The old key goes first, because writing one value
// over a history of two would leave URL_History1 standing and StoredHistory would still return it.
// An empty vector leaves an empty key.
void StoreHistory(const std::vector<CString>& values) {
  RegDeleteTreeW(HKEY_CURRENT_USER, HistoryKey());
  HKEY key = nullptr;
  // A failed assertion only leaves this helper; its caller runs on, with the test marked as
  // failed.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, HistoryKey(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (size_t i = 0; i < values.size(); ++i) {
    CString name;
    name.Format(L"URL_History%d", static_cast<int>(i));
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(values[i].GetString()),
                   static_cast<DWORD>((values[i].GetLength() + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
}

// Keeps ASCII and puts one '?' for each other UTF-16 unit. That is enough for the trace labels it
// serves, but it is no real conversion.
std::string Utf8(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out.push_back(static_cast<char>(s[i] < 128 ? s[i] : '?'));
  return out;
}

// What the link row shows.
struct LinkRow {
  // The index selected in the link type list, compared with the CSlideDialog::kLink values; CB_ERR
  // (-1) when nothing is selected.
  int linkType;
  CString label;
  bool addressShown;
  bool pageShown;
  // Read whether or not the address box is shown, so that a test can also check what a hidden box
  // still holds.
  CString address;
  CString page;
};

// Reading is also a check: each call expects the Select button to be shown exactly when the page
// field is, and the target list and its label to be enabled in both modes.
LinkRow ReadLinkRow(HWND dialog) {
  LinkRow row;
  row.linkType = static_cast<int>(SendDlgItemMessageW(dialog, IDC_SLIDE_LINK_TYPE, CB_GETCURSEL, 0, 0));
  row.label = TextOf(GetDlgItem(dialog, IDC_SLIDE_URL_LABEL));
  row.addressShown = IsShown(GetDlgItem(dialog, IDC_SLIDE_URL));
  row.pageShown = IsShown(GetDlgItem(dialog, IDC_SLIDE_PAGE));
  EXPECT_EQ(row.pageShown, IsShown(GetDlgItem(dialog, IDC_SLIDE_SELECT))) << "Select goes with the page field";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SLIDE_TARGET)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SLIDE_TARGET_LABEL)));
  row.address = TextOf(GetDlgItem(dialog, IDC_SLIDE_URL));
  row.page = TextOf(GetDlgItem(dialog, IDC_SLIDE_PAGE));
  return row;
}

// The first child of an editable combo box is its edit control. The keyboard focus and the text
// selection belong to that child and not to the combo, so focus checks compare with this handle.
HWND AddressEdit(HWND dialog) { return GetWindow(GetDlgItem(dialog, IDC_SLIDE_URL), GW_CHILD); }

// Each test starts with a freshly parsed site, an empty address history and no remembered
// LastExpanded value, so nothing an earlier test stored can decide its outcome. A test sets the
// fields of its own CSlideDialog, works the window inside Run, and reads the fields back once Run
// has returned.
class SlideEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    m_site.Parse(kTestSite);
    // Tests that need a history call StoreHistory again in their body, which replaces this empty
    // one.
    StoreHistory({});
    TestApp().WriteProfileString(L"Settings", L"LastExpanded", L"");
  }

  // Opens the slide over the fixture's site and returns what DoModal returned. DoModal holds its
  // thread until the dialog closes, so the steps in drive run beside it, and the slide's fields
  // are final only after Run returns.
  INT_PTR Run(CSlideDialog& slide, const std::function<void(HWND)>& drive) {
    slide.m_pSiteStructure = &m_site;
    return RunModalWithDriver([&] { return slide.DoModal(); },
                              [&] {
                                HWND dialog = WaitForWindow(kCaption);
                                ASSERT_NE(dialog, nullptr) << "the slide editor did not open";
                                drive(dialog);
                                // An ASSERT inside drive returns from that lambda alone and can
                                // leave the dialog open, in which case DoModal would not come
                                // back. Escape ends it here. A drive may also leave the closing to
                                // this step on purpose, as the last run of the Browse test does.
                                if (IsWindow(dialog) && IsWindowVisible(dialog)) {
                                  PressKey(VK_ESCAPE);
                                  WaitForWindowGone(dialog);
                                }
                              });
  }

  // Picks a link type the way a user does: a click drops the list down, a click on the entry
  // chooses it.
  static void ChooseLinkType(HWND dialog, int type) {
    // The entry's place can be asked for only from the list window, so the steps run in order:
    // drop the list, wait until it is down, find the entry, click it, and wait until the list is
    // up again before reading the selection.
    HWND combo = GetDlgItem(dialog, IDC_SLIDE_LINK_TYPE);
    ClickWindow(combo);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; })) << "the list did not drop";
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    // The dropped list is a window of its own and not a child of the dialog, so GetDlgItem cannot
    // find it; COMBOBOXINFO gives its handle.
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    RECT item = {};
    SendMessageW(info.hwndList, LB_GETITEMRECT, type, reinterpret_cast<LPARAM>(&item));
    // The item's rectangle is in the list's client coordinates. A null target window means the
    // screen, and the count of 2 maps both corners of the RECT in one call.
    MapWindowPoints(info.hwndList, nullptr, reinterpret_cast<POINT*>(&item), 2);
    ClickAt(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), type);
    EXPECT_TRUE(IsWindow(dialog));
  }

  // The dialog is given a pointer to this, so it has to outlive the dialog; as a fixture member it
  // outlasts the slides local to a test.
  CSiteStructure m_site;
};

// With no address stored, the editor starts in page mode with a prompt in the page field. OK
// straight away has to give empty fields: the prompt is only shown and must not come back as an
// address.
TEST_F(SlideEditor, NewSlideOpensInPageModeAndOkGivesAnEmptyAddress) {
  CSlideDialog slide;
  INT_PTR result = Run(slide, [&](HWND dialog) {
    Shoot(dialog, L"new-slide");
    LinkRow row = ReadLinkRow(dialog);
    EXPECT_EQ(row.linkType, CSlideDialog::kLinkPage);
    EXPECT_EQ(row.label, CString(L"&Page:"));
    EXPECT_FALSE(row.addressShown);
    EXPECT_TRUE(row.pageShown);
    EXPECT_EQ(row.page, CString(kChoosePagePrompt));
    EXPECT_EQ(FocusOfThreadOf(dialog), GetDlgItem(dialog, IDC_SLIDE_SELECT));
    ClickWindow(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(slide.m_strURL, CString());
  EXPECT_EQ(slide.m_strImage, CString());
  EXPECT_EQ(slide.m_strTarget, CString());
  EXPECT_TRUE(StoredHistory().empty());
}

// Goes from page mode to address mode and back. Each switch starts the new mode afresh, so an
// address typed in between reaches neither the result nor the history.
TEST_F(SlideEditor, SwitchingModesResetsTheAddressAndMovesTheFocus) {
  CSlideDialog slide;
  INT_PTR result = Run(slide, [&](HWND dialog) {
    ChooseLinkType(dialog, CSlideDialog::kLinkExternal);
    Shoot(dialog, L"switched-to-address");
    LinkRow row = ReadLinkRow(dialog);
    EXPECT_EQ(row.linkType, CSlideDialog::kLinkExternal);
    EXPECT_EQ(row.label, CString(L"&URL:"));
    EXPECT_TRUE(row.addressShown);
    EXPECT_FALSE(row.pageShown);
    EXPECT_EQ(row.address, CString(L"http://"));
    EXPECT_EQ(FocusOfThreadOf(dialog), AddressEdit(dialog));
    // The typing goes into the address box, after the "http://".
    TypeText(L"example.com/tiles");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_SLIDE_URL)), CString(L"http://example.com/tiles"));
    Shoot(dialog, L"address-typed");

    ChooseLinkType(dialog, CSlideDialog::kLinkPage);
    Shoot(dialog, L"switched-back-to-page");
    row = ReadLinkRow(dialog);
    EXPECT_EQ(row.label, CString(L"&Page:"));
    EXPECT_FALSE(row.addressShown);
    EXPECT_EQ(row.page, CString(kChoosePagePrompt));
    // The box is hidden by now; its text is read all the same, to show that it was emptied and not
    // merely put out of sight.
    EXPECT_EQ(row.address, CString()) << "a typed address is dropped";
    EXPECT_EQ(FocusOfThreadOf(dialog), GetDlgItem(dialog, IDC_SLIDE_SELECT));
    ClickWindow(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(slide.m_strURL, CString());
  EXPECT_TRUE(StoredHistory().empty());
}

// Chooses a page twice, the second time with Cancel. The seeded entry makes the history check
// sharper: the list must come out as exactly that one entry, neither added to nor cleared.
TEST_F(SlideEditor, ChoosingAPageSetsItsAddressWhichTheHistoryDoesNotReceive) {
  StoreHistory({L"https://seed.example/|"});
  CSlideDialog slide;
  INT_PTR result = Run(slide, [&](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_SLIDE_URL, CB_GETCOUNT, 0, 0), 1) << "the history was loaded";
    ClickWindow(GetDlgItem(dialog, IDC_SLIDE_SELECT));
    HWND picker = WaitForWindow(L"Select Page");
    ASSERT_NE(picker, nullptr);
    HWND tree = GetDlgItem(picker, IDC_PICKER_TREE);
    // The prompt preselects nothing; the tree, focused, selects its top item itself.
    EXPECT_EQ(TreeView_GetSelection(tree), TreeView_GetRoot(tree));
    RECT r = TreeItemScreenRect(tree, FindTreeItem(tree, L"Home"));
    Shoot(picker, L"picker-from-slide-editor");
    // The double-click both selects the page and accepts it; the picker closes without its OK
    // button.
    DoubleClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_TRUE(WaitForWindowGone(picker));
    // The editor can take the choice over only after the picker's modal loop has ended, so the
    // picker being gone does not yet mean that the controls are up to date.
    Settle();
    Shoot(dialog, L"page-chosen");
    LinkRow row = ReadLinkRow(dialog);
    EXPECT_EQ(row.linkType, CSlideDialog::kLinkPage);
    // After a choice the field shows the page's name from the site. A slide that opens with
    // "./index.html" already stored shows "index" instead, as AddressModeKeepsAChosenPagesAddress
    // checks.
    EXPECT_EQ(row.page, CString(L"Home"));
    EXPECT_EQ(row.label, CString(L"&Page:"));

    // The picker opens on the chosen page the next time.
    ClickWindow(GetDlgItem(dialog, IDC_SLIDE_SELECT));
    picker = WaitForWindow(L"Select Page");
    ASSERT_NE(picker, nullptr);
    tree = GetDlgItem(picker, IDC_PICKER_TREE);
    HTREEITEM selected = TreeView_GetSelection(tree);
    EXPECT_EQ(TreeItemText(tree, selected), CString(L"Home"));
    ClickWindow(GetDlgItem(picker, IDCANCEL));
    ASSERT_TRUE(WaitForWindowGone(picker));
    EXPECT_EQ(ReadLinkRow(dialog).page, CString(L"Home")) << "Cancel in the picker changes nothing";

    ClickWindow(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(slide.m_strURL, CString(L"./index.html"));
  EXPECT_EQ(StoredHistory(), (std::vector<CString>{L"https://seed.example/|"}));
}

// Types a new address over a stored one and closes with Enter. The result and the history take
// different forms of the same text, which is why the typed address has blanks at both ends.
TEST_F(SlideEditor, TypedAddressGoesIntoTheHistory) {
  StoreHistory({L"https://seed.example/|"});
  CSlideDialog slide;
  slide.m_strURL = L"https://a.example/";
  INT_PTR result = Run(slide, [&](HWND dialog) {
    ClickWindow(AddressEdit(dialog));
    // The keys are repeated until the edit box reports its whole text as selected. Typing over a
    // partial selection would leave a piece of the old address in the result.
    ActUntil(
        [] {
          PressKey(VK_HOME);
          PressKeyWith(VK_SHIFT, VK_END);
        },
        [&] { return AllTextSelected(AddressEdit(dialog)); });
    TypeText(L"  https://b.example/page ");
    Shoot(dialog, L"typed-address");
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  // The slide keeps the blanks as typed, while the history entry below has them trimmed and a '|'
  // added, and is placed after the seeded one.
  EXPECT_EQ(slide.m_strURL, CString(L"  https://b.example/page "));
  EXPECT_EQ(StoredHistory(), (std::vector<CString>{L"https://seed.example/|", L"https://b.example/page|"}));
}

// One stored address and the link row it must open with. The url is also the expected result,
// since OK with nothing changed has to give it back as it was.
struct OpeningCase {
  const wchar_t* url;
  // The expected index in the link type list: 0 goes with the address box; 1 is the page type,
  // which shows the page field only if the page is found.
  int linkType;
  const wchar_t* label;
  bool pageShown;
  const wchar_t* page;  // shown in the page field when pageShown
  const wchar_t* shot;
};

// Opens and confirms one slide for each address. The case to keep in mind is "./gone.html": its
// type stays at page (1), yet the address box is shown, with a label that has no '&'.
TEST_F(SlideEditor, StoredAddressDecidesTheModeItOpensIn) {
  const OpeningCase cases[] = {
      // A scheme makes it an external address, whatever else it holds.
      {L"https://x.example/./a", 0, L"&URL:", false, nullptr, L"open-scheme"},
      {L"mailto:someone@example.com", 0, L"&URL:", false, nullptr, L"open-mailto"},
      // A page address shows the name as the address spells it, found without regard to case.
      {L"./blog/INDEX.htm", 1, L"&Page:", true, L"INDEX", L"open-page-other-case"},
      {L"./products/archive/old.html", 1, L"&Page:", true, L"old", L"open-page"},
      // A page no longer in the project: the address stays in the address box.
      {L"./gone.html", 1, L"URL:", false, nullptr, L"open-page-gone"},
      // Neither a scheme nor a page: shown as the external address it is stored as.
      {L"contact.html", 0, L"&URL:", false, nullptr, L"open-bare-name"},
      {L"#top", 0, L"&URL:", false, nullptr, L"open-anchor"},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(Utf8(c.url));
    CSlideDialog slide;
    slide.m_strURL = c.url;
    slide.m_strImage = L"C:\\pictures\\tile.png";
    INT_PTR result = Run(slide, [&](HWND dialog) {
      Shoot(dialog, c.shot);
      LinkRow row = ReadLinkRow(dialog);
      EXPECT_EQ(row.linkType, c.linkType);
      EXPECT_EQ(row.label, CString(c.label));
      EXPECT_EQ(row.pageShown, c.pageShown);
      // Exactly one of the two fields is shown in each case, also where the link type and the
      // shown field do not go together.
      EXPECT_EQ(row.addressShown, !c.pageShown);
      if (c.pageShown) {
        EXPECT_EQ(row.page, CString(c.page));
      } else {
        EXPECT_EQ(row.address, CString(c.url));
      }
      EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_SLIDE_IMAGE)), CString(L"C:\\pictures\\tile.png"));
      ClickWindow(GetDlgItem(dialog, IDOK));
      EXPECT_TRUE(WaitForWindowGone(dialog));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(slide.m_strURL, CString(c.url)) << "OK keeps the address as stored";
    EXPECT_EQ(slide.m_strImage, CString(L"C:\\pictures\\tile.png"));
  }
}

TEST_F(SlideEditor, AddressModeKeepsAChosenPagesAddress) {
  CSlideDialog slide;
  slide.m_strURL = L"./index.html";
  INT_PTR result = Run(slide, [&](HWND dialog) {
    EXPECT_EQ(ReadLinkRow(dialog).page, CString(L"index"));
    ChooseLinkType(dialog, CSlideDialog::kLinkExternal);
    Shoot(dialog, L"page-address-in-address-mode");
    LinkRow row = ReadLinkRow(dialog);
    EXPECT_TRUE(row.addressShown);
    EXPECT_EQ(row.address, CString(L"./index.html"));
    ClickWindow(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(slide.m_strURL, CString(L"./index.html"));
  EXPECT_TRUE(StoredHistory().empty()) << "page addresses are not remembered";
}

// Typed text elsewhere survives choosing a page: the picker's result is written back into the
// controls together with every other field, so the fields take in the controls first.
TEST_F(SlideEditor, TypedImageSurvivesChoosingAPage) {
  CSlideDialog slide;
  INT_PTR result = Run(slide, [&](HWND dialog) {
    ClickWindow(GetDlgItem(dialog, IDC_SLIDE_IMAGE));
    TypeText(L"C:\\pictures\\typed.png");
    // The target is an editable combo box, so the click goes to its edit child, where the typing
    // has to land.
    ClickWindow(GetWindow(GetDlgItem(dialog, IDC_SLIDE_TARGET), GW_CHILD));
    TypeText(L"side");
    ClickWindow(GetDlgItem(dialog, IDC_SLIDE_SELECT));
    HWND picker = WaitForWindow(L"Select Page");
    ASSERT_NE(picker, nullptr);
    HWND tree = GetDlgItem(picker, IDC_PICKER_TREE);
    RECT r = TreeItemScreenRect(tree, FindTreeItem(tree, L"Contact"));
    // A single click selects the page and Enter accepts it, a different way through the picker
    // from the double-click used above.
    ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForWindowGone(picker));
    Settle();
    Shoot(dialog, L"typed-image-kept");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_SLIDE_IMAGE)), CString(L"C:\\pictures\\typed.png"));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_SLIDE_TARGET)), CString(L"side"));
    ClickWindow(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(slide.m_strImage, CString(L"C:\\pictures\\typed.png"));
  EXPECT_EQ(slide.m_strURL, CString(L"./contact.html"));
  EXPECT_EQ(slide.m_strTarget, CString(L"side"));
}

// A stored target that begins one of the list's entries, in whatever case, is replaced by that
// entry: "_TOP" becomes "_top" and "_b" becomes "_blank". "frame2" begins none and stays, and an
// empty target stays empty instead of matching the first entry. The completed form is what OK
// stores, even though the user only pressed Enter.
TEST_F(SlideEditor, TargetListCompletesStoredBeginningsAndKeepsTypedNames) {
  const struct {
    const wchar_t* stored;
    const wchar_t* back;
  } cases[] = {{L"_TOP", L"_top"}, {L"_b", L"_blank"}, {L"", L""}, {L"frame2", L"frame2"}, {L"_self", L"_self"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.stored));
    CSlideDialog slide;
    slide.m_strURL = L"https://x.example/";
    slide.m_strTarget = c.stored;
    INT_PTR result = Run(slide, [&](HWND dialog) {
      EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_SLIDE_TARGET)), CString(c.back));
      PressKey(VK_RETURN);
      EXPECT_TRUE(WaitForWindowGone(dialog));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(slide.m_strTarget, CString(c.back));
  }
  CSlideDialog slide;
  INT_PTR result = Run(slide, [&](HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_SLIDE_TARGET);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4);
    ClickWindow(GetWindow(combo, GW_CHILD));
    TypeText(L"myframe");
    Shoot(dialog, L"target-typed");
    ClickWindow(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(slide.m_strTarget, CString(L"myframe"));
}

// Reads the first column of a list view by passing a pointer to a local buffer in the message.
// That works only for a list in this process, as the file dialog's is. Names are cut after 259
// characters.
std::vector<CString> ListViewNames(HWND list) {
  std::vector<CString> names;
  const int n = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    wchar_t text[260] = {};
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
    names.emplace_back(text);
  }
  return names;
}

// Works the file dialog twice, once to choose a picture and once to cancel. The files are empty,
// because the filter goes by the extension alone.
TEST_F(SlideEditor, BrowseOffersTheWebImageFilterAndTakesTheChosenPath) {
  // A folder with pictures of each kind and a file that is none.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // GetTempPathW ends its path with a backslash, so the folder's name can follow directly. A
  // folder left by an earlier run does no harm: its files are simply created over.
  CString folder = CString(temp) + L"lv-browse-test\\";
  CreateDirectoryW(folder, nullptr);
  for (LPCWSTR name : {L"a.gif", L"b.jpeg", L"c.txt", L"d.webp", L"e.png"}) {
    HANDLE f = CreateFileW(folder + name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
  }
  CSlideDialog slide;
  INT_PTR result = Run(slide, [&](HWND dialog) {
    ClickWindow(GetDlgItem(dialog, IDC_SLIDE_BROWSE));
    HWND open = WaitForWindow(L"Open");
    ASSERT_NE(open, nullptr) << "no file dialog";
    HWND types = GetDlgItem(open, cmb1);
    ASSERT_NE(types, nullptr);
    std::vector<CString> entries;
    for (int i = 0; i < SendMessageW(types, CB_GETCOUNT, 0, 0); ++i) {
      wchar_t text[260] = {};
      // CB_GETLBTEXT is given no buffer size, so text has to be longer than the longest filter
      // entry.
      SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      entries.emplace_back(text);
    }
    EXPECT_EQ(entries, (std::vector<CString>{L"All Web Images (*.gif,*.jpg,*.jpeg,*.png,*.webp)", L"GIF Images (*.gif)",
                                              L"JPG/JPEG Images (*.jpg,*jpeg)", L"PNG Images (*.png)",
                                              L"All Files (*.*)"}));
    EXPECT_EQ(SendMessageW(types, CB_GETCURSEL, 0, 0), 0);
    // Into the folder: the first filter shows the pictures and not the text file.
    TypeText(folder);
    PressKey(VK_RETURN);
    // The same dialog stays open and only refills its list, so there is no window to wait for; a
    // longer pause stands in.
    Settle(500);
    HWND list = FindChildOfClass(open, L"SysListView32");
    ASSERT_NE(list, nullptr);
    std::vector<CString> shown = ListViewNames(list);
    Shoot(open, L"browse-filter");
    // Compares only the beginning of a name, so it works whether or not the list shows extensions.
    // The files start with different letters for this reason.
    auto has = [&](LPCWSTR stem) {
      for (const CString& s : shown)
        if (s.Find(stem) == 0) return true;
      return false;
    };
    EXPECT_TRUE(has(L"a")) << "gif";
    EXPECT_TRUE(has(L"b")) << "jpeg";
    EXPECT_TRUE(has(L"d")) << "webp";
    EXPECT_TRUE(has(L"e")) << "png";
    EXPECT_FALSE(has(L"c")) << "txt";
    // A bare name is enough here, because the dialog is already in the folder; the path that comes
    // back is the full one.
    TypeText(L"b.jpeg");
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForWindowGone(open));
    Settle();
    Shoot(dialog, L"browsed-image");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_SLIDE_IMAGE)), folder + L"b.jpeg");
    ClickWindow(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(WaitForWindowGone(dialog));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(slide.m_strImage, folder + L"b.jpeg");

  // Cancelling the file dialog changes nothing.
  CSlideDialog again;
  again.m_strImage = L"C:\\kept.png";
  // This run leaves the editor open after its last check, and Run closes it with Escape.
  Run(again, [&](HWND dialog) {
    ClickWindow(GetDlgItem(dialog, IDC_SLIDE_BROWSE));
    HWND open = WaitForWindow(L"Open");
    ASSERT_NE(open, nullptr);
    // Escape goes to whatever window has the focus, so the dialog has to be ready for keys first.
    WaitForDialogReady(open);
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitForWindowGone(open));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_SLIDE_IMAGE)), CString(L"C:\\kept.png"));
  });
}

}  // namespace
