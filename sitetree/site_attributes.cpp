// A site node's attribute map: lookups, the walk in the class library's order, and the parser's
// filling of it.
#include "sitetree/site_attributes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

namespace {

// The bucket count of the class library's map when nothing else is asked, which fixes its order.
const UINT kBuckets = 17;
// A tag of up to this many pairs finds a repeated key by looking at each; a longer one through
// an index.
const size_t kLinearMaximum = 16;

}  // namespace

const CSiteAttributes::Entry* CSiteAttributes::Find(LPCWSTR key) const {
  // Keys are short and the readers ask for one or two of every node: the length first, then the
  // units, here rather than through the library's calls.
  uint32_t length = 0;
  while (key && key[length]) ++length;
  for (const Entry* e = m_pEntries; e != m_pEntries + m_nCount; ++e) {
    if (e->keyLength != length) continue;
    const WCHAR* stored = m_pText + e->keyAt;
    uint32_t i = 0;
    while (i < length && stored[i] == key[i]) ++i;
    if (i == length) return e;
  }
  return nullptr;
}

BOOL CSiteAttributes::Lookup(LPCWSTR key, CString& rValue) const {
  const Entry* e = Find(key);
  if (!e) return FALSE;
  rValue = Value(*e);
  return TRUE;
}

BOOL CSiteAttributes::Lookup(LPCWSTR key, CSiteString& rValue) const {
  const Entry* e = Find(key);
  if (!e) return FALSE;
  rValue = Value(*e);
  return TRUE;
}

const CSiteAttributes::Entry* CSiteAttributes::Step(POSITION& rNextPosition) const {
  const Entry* e = reinterpret_cast<const Entry*>(rNextPosition);
  rNextPosition = e + 1 == m_pEntries + m_nCount ? nullptr : Position(e + 1);
  return e;
}

void CSiteAttributes::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const {
  const Entry* e = Step(rNextPosition);
  rKey = Key(*e);
  rValue = Value(*e);
}

void CSiteAttributes::GetNextAssoc(POSITION& rNextPosition, CSiteString& rKey, CSiteString& rValue) const {
  const Entry* e = Step(rNextPosition);
  rKey = Key(*e);
  rValue = Value(*e);
}

void CSiteAttributes::RemoveAll() {
  m_pEntries = nullptr;
  m_nCount = 0;
}

void CSiteAttributes::Builder::Start(const CSiteAttributes& map) {
  m_pending.clear();
  m_index.clear();
  // Within a bucket the map's order is the newest first, so the pairs taken backwards come in
  // the order in which they were stored; the order across buckets does not matter.
  for (int i = map.m_nCount - 1; i >= 0; --i) {
    const Entry& e = map.m_pEntries[i];
    Store(map.Key(e), map.Value(e));
  }
}

bool CSiteAttributes::Builder::SameKey(const Pending& p, const CSiteString& key) const {
  return p.entry.keyLength == static_cast<uint32_t>(key.GetLength()) &&
         std::equal(key.GetData(), key.GetData() + key.GetLength(), m_pText + p.entry.keyAt);
}

size_t CSiteAttributes::Builder::IndexHash(const WCHAR* key, uint32_t length) {
  return std::hash<std::basic_string_view<WCHAR>>()(std::basic_string_view<WCHAR>(key, length));
}

void CSiteAttributes::Builder::Reindex() {
  size_t slots = 64;
  while (slots < 2 * m_pending.size() + 2) slots *= 2;
  m_index.assign(slots, 0);
  for (size_t i = 0; i < m_pending.size(); ++i) {
    const Entry& e = m_pending[i].entry;
    size_t slot = IndexHash(m_pText + e.keyAt, e.keyLength) & (slots - 1);
    while (m_index[slot]) slot = (slot + 1) & (slots - 1);
    m_index[slot] = static_cast<uint32_t>(i + 1);
  }
}

void CSiteAttributes::Builder::Store(const CSiteString& key, const CSiteString& value) {
  const uint32_t valueAt = static_cast<uint32_t>(value.GetData() - m_pText);
  const uint32_t valueLength = static_cast<uint32_t>(value.GetLength());
  const UINT hash = CMapStringToString::HashKey(key.GetData(), key.GetLength());
  // A later value of a key takes the place of the earlier one.
  size_t slot = 0;
  if (m_index.empty()) {
    for (Pending& p : m_pending) {
      if (p.hash == hash && SameKey(p, key)) {
        p.entry.valueAt = valueAt;
        p.entry.valueLength = valueLength;
        return;
      }
    }
  } else {
    const size_t mask = m_index.size() - 1;
    for (slot = IndexHash(key.GetData(), static_cast<uint32_t>(key.GetLength())) & mask; m_index[slot];
         slot = (slot + 1) & mask) {
      Pending& p = m_pending[m_index[slot] - 1];
      if (p.hash == hash && SameKey(p, key)) {
        p.entry.valueAt = valueAt;
        p.entry.valueLength = valueLength;
        return;
      }
    }
  }
  m_pending.push_back(
      {{static_cast<uint32_t>(key.GetData() - m_pText), static_cast<uint32_t>(key.GetLength()), valueAt, valueLength},
       hash});
  if (m_index.empty()) {
    if (m_pending.size() > kLinearMaximum) Reindex();
  } else if (2 * m_pending.size() + 2 > m_index.size()) {
    Reindex();
  } else {
    m_index[slot] = static_cast<uint32_t>(m_pending.size());
  }
}

void CSiteAttributes::Builder::Finish(CSiteAttributes& map, std::pmr::memory_resource& arena) {
  const size_t count = m_pending.size();
  Entry* entries = count ? static_cast<Entry*>(arena.allocate(count * sizeof(Entry), alignof(Entry))) : nullptr;
  // Ascending buckets, and within a bucket the key stored last first: the pairs are taken from the
  // last stored to the first, and each goes after every pair taken before it whose bucket is not
  // later. A tag of a few sorts them so in place; a longer one counts out each bucket's place first.
  if (count <= kLinearMaximum) {
    UINT buckets[kLinearMaximum];
    for (size_t i = count, placed = 0; i-- > 0; ++placed) {
      const UINT bucket = m_pending[i].hash % kBuckets;
      size_t at = placed;
      for (; at > 0 && buckets[at - 1] > bucket; --at) {
        entries[at] = entries[at - 1];
        buckets[at] = buckets[at - 1];
      }
      entries[at] = m_pending[i].entry;
      buckets[at] = bucket;
    }
  } else {
    std::array<size_t, kBuckets + 1> start{};
    for (const Pending& p : m_pending) ++start[p.hash % kBuckets + 1];
    for (UINT b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
    for (size_t i = count; i-- > 0;) entries[start[m_pending[i].hash % kBuckets]++] = m_pending[i].entry;
  }
  map.m_pText = m_pText;
  map.m_pEntries = entries;
  map.m_nCount = static_cast<int>(count);
  m_pending.clear();
  m_index.clear();
}
