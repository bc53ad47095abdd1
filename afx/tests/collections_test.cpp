// Collections: the map's iteration order (which fixes stored bytes), lists and field extraction.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <vector>

#include "afx/afx.h"

namespace {
std::vector<CString> Keys(const CMapStringToString& map) {
  std::vector<CString> keys;
  CString key, value;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    keys.push_back(key);
  }
  return keys;
}
}  // namespace

TEST(CMapStringToStringTest, IteratesBucketsInOrderNewestFirstWithinABucket) {
  // "0" hashes to 48 (bucket 14), "768" to 61733 (bucket 6), "1024" to 1814887 (bucket 1).
  EXPECT_EQ(48u, CMapStringToString::HashKey(_T("0")));
  EXPECT_EQ(61733u, CMapStringToString::HashKey(_T("768")));
  EXPECT_EQ(1814887u, CMapStringToString::HashKey(_T("1024")));
  CMapStringToString map;
  map.SetAt(_T("0"), _T("a"));
  map.SetAt(_T("768"), _T("b"));
  map.SetAt(_T("1024"), _T("c"));
  std::vector<CString> expected = {_T("1024"), _T("768"), _T("0")};
  EXPECT_EQ(expected, Keys(map));

  // "A" (65) and "0" (48) share bucket 14: the later one comes first; replacing a value keeps
  // the place.
  CMapStringToString same;
  CString a = _T("0"), b = _T("A");
  same.SetAt(a, _T("1"));
  same.SetAt(b, _T("2"));
  same.SetAt(a, _T("3"));
  std::vector<CString> order = {b, a};
  EXPECT_EQ(order, Keys(same));
  CString value;
  EXPECT_TRUE(same.Lookup(a, value));
  EXPECT_EQ(CString(_T("3")), value);
  EXPECT_TRUE(same.RemoveKey(b));
  EXPECT_FALSE(same.RemoveKey(b));
  EXPECT_EQ(1, same.GetCount());
}

TEST(CMapStringToStringTest, LargeMapsKeepTheOrderAndFindEveryKey) {
  // Far more keys than buckets, so lookups go through the map's second index; the iteration
  // order is still the buckets' (ascending, newest first within one).
  for (UINT buckets : {17u, 5u}) {
    CMapStringToString map;
    map.InitHashTable(buckets);
    std::vector<std::pair<UINT, int>> order;  // (bucket, -insertion) of each key
    std::vector<CString> keys;
    for (int i = 0; i < 3000; ++i) {
      CString key;
      key.Format(_T("k%d"), i * 7919 % 10007);
      keys.push_back(key);
      map.SetAt(key, key + _T("v"));
      order.emplace_back(CMapStringToString::HashKey(key) % buckets, -i);
    }
    std::vector<size_t> byOrder(keys.size());
    for (size_t i = 0; i < byOrder.size(); ++i) byOrder[i] = i;
    std::sort(byOrder.begin(), byOrder.end(), [&](size_t a, size_t b) { return order[a] < order[b]; });
    std::vector<CString> expected;
    for (size_t i : byOrder) expected.push_back(keys[i]);
    EXPECT_EQ(expected, Keys(map)) << buckets;

    // Every other key removed: the rest are found, the removed are not, and a key put back
    // comes first in its bucket again.
    for (size_t i = 0; i < keys.size(); i += 2) EXPECT_TRUE(map.RemoveKey(keys[i]));
    for (size_t i = 0; i < keys.size(); ++i) {
      const CString* value = map.PLookup(keys[i]);
      if (i % 2) { ASSERT_NE(nullptr, value); EXPECT_EQ(keys[i] + _T("v"), *value); }
      else EXPECT_EQ(nullptr, value) << Utf8FromString(keys[i]);
    }
    map.SetAt(keys[0], _T("again"));
    EXPECT_EQ(1501, map.GetCount());
    UINT bucket = CMapStringToString::HashKey(keys[0]) % buckets;
    std::vector<CString> all = Keys(map);
    auto first = std::find_if(all.begin(), all.end(), [&](const CString& k) { return CMapStringToString::HashKey(k) % buckets == bucket; });
    ASSERT_NE(all.end(), first);
    EXPECT_EQ(keys[0], *first);
    // Emptied entry by entry, the map works on as a new one.
    for (const CString& k : all) EXPECT_TRUE(map.RemoveKey(k));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(nullptr, map.GetStartPosition());
    map.SetAt(_T("x"), _T("y"));
    EXPECT_EQ(std::vector<CString>{_T("x")}, Keys(map));
  }
}

TEST(CMapStringToStringTest, SmallMapsKeepTheOrderWhileTheyGrowPastAFewEntries) {
  // Maps of 0 to 24 keys, filled, then with some values replaced, some keys removed and put back,
  // against the order of the buckets worked out from the keys: a map of a few entries and one
  // that has grown into its buckets iterate alike.
  for (UINT buckets : {17u, 5u, 1u, 101u}) {
    for (int n = 0; n <= 24; ++n) {
      CMapStringToString map;
      map.InitHashTable(buckets);
      std::vector<std::pair<CString, int>> model;  // key and insertion number
      int inserted = 0;
      auto put = [&](const CString& key, const CString& value) {
        auto it = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
        if (it == model.end()) model.emplace_back(key, inserted++);
        map.SetAt(key, value);
      };
      for (int i = 0; i < n; ++i) {
        CString key;
        key.Format(_T("%d"), i * 37 % 101);
        put(key, key);
      }
      for (int i = 0; i < n; i += 3) put(model[static_cast<size_t>(i)].first, _T("replaced"));
      for (int i = n - 1; i >= 0; i -= 4) {
        CString key = model[static_cast<size_t>(i)].first;
        EXPECT_TRUE(map.RemoveKey(key));
        model.erase(model.begin() + i);
        if (i % 8 == 3) put(key, _T("back"));
      }
      std::vector<std::pair<CString, int>> order = model;
      std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        UINT ba = CMapStringToString::HashKey(a.first) % buckets, bb = CMapStringToString::HashKey(b.first) % buckets;
        return ba != bb ? ba < bb : a.second > b.second;
      });
      std::vector<CString> expected;
      for (const auto& e : order) expected.push_back(e.first);
      EXPECT_EQ(expected, Keys(map)) << buckets << " buckets, " << n << " keys";
      EXPECT_EQ(static_cast<int>(model.size()), map.GetCount());
      for (const auto& e : model) EXPECT_NE(nullptr, map.PLookup(e.first)) << Utf8FromString(e.first);
    }
  }
}

TEST(CObListTest, KeepsOrderAndRemovesFromBothEnds) {
  CObject a, b, c;
  CObList list;
  list.AddTail(&b);
  list.AddTail(&c);
  list.AddHead(&a);
  ASSERT_EQ(3, list.GetCount());
  POSITION pos = list.GetHeadPosition();
  EXPECT_EQ(&a, list.GetNext(pos));
  EXPECT_EQ(&b, list.GetNext(pos));
  EXPECT_EQ(&c, list.GetNext(pos));
  EXPECT_EQ(nullptr, pos);
  EXPECT_EQ(&a, list.RemoveHead());
  EXPECT_EQ(&c, list.RemoveTail());
  EXPECT_EQ(&b, list.GetHead());
  list.RemoveAt(list.Find(&b));
  EXPECT_TRUE(list.IsEmpty());
}

TEST(CObListTest, GrowsShrinksAndGrowsAgainLikeASimpleList) {
  // Insertions and removals at both ends and in the middle, past several blocks and back to
  // empty twice, against a standard list.
  std::vector<CObject> objects(200);
  CObList list;
  std::list<CObject*> expected;
  auto check = [&]() {
    ASSERT_EQ(static_cast<int>(expected.size()), list.GetCount());
    POSITION pos = list.GetHeadPosition();
    for (CObject* o : expected) ASSERT_EQ(o, list.GetNext(pos));
    EXPECT_EQ(nullptr, pos);
  };
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < objects.size(); ++i) {
      CObject* o = &objects[i];
      switch (i % 4) {
        case 0: list.AddTail(o); expected.push_back(o); break;
        case 1: list.AddHead(o); expected.push_front(o); break;
        case 2: list.InsertAfter(list.GetHeadPosition(), o); expected.insert(std::next(expected.begin()), o); break;
        default: list.InsertBefore(list.GetTailPosition(), o); expected.insert(std::prev(expected.end()), o); break;
      }
      if (i % 7 == 6) {  // take one out of the middle now and then
        CObject* victim = *std::next(expected.begin(), static_cast<long>(expected.size() / 2));
        list.RemoveAt(list.Find(victim));
        expected.remove(victim);
      }
    }
    check();
    while (!expected.empty()) {
      EXPECT_EQ(expected.front(), list.RemoveHead());
      expected.pop_front();
      if (!expected.empty()) {
        EXPECT_EQ(expected.back(), list.RemoveTail());
        expected.pop_back();
      }
    }
    check();
    EXPECT_TRUE(list.IsEmpty());
  }
}

TEST(AfxExtractSubStringTest, FieldsBetweenSeparators) {
  struct Case { const WCHAR* text; int index; const WCHAR* field; BOOL found; };
  const Case cases[] = {
      {_T("a||b"), 0, _T("a"), TRUE},  {_T("a||b"), 1, _T(""), TRUE},  {_T("a||b"), 2, _T("b"), TRUE},
      {_T("a||b"), 3, _T(""), FALSE},  {_T("48|36|100vh"), 5, _T(""), FALSE}, {_T("img"), 0, _T("img"), TRUE},
      {_T(""), 0, _T(""), TRUE},       {_T("x|"), 1, _T(""), TRUE},
  };
  for (const Case& c : cases) {
    CString field(_T("junk"));
    EXPECT_EQ(c.found, AfxExtractSubString(field, c.text, c.index, '|')) << Utf8FromString(c.text) << " " << c.index;
    EXPECT_EQ(CString(c.field), field) << Utf8FromString(c.text) << " " << c.index;
  }
}
