// The site tree's own types against the class library's types they stand in for: a node's strings
// compare as CStrings do, and its attribute map walks its pairs in the order of a
// CMapStringToString given the same pairs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sitetree/site_structure.h"

namespace {

std::string U8(const CString& s) { return Utf8FromString(s); }

int Sign(int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

TEST(SiteStringTest, ComparesAsCStringDoes) {
  const char* const texts[] = {"", "a", "A", "ab", "aB", "b", "page", "PAGE", "pagE2",
                               "\xC3\x9C" "ber", "\xC3\xBC" "BER", "z"};
  for (const char* left : texts) {
    const CString text = StringFromUtf8(left);
    const CSiteString run(text.GetString(), text.GetLength());
    for (const char* right : texts) {
      const CString other = StringFromUtf8(right);
      EXPECT_EQ(Sign(text.Compare(other)), Sign(run.Compare(other))) << left << " : " << right;
      EXPECT_EQ(Sign(text.CompareNoCase(other)), Sign(run.CompareNoCase(other))) << left << " : " << right;
    }
    EXPECT_EQ(Sign(text.Compare(nullptr)), Sign(run.Compare(nullptr))) << left;
    EXPECT_EQ(Sign(text.CompareNoCase(nullptr)), Sign(run.CompareNoCase(nullptr))) << left;
    EXPECT_EQ(text, CString(run));
  }
}

// A run ends at its length, not at a null: a part of a longer text compares as that part.
TEST(SiteStringTest, ARunIsItsLengthOfTheText) {
  const CString text(_T("pageful"));
  const CSiteString page(text.GetString(), 4);
  EXPECT_EQ(0, page.Compare(_T("page")));
  EXPECT_EQ(0, page.CompareNoCase(_T("PAGE")));
  EXPECT_GT(0, page.Compare(_T("pageful")));
  EXPECT_LT(0, page.Compare(_T("pag")));
  EXPECT_EQ(CString(_T("page")), CString(page));
}

// Keys with their values, in the order in which a tag stores them (a repeated key replaces).
typedef std::vector<std::pair<std::string, std::string>> Pairs;

// n keys that all fall into the bucket of "k0" in the class library's map of 17 buckets, so that
// their order within a bucket shows.
std::vector<std::string> KeysOfOneBucket(size_t n) {
  std::vector<std::string> keys;
  const UINT bucket = CMapStringToString::HashKey(_T("k0")) % 17;
  for (int i = 0; keys.size() < n; ++i) {
    const std::string key = "k" + std::to_string(i);
    if (CMapStringToString::HashKey(StringFromUtf8(key)) % 17 == bucket) keys.push_back(key);
  }
  return keys;
}

Pairs Numbered(int n, int repeatEvery) {
  Pairs pairs;
  for (int i = 0; i < n; ++i) {
    pairs.emplace_back("key" + std::to_string(i), std::to_string(i));
    if (repeatEvery && i % repeatEvery == repeatEvery - 1) pairs.emplace_back("key" + std::to_string(i / 2), "again");
  }
  return pairs;
}

struct OrderCase {
  const char* what;
  Pairs pairs;
};

std::vector<OrderCase> OrderCases() {
  std::vector<OrderCase> cases = {
      {"none", {}},
      {"one", {{"name", "a"}}},
      {"a page's five", {{"name", "p"}, {"url", "./p.html"}, {"title", "P"}, {"id", "p1"}, {"modified", "2024"}}},
      {"a repeated key keeps its first place", {{"b", "1"}, {"a", "2"}, {"b", "3"}, {"c", "4"}, {"a", "5"}}},
      {"the empty key", {{"", "1"}, {"x", "2"}, {"", "3"}}},
      {"eight, the class library's list", Numbered(8, 0)},
      {"nine, past it", Numbered(9, 0)},
      {"sixteen, compared one by one", Numbered(16, 5)},
      {"seventeen, through an index", Numbered(17, 5)},
      {"two thousand, with repeats", Numbered(2000, 7)},
  };
  Pairs bucket;
  for (const std::string& key : KeysOfOneBucket(5)) bucket.emplace_back(key, key);
  bucket.emplace_back(bucket[1].first, "again");
  cases.push_back({"five keys of one bucket, newest first", bucket});
  return cases;
}

TEST(SiteAttributesTest, WalkInTheOrderOfTheClassLibrarysMap) {
  for (const OrderCase& c : OrderCases()) {
    std::string text = "<r";
    CMapStringToString library;
    for (const auto& pair : c.pairs) {
      text += " " + pair.first + "=\"" + pair.second + "\"";
      library.SetAt(StringFromUtf8(pair.first), StringFromUtf8(pair.second));
    }
    CSiteStructure site;
    site.Parse(StringFromUtf8(text + "/>"));
    const CSiteAttributes& ours = site.m_root.m_mapAttributes;
    ASSERT_EQ(library.GetCount(), ours.GetCount()) << c.what;
    std::string expected, walked, viewed;
    CString key, value;
    CSiteString keyRun, valueRun;
    for (POSITION pos = library.GetStartPosition(); pos;) {
      library.GetNextAssoc(pos, key, value);
      expected += U8(key) + "=" + U8(value) + " ";
      CString found;
      EXPECT_TRUE(ours.Lookup(key, found)) << c.what << ": " << U8(key);
      EXPECT_EQ(value, found) << c.what << ": " << U8(key);
    }
    for (POSITION pos = ours.GetStartPosition(); pos;) {
      ours.GetNextAssoc(pos, key, value);
      walked += U8(key) + "=" + U8(value) + " ";
    }
    for (POSITION pos = ours.GetStartPosition(); pos;) {
      ours.GetNextAssoc(pos, keyRun, valueRun);
      viewed += U8(keyRun) + "=" + U8(valueRun) + " ";
    }
    EXPECT_EQ(expected, walked) << c.what;
    EXPECT_EQ(expected, viewed) << c.what;
    CString missing(_T("untouched"));
    EXPECT_FALSE(ours.Lookup(_T("missing"), missing)) << c.what;
    EXPECT_EQ(CString(_T("untouched")), missing) << c.what;
  }
}

}  // namespace
