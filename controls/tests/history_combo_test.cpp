// CHistoryCombo on real windows and the registry of the UI tests' fresh prefix: loading up to a
// gap or an empty value, typed addresses remembered at the end and every value rewritten, known
// addresses in any letter case, the cap of 16, the texts left out, long values, and the data
// strings freed with the control.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/history_combo.h"
#include "controls/tests/font_history_support.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

namespace {

// The application object whose registry key and profile name the history lives below.
struct TestApp : CWinApp {
  // CWinApp takes the application's name, and SetRegistryKey the key above it. Both strings must
  // agree with the path in kKey, or the tests would read and delete a different key from the one
  // the combo uses.
  TestApp() : CWinApp(L"History Combo Tests") { SetRegistryKey(L"Lumivane Tests"); }
} g_app;

const LPCWSTR kHistory = L"URL_History";
const LPCWSTR kKey = L"Software\\Lumivane Tests\\History Combo Tests\\URL_History";
const UINT kComboId = 149;

std::string U8(const CString& s) { return Utf8FromString(s); }

// --- the registry, read and written directly ---

void DeleteHistory() { ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

void PutValue(int index, LPCWSTR value) {
  HKEY h = nullptr;
  // Opens the key or creates it, so values can be stored straight after DeleteHistory.
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
  CString name = history_value::ValueName(kHistory, index);
  // The size is in bytes and includes the terminating null: "x|" takes (2 + 1) * 2 = 6.
  DWORD bytes = static_cast<DWORD>((::lstrlenW(value) + 1) * sizeof(WCHAR));
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes));
  ::RegCloseKey(h);
}

void PutValues(const std::vector<CString>& values) {
  for (size_t i = 0; i < values.size(); ++i) PutValue(static_cast<int>(i), values[i]);
}

// The values URL_History0, 1, ... as stored, up to the first missing one; "<type N>" for a
// value that is not REG_SZ.
std::vector<CString> StoredValues() {
  std::vector<CString> values;
  HKEY h = nullptr;
  // A missing key gives an empty result, the same as a key without values.
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &h) != ERROR_SUCCESS) return values;
  for (int i = 0;; ++i) {
    CString name = history_value::ValueName(kHistory, i);
    DWORD type = 0, bytes = 0;
    // Without a buffer the call returns only the type and the size in bytes, which the next step
    // needs.
    if (::RegQueryValueExW(h, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) break;
    // One character more than the data needs, filled with zeros, so the text is terminated even if
    // it was stored without a null. A value of 6 bytes gets room for 4 characters.
    std::vector<WCHAR> buffer(bytes / 2 + 1, 0);
    ::RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    if (type != REG_SZ) {
      CString t;
      t.Format(L"<type %d>", static_cast<int>(type));
      values.push_back(t);
    } else {
      values.push_back(CString(buffer.data()));
    }
  }
  ::RegCloseKey(h);
  return values;
}

// "http://site0.example/" ... for n entries, stored with their bar.
std::vector<CString> Sites(int first, int n, LPCWSTR suffix = L"|") {
  std::vector<CString> v;
  // The numbers start at first, so Sites(1, 15) gives site1 to site15: what is left of Sites(0,
  // 16) without its oldest entry.
  for (int i = first; i < first + n; ++i) {
    CString s;
    s.Format(L"http://site%d.example/%s", i, suffix);
    v.push_back(s);
  }
  return v;
}

std::vector<CString> Stored(std::initializer_list<LPCWSTR> values) { return std::vector<CString>(values.begin(), values.end()); }

std::string Show(const std::vector<CString>& v) {
  std::string s;
  for (const CString& e : v) s += "[" + U8(e) + "] ";
  return s;
}

class HistoryComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A run that kept its history, or one that was broken off, can leave values behind, so the key
    // is cleared before the test as well as after it.
    DeleteHistory();
    ASSERT_TRUE(host.CreateHost(40, 40, 400, 200, L"Address history"));
  }
  void TearDown() override {
    if (combo.m_hWnd) combo.DestroyWindow();
    host.DestroyWindow();
    PumpPending();
    AfxDeleteTempMaps();
    if (!keepHistory) DeleteHistory();
  }
  // An editable, unsorted drop-down as the slide editor's template makes it, bound as its data
  // exchange binds it.
  void Bind() {
    // There is no CBS_SORT here: the position in the list is the age of the entry and also the
    // number of its registry value.
    HWND h = host.CreateChild(L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
                              RECT{10, 10, 370, 160}, kComboId);
    ASSERT_NE(nullptr, h);
    ASSERT_TRUE(combo.SubclassWindow(h));
  }
  std::vector<CString> Entries() { return ComboEntries(combo); }
  CString DataOf(int i) {
    const CString* data = static_cast<const CString*>(combo.GetItemDataPtr(i));
    return data ? *data : CString(L"<none>");
  }
  // Puts a text into the combo's edit field as a user would: focus, select all, type.
  void TypeIntoCombo(LPCWSTR text) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(combo.m_hWnd, &info));
    // The script's keystrokes go to the window with the focus, which must be the edit field inside
    // the combo, not the combo itself.
    FocusWindow(info.hwndItem);
    ::SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
    RunScript([&] { TypeText(text); });
  }
  CControlHost host;
  CHistoryCombo combo;
  bool keepHistory = false;
};

TEST_F(HistoryComboTest, LoadsTheStoredEntriesWithTheirDataStrings) {
  // The first bar ends the text and the second ends the data, so "|extra|more" keeps only "extra".
  // "|lonely" has no text but is not an empty value, so it loads as an entry and does not stop the
  // loading.
  PutValues(Stored({L"http://a.example/|", L"http://b.example/|extra|more", L"http://c.example/", L"|lonely"}));
  Bind();
  EXPECT_TRUE(combo.LoadHistory(kHistory));
  EXPECT_EQ(CString(kHistory), combo.m_strHistoryName);
  EXPECT_EQ(Stored({L"http://a.example/", L"http://b.example/", L"http://c.example/", L""}), Entries());
  EXPECT_EQ(Stored({L"", L"extra", L"", L"lonely"}),
            (std::vector<CString>{DataOf(0), DataOf(1), DataOf(2), DataOf(3)}));
  EXPECT_NE(nullptr, combo.m_regKey.m_hKey) << "the key stays open";
}

TEST_F(HistoryComboTest, LoadingStopsAtTheFirstMissingOrEmptyValue) {
  struct Case {
    std::vector<int> present;  // indexes stored, as "http://siteN.example/|"
    int emptyAt;               // an index stored empty, or -1
    // In the first case 0 and 1 load and the gap at 2 hides 3. In the second nothing loads,
    // because 0 is missing. In the third the empty value at 2 has the same effect as a gap.
    size_t loaded;
  } cases[] = {{{0, 1, 3}, -1, 2}, {{1, 2}, -1, 0}, {{0, 1, 3, 4}, 2, 2}, {{}, 0, 0}, {{0}, -1, 1}};
  for (const Case& c : cases) {
    DeleteHistory();
    for (int i : c.present) PutValue(i, Sites(i, 1)[0]);
    if (c.emptyAt >= 0) PutValue(c.emptyAt, L"");
    // A new object and window for each case, so no entries carry over from the previous one.
    CHistoryCombo fresh;
    HWND h = host.CreateChild(L"COMBOBOX", CBS_DROPDOWN, RECT{10, 40, 200, 140}, 77);
    ASSERT_TRUE(fresh.SubclassWindow(h));
    EXPECT_TRUE(fresh.LoadHistory(kHistory));
    EXPECT_EQ(static_cast<int>(c.loaded), fresh.GetCount()) << "case with " << c.present.size() << " values";
    fresh.DestroyWindow();
  }
}

TEST_F(HistoryComboTest, LoadingCreatesTheKeyBelowTheApplicationsKeyAndProfile) {
  Bind();
  HKEY h = nullptr;
  // The key must not exist yet, otherwise finding it after LoadHistory would not show who created
  // it.
  ASSERT_NE(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &h));
  EXPECT_TRUE(combo.LoadHistory(kHistory));
  ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &h));
  ::RegCloseKey(h);
  EXPECT_EQ(0, combo.GetCount());
}

TEST_F(HistoryComboTest, ATypedAddressGoesToTheEndTrimmedAndEveryValueIsRewritten) {
  PutValues(Stored({L"http://a.example/|keep", L"http://b.example/"}));
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  TypeIntoCombo(L"  http://new.example/page?q=1  ");
  CString typed;
  combo.GetWindowText(typed);
  // Confirms that the blanks really arrived in the edit field, so their absence from the new entry
  // is the work of AddToHistory.
  ASSERT_EQ(CString(L"  http://new.example/page?q=1  "), typed) << "the typing did not reach the edit field";
  SaveScreenshot(CaptureWindow(host.m_hWnd), L"history-typed");
  // The result is the index of the entry: with 0 and 1 loaded, the new one gets 2.
  EXPECT_EQ(2, combo.AddToHistory());
  EXPECT_EQ(Stored({L"http://a.example/", L"http://b.example/", L"http://new.example/page?q=1"}), Entries());
  EXPECT_EQ(CString(L""), DataOf(2));
  // The value stored without a bar gets one when the history is written.
  EXPECT_EQ(Stored({L"http://a.example/|keep", L"http://b.example/|", L"http://new.example/page?q=1|"}), StoredValues());
}

TEST_F(HistoryComboTest, AKnownAddressInOtherLetterCaseAddsNothingButTheHistoryIsRewritten) {
  PutValues(Stored({L"http://a.example/|", L"http://Known.Example/Path|d"}));
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  PutValue(0, L"http://changed.example/|");  // rewritten from the list, which still has a
  combo.SetWindowText(L"HTTP://KNOWN.EXAMPLE/PATH");
  // Returns the index of the entry already there, and the list does not grow.
  EXPECT_EQ(1, combo.AddToHistory());
  EXPECT_EQ(Stored({L"http://a.example/", L"http://Known.Example/Path"}), Entries()) << "place and letter case kept";
  EXPECT_EQ(Stored({L"http://a.example/|", L"http://Known.Example/Path|d"}), StoredValues());
}

TEST_F(HistoryComboTest, WithSixteenEntriesANewAddressPushesOutTheOldest) {
  PutValues(Sites(0, 16));
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  ASSERT_EQ(16, combo.GetCount());
  combo.SetWindowText(L"http://newest.example/");
  // Entry 0 goes first, which leaves 15, so the new address lands at index 15 and the count is 16
  // again.
  EXPECT_EQ(15, combo.AddToHistory());
  std::vector<CString> expected = Sites(1, 15);
  expected.push_back(L"http://newest.example/|");
  EXPECT_EQ(expected, StoredValues()) << Show(StoredValues());
  EXPECT_EQ(16, combo.GetCount());
}

TEST_F(HistoryComboTest, ALongerStoredHistoryLoadsWholeAndLosesOneEntryPerNewAddress) {
  PutValues(Sites(0, 20));
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  EXPECT_EQ(20, combo.GetCount()) << "loading does not cut the list";
  combo.SetWindowText(L"http://newest.example/");
  // Only one entry is removed, however far the list is over 16: 20 become 19, and the new one gets
  // index 19.
  EXPECT_EQ(19, combo.AddToHistory());
  std::vector<CString> expected = Sites(1, 19);
  expected.push_back(L"http://newest.example/|");
  EXPECT_EQ(expected, StoredValues());
}

TEST_F(HistoryComboTest, ValuesBeyondTheListStayInTheRegistry) {
  PutValue(0, L"http://a.example/|");
  // Value 1 is missing, so loading stops after one entry and this value never enters the list.
  PutValue(2, L"http://after-the-gap.example/|");
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  combo.SetWindowText(L"http://b.example/");
  EXPECT_EQ(1, combo.AddToHistory());
  // Writing entry 1 fills the gap, so StoredValues now reads on and reaches the untouched value 2.
  EXPECT_EQ(Stored({L"http://a.example/|", L"http://b.example/|", L"http://after-the-gap.example/|"}), StoredValues())
      << "0 and 1 rewritten, 2 left";
  PutValue(3, L"x|");
  combo.SetWindowText(L"http://c.example/");
  // The list was not loaded again and still has two entries. The new address therefore gets index
  // 2 and overwrites the value that stood there, while 3 is left alone.
  EXPECT_EQ(2, combo.AddToHistory());
  EXPECT_EQ(Stored({L"http://a.example/|", L"http://b.example/|", L"http://c.example/|", L"x|"}), StoredValues());
}

TEST_F(HistoryComboTest, AnAddressWithABarIsRememberedOnceAndReadBackWhole) {
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  // The second round types the raw bar again. It must be matched against the escaped entry, or the
  // address would be added once more at index 1.
  for (int typing = 0; typing < 2; ++typing) {
    TypeIntoCombo(L"http://shop.example/?q=a|b");
    EXPECT_EQ(0, combo.AddToHistory()) << "typing " << typing + 1;
  }
  EXPECT_EQ(Stored({L"http://shop.example/?q=a%7Cb"}), Entries()) << Show(Entries());
  EXPECT_EQ(Stored({L"http://shop.example/?q=a%7Cb|"}), StoredValues()) << "the stored form stays text|data: "
                                                                          << Show(StoredValues());
  // Read back by the next dialog: the whole address, once.
  combo.DestroyWindow();
  // Binds the same object to a new window, so the entries seen next can only have come from the
  // registry.
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  EXPECT_EQ(Stored({L"http://shop.example/?q=a%7Cb"}), Entries()) << Show(Entries());
  combo.SetCurSel(0);
  PumpMessages(150);
  SaveScreenshot(CaptureWindow(host.m_hWnd), L"history-bar-escaped");
}

TEST_F(HistoryComboTest, PagesLocalFilesMailTheBarePrefixAndBlankTextsAreNotRemembered) {
  PutValues(Stored({L"http://a.example/|"}));
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  PutValue(0, L"untouched|");  // any write would put the list's entry back
  for (LPCWSTR text : {L"./index.html", L"products/./a.html", L"http://", L"  http://  ", L"file://C:/x.html",
                       L"see mailto://a@b.example", L"smartlink://home", L"", L"   ", L"\t"}) {
    combo.SetWindowText(text);
    // -1 stands for a text that was not remembered. In that case nothing is written either, as the
    // unchanged value 0 shows after the loop.
    EXPECT_EQ(-1, combo.AddToHistory()) << "[" << U8(text) << "]";
  }
  EXPECT_EQ(1, combo.GetCount());
  EXPECT_EQ(Stored({L"untouched|"}), StoredValues());
  // The exact test concerns the lower-case prefix alone.
  for (LPCWSTR text : {L"HTTP://", L"https://"}) {
    combo.SetWindowText(text);
    // Accepting either text rewrites the whole list, which is why "untouched|" has become the
    // loaded address again in the check below.
    EXPECT_GE(combo.AddToHistory(), 0) << U8(text);
  }
  EXPECT_EQ(Stored({L"http://a.example/|", L"HTTP://|", L"https://|"}), StoredValues());
}

TEST_F(HistoryComboTest, AValueOfThreeHundredCharactersLoadsAndIsWrittenBackWhole) {
  CString longAddress = L"http://long.example/";
  while (longAddress.GetLength() < 299) longAddress += L'a' + longAddress.GetLength() % 26;
  ASSERT_EQ(299, longAddress.GetLength());
  CString stored = longAddress + L"|";  // 300 characters
  // The long value stands in the middle, so the test can tell a loading that stops there (one
  // entry) from one that skips it (two entries).
  PutValues({L"http://a.example/|", stored, L"http://c.example/|"});
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  ASSERT_EQ(3, combo.GetCount()) << "the long value neither ends the loading nor is skipped";
  EXPECT_EQ(longAddress, Entries()[1]);
  CString read;
  // ReadEntry returns the value as stored, bar included, without splitting it into text and data.
  EXPECT_TRUE(combo.ReadEntry(1, read));
  EXPECT_EQ(stored, read);
  combo.SetWindowText(L"http://d.example/");
  EXPECT_EQ(3, combo.AddToHistory());
  EXPECT_EQ(stored, StoredValues()[1]);
  // A long address typed is remembered whole as well.
  combo.SetWindowText(longAddress + L"/more");
  EXPECT_EQ(4, combo.AddToHistory());
  EXPECT_EQ(longAddress + L"/more|", StoredValues()[4]);
}

TEST_F(HistoryComboTest, ReadAndWriteEntryUseTheHistorysValueNames) {
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  // Index 7 has no entry in the empty list: WriteEntry uses the number only to name the value and
  // does not check it against the list.
  EXPECT_EQ(ERROR_SUCCESS, combo.WriteEntry(7, L"seven|"));
  CString value = L"old";
  EXPECT_TRUE(combo.ReadEntry(7, value));
  EXPECT_EQ(CString(L"seven|"), value);
  // Reading a missing value must also empty the string. Here it still holds "seven|" from the call
  // before, which could otherwise be taken for the value of 6.
  EXPECT_FALSE(combo.ReadEntry(6, value));
  EXPECT_TRUE(value.IsEmpty());
}

TEST_F(HistoryComboTest, WithoutItsKeyTheHistoryLoadsNothingAndStoresNothing) {
  Bind();
  // A marker, to show that a failed load leaves the previous name in place.
  combo.m_strHistoryName = L"before";
  // A key name longer than the registry allows cannot be created.
  CString tooLong(L'k', 300);
  EXPECT_FALSE(combo.LoadHistory(tooLong));
  EXPECT_EQ(CString(L"before"), combo.m_strHistoryName);
  EXPECT_EQ(nullptr, combo.m_regKey.m_hKey);
  combo.SetWindowText(L"http://a.example/");
  // Index 0 is the entry's place in the list. It says nothing about whether the value reached the
  // registry.
  EXPECT_EQ(0, combo.AddToHistory()) << "the list still takes it";
  CString value;
  EXPECT_FALSE(combo.ReadEntry(0, value));
}

TEST_F(HistoryComboTest, DestroyingTheControlFreesExactlyOneDataStringPerEntry) {
  PutValues(Sites(0, 5, L"|data"));
  // Started after the values are stored, so the strings made by Sites are not recorded. A CString
  // object is small and other blocks can have its size, so the test follows the entries' own
  // pointers and makes no claim about the total.
  HeapWatch watch(sizeof(CString));
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  combo.SetWindowText(L"http://typed.example/");
  // Five entries were loaded, so the typed one gets index 5. That makes six strings, covering both
  // ways an entry is made: by loading and by adding.
  ASSERT_EQ(5, combo.AddToHistory());
  std::vector<const void*> strings;
  for (int i = 0; i < combo.GetCount(); ++i) strings.push_back(combo.GetItemDataPtr(i));
  ASSERT_EQ(6u, strings.size());
  for (const void* p : strings) EXPECT_TRUE(watch.IsLive(p));
  combo.DestroyWindow();
  int stillLive = 0;
  for (const void* p : strings) stillLive += watch.IsLive(p) ? 1 : 0;
  EXPECT_EQ(0, stillLive);
}

TEST_F(HistoryComboTest, AnObjectDeletedWithItsWindowStillThereFreesTheStringsToo) {
  PutValues(Sites(0, 3, L"|data"));
  HeapWatch watch(sizeof(CString));
  std::vector<const void*> strings;
  {
    // Leaves scope with its window still open, so the strings must be freed on the destructor's
    // path, not through an explicit DestroyWindow.
    CHistoryCombo local;
    HWND h = host.CreateChild(L"COMBOBOX", CBS_DROPDOWN, RECT{10, 40, 200, 140}, 77);
    ASSERT_TRUE(local.SubclassWindow(h));
    ASSERT_TRUE(local.LoadHistory(kHistory));
    for (int i = 0; i < local.GetCount(); ++i) strings.push_back(local.GetItemDataPtr(i));
    ASSERT_EQ(3u, strings.size());
  }
  int stillLive = 0;
  for (const void* p : strings) stillLive += watch.IsLive(p) ? 1 : 0;
  EXPECT_EQ(0, stillLive);
}

TEST_F(HistoryComboTest, ThePushedOutEntrysDataStringIsFreedAtOnce) {
  PutValues(Sites(0, 16, L"|data"));
  HeapWatch watch(sizeof(CString));
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  // Read before the address is added: afterwards index 0 belongs to the next entry, and the oldest
  // can no longer be reached through the list.
  const void* oldest = combo.GetItemDataPtr(0);
  ASSERT_TRUE(watch.IsLive(oldest));
  combo.SetWindowText(L"http://newest.example/");
  ASSERT_EQ(15, combo.AddToHistory());
  // The heap may hand the freed block straight to the new entry's data string.
  const void* newest = combo.GetItemDataPtr(15);
  EXPECT_TRUE(!watch.IsLive(oldest) || oldest == newest);
  // A set of addresses, so two entries sharing one string, or an entry whose string was freed,
  // would bring the size below 16.
  std::set<const void*> live;
  for (int i = 0; i < combo.GetCount(); ++i)
    if (watch.IsLive(combo.GetItemDataPtr(i))) live.insert(combo.GetItemDataPtr(i));
  EXPECT_EQ(16u, live.size()) << "one live string for each entry";
}

// Leaves a history in the registry for controls/tests/history_reg_query.sh, which reads it back with
// `wine reg query` after this program has ended. Typed as a user types, confirmed with Enter.
TEST_F(HistoryComboTest, ForTheShellTypedAddressesStayInTheRegistry) {
  Bind();
  ASSERT_TRUE(combo.LoadHistory(kHistory));
  // Four texts leave two values: the second loses its outer blanks but keeps the inner one, the
  // third is a local page, and the fourth is the first again in other letters.
  for (LPCWSTR text : {L"http://first.example/", L"  https://second.example/a b  ", L"./page.html", L"HTTP://First.Example/"}) {
    TypeIntoCombo(text);
    combo.AddToHistory();
  }
  EXPECT_EQ(Stored({L"http://first.example/|", L"https://second.example/a b|"}), StoredValues());
  // The windows are closed here, before the flush. TearDown copes with that: it checks the combo's
  // handle before it destroys the window.
  combo.DestroyWindow();
  host.DestroyWindow();
  PumpPending();
  ::RegFlushKey(HKEY_CURRENT_USER);
  // TearDown deletes the key; keep it when the shell test runs this case.
  keepHistory = ::GetEnvironmentVariableW(L"LV_KEEP_HISTORY", nullptr, 0) > 0;
}

}  // namespace
