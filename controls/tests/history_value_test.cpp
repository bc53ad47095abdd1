// The history's value rules: which typed addresses are remembered, how a stored value splits into
// text and data, the value names and the key path.
#include <gtest/gtest.h>

#include "controls/history_combo.h"

namespace {

TEST(HistoryValue, RemembersAddressesButNotPagesLocalFilesMailOrTheBarePrefix) {
  struct Case {
    LPCWSTR address;
    bool remembered;
  } cases[] = {
      {L"http://example.com/", true},
      {L"https://example.com/a?b=c", true},
      {L"www.example.com", true},
      {L"HTTP://", true},   // only the lower-case prefix alone is left out
      {L"https://", true},  // the secure prefix alone is remembered
      {L"http:/", true},
      {L"http://", false},
      {L"", false},
      {L"./index.html", false},
      {L"../products/./page.html", false},
      {L"http://example.com/./x", false},
      {L"file://C:/a.html", false},
      {L"see file://x", false},
      {L"mailto://someone@example.com", false},
      {L"smartlink://home", false},
      {L"FILE://C:/a.html", true},  // the tests are case-sensitive
      {L"mailto:someone@example.com", true},  // without the slashes it is not the excluded form
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.remembered, history_value::IsRemembered(c.address)) << Utf8FromString(c.address);
}

TEST(HistoryValue, EachBarOfATypedAddressIsWrittenAsItsPercentForm) {
  struct Case {
    LPCWSTR typed;
    LPCWSTR remembered;
  } cases[] = {
      {L"http://shop.example/?q=a|b", L"http://shop.example/?q=a%7Cb"},
      {L"|a||b|", L"%7Ca%7C%7Cb%7C"},
      {L"http://a.example/%7C", L"http://a.example/%7C"},  // an escape typed as such stays
      {L"http://a.example/", L"http://a.example/"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    CString remembered = history_value::EscapeBars(c.typed);
    EXPECT_EQ(CString(c.remembered), remembered) << Utf8FromString(c.typed);
    // After escaping, the only bar left is the one Compose adds, so the split falls behind the
    // whole text.
    EXPECT_EQ(remembered, history_value::Parse(history_value::Compose(remembered, L"")).text) << "read back whole";
  }
}

// A value without a bar is all text with empty data. Anything from the second bar on is dropped,
// so "extra|more|still" after the first bar yields just "extra".
TEST(HistoryValue, AStoredValueSplitsAtItsFirstTwoBars) {
  struct Case {
    LPCWSTR value;
    LPCWSTR text;
    LPCWSTR data;
  } cases[] = {
      {L"http://a/|", L"http://a/", L""},
      {L"http://a/", L"http://a/", L""},
      {L"http://a/|extra", L"http://a/", L"extra"},
      {L"http://a/|extra|more|still", L"http://a/", L"extra"},
      {L"|data", L"", L"data"},
      {L"||", L"", L""},
      {L"", L"", L""},
  };
  for (const Case& c : cases) {
    history_value::Entry e = history_value::Parse(c.value);
    EXPECT_EQ(CString(c.text), e.text) << Utf8FromString(c.value);
    EXPECT_EQ(CString(c.data), e.data) << Utf8FromString(c.value);
  }
}

TEST(HistoryValue, ComposingAndParsingGiveTheEntryBack) {
  // The bar is written even when there is no data, so the stored form ends in it.
  EXPECT_EQ(CString(L"http://a/|"), history_value::Compose(L"http://a/", L""));
  EXPECT_EQ(CString(L"http://a/|d"), history_value::Compose(L"http://a/", L"d"));
  history_value::Entry e = history_value::Parse(history_value::Compose(L"http://x/y", L"z"));
  EXPECT_EQ(CString(L"http://x/y"), e.text);
  EXPECT_EQ(CString(L"z"), e.data);
}

TEST(HistoryValue, ValueNamesAreTheHistoryNameAndTheIndexInDecimal) {
  EXPECT_EQ(CString(L"URL_History0"), history_value::ValueName(L"URL_History", 0));
  EXPECT_EQ(CString(L"URL_History15"), history_value::ValueName(L"URL_History", 15));
  EXPECT_EQ(CString(L"x123"), history_value::ValueName(L"x", 123));
}

// The path is relative to a root key and has no leading backslash. Each of the first two names
// falls back to "Lumivane" by itself when it is null or empty.
TEST(HistoryValue, TheKeyLiesBelowTheApplicationsRegistryKeyAndProfile) {
  EXPECT_EQ(CString(L"Software\\Lumivane Stand-in Host\\Lumivane Host\\URL_History"),
            history_value::KeyPath(L"Lumivane Stand-in Host", L"Lumivane Host", L"URL_History"));
  // Names the application has not set.
  EXPECT_EQ(CString(L"Software\\Lumivane\\Lumivane\\URL_History"), history_value::KeyPath(nullptr, nullptr, L"URL_History"));
  // Only the empty second name is replaced; "Vendor" stays as given.
  EXPECT_EQ(CString(L"Software\\Vendor\\Lumivane\\H"), history_value::KeyPath(L"Vendor", L"", L"H"));
}

}  // namespace
