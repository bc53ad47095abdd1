// CSiteAttributes: the type of a site node's attribute map, key to value, both runs of the tree's
// text (see site_string.h), in the class library's map order.
//
// The map is made once, by the parser, and read after: its entries sit in one array in the tree's
// arena, already in the order in which the class library's CMapStringToString of the default 17
// buckets would give them (ascending buckets, the newest key of a bucket first), so that walking
// the map gives the same pairs in the same order as that map filled in the same way would. An
// entry is four numbers: where the key and the value stand in the tree's text, and their lengths.
// Lookups compare the keys one by one: a node has a handful, and the few readers ask for one or
// two keys of each node.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <vector>

#include "afx/afx.h"
#include "sitetree/site_string.h"

class CSiteAttributes {
 public:
  class Builder;

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }

  // The value stored under key (case-sensitive; null is the empty key), as a CString on the
  // ordinary heap or as a run of the tree's text. FALSE, and rValue as it was, when there is none.
  BOOL Lookup(LPCWSTR key, CString& rValue) const;
  BOOL Lookup(LPCWSTR key, CSiteString& rValue) const;

  POSITION GetStartPosition() const { return m_nCount ? Position(m_pEntries) : nullptr; }
  void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;
  void GetNextAssoc(POSITION& rNextPosition, CSiteString& rKey, CSiteString& rValue) const;

  // Forgets the entries (their room is the arena's).
  void RemoveAll();

 private:
  struct Entry {
    uint32_t keyAt, keyLength, valueAt, valueLength;  // in units from m_pText
  };
  static POSITION Position(const Entry* entry) { return reinterpret_cast<POSITION>(const_cast<Entry*>(entry)); }
  CSiteString Key(const Entry& e) const { return CSiteString(m_pText + e.keyAt, static_cast<int>(e.keyLength)); }
  CSiteString Value(const Entry& e) const { return CSiteString(m_pText + e.valueAt, static_cast<int>(e.valueLength)); }
  const Entry* Find(LPCWSTR key) const;
  const Entry* Step(POSITION& rNextPosition) const;

  const WCHAR* m_pText = nullptr;  // the start of the tree's text, which the entries count from
  const Entry* m_pEntries = nullptr;
  int m_nCount = 0;
};

// The parser's way of filling maps: the pairs of one tag are stored one by one, a later value of
// a key replacing the earlier one in its place, and then put into a map in the map's order. Its
// working room serves one tag after another.
class CSiteAttributes::Builder {
 public:
  // text: the tree's text, in which every key and value stored until the next Start stands.
  explicit Builder(const WCHAR* text) : m_pText(text) {}

  // Starts over with the pairs of map, as though they had been stored in their order (a root that
  // takes a second tag keeps the attributes of the first).
  void Start(const CSiteAttributes& map);
  void Store(const CSiteString& key, const CSiteString& value);
  // Puts the pairs stored since Start into map, in room from arena.
  void Finish(CSiteAttributes& map, std::pmr::memory_resource& arena);

 private:
  struct Pending {
    Entry entry;
    UINT hash;  // the class library's hash of the key
  };
  bool SameKey(const Pending& p, const CSiteString& key) const;
  // Makes the index of a tag of many: twice as many slots as pairs, at least, a power of two.
  void Reindex();
  // Where a key's search in the index starts: the standard library's hash of it, as the class
  // library's hash of a key is easily the same for many keys.
  static size_t IndexHash(const WCHAR* key, uint32_t length);

  const WCHAR* m_pText;
  std::vector<Pending> m_pending;  // in the order of first storing
  // For a tag of many pairs, the place in m_pending (plus one; 0 for none) of each key, found
  // from its IndexHash by looking at the next slot until an empty one: one flat array, which the
  // parse of a tag of a hundred thousand pairs finds in the caches, where a table of linked
  // entries missed them at every lookup.
  std::vector<uint32_t> m_index;
};
