// The collections of the layer.
#include "afx/collections.h"

#include <memory>
#include <string_view>
#include <unordered_map>

#include "afx/archive.h"

// Holds an array of strings, a map from string to string and a doubly linked list of object
// pointers, and cuts one field out of separated text. The map starts as a single list, spreads
// into hash buckets at its ninth key and, when the buckets grow long, adds an index for lookups;
// its entries stay at their addresses through all this, and iteration keeps the same order. A
// POSITION is the address of a map entry or list node, so it is good only while that element
// exists.
void CStringArray::InsertAt(int i, LPCWSTR s, int nCount) {
  // With 2 strings and i at 5, three empty ones fill the gap first.
  if (i > GetSize()) m_items.resize(static_cast<size_t>(i));
  m_items.insert(m_items.begin() + i, static_cast<size_t>(nCount), CString(s));
}

void CStringArray::RemoveAt(int i, int nCount) { m_items.erase(m_items.begin() + i, m_items.begin() + i + nCount); }

void CStringArray::Append(const CStringArray& src) {
  // src may be this array itself, whose iterators would not survive the insertion; hence the copy.
  std::vector<CString> copy(src.m_items);
  m_items.insert(m_items.end(), copy.begin(), copy.end());
}

void CStringArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD>(m_items.size()));
    for (const CString& s : m_items) ar << s;
  } else {
    DWORD n = ar.ReadCount();
    ar.RequireAvailable(n);  // every string takes at least one byte
    // Loading goes into a separate vector, so a record that breaks off halfway leaves the array as
    // it was.
    std::vector<CString> items(n);
    for (CString& s : items) ar >> s;
    m_items.swap(items);
  }
}

// One entry, allocated on its own and linked into a single chain. It is never moved, so a
// reference to its value and a view of its key last until the entry is removed.
struct CMapStringToString::CAssoc {
  CAssoc* pNext;  // the next older entry of the list, or of the bucket once there is a table
  CString key;
  CString value;
};

// The keys are views into the entries' own key text, so an entry removed by key has to leave the
// index before it is deleted.
struct CMapStringToString::CIndex {
  std::unordered_map<KeyView, CAssoc*> entries;
};

namespace {
// A map of up to this many entries keeps them in one list: finding the next entry in order
// looks at all of them, which costs less than a table of buckets at this size.
const int kListMaximum = 8;
// Past this many entries per bucket on average, lookups go through the hashed index.
const int kIndexLoad = 4;
const int kIndexMinimum = 64;

std::basic_string_view<WCHAR> KeyViewOf(LPCWSTR key) {
  return key ? std::basic_string_view<WCHAR>(key) : std::basic_string_view<WCHAR>();
}

// The key as stored: a key holds no U+0000, as keys come in as C strings.
std::basic_string_view<WCHAR> KeyViewOf(const CString& key) {
  return std::basic_string_view<WCHAR>(key.GetString(), static_cast<size_t>(key.GetLength()));
}

UINT HashOf(std::basic_string_view<WCHAR> key) {
  UINT nHash = 0;
  // Each step is nHash * 33 + c, wrapping at the width of UINT: "ab" gives 97, then 97 * 33 + 98 =
  // 3299. Buckets, and with them iteration and the order of entries in an archive, follow from
  // this value.
  for (WCHAR c : key) nHash = (nHash << 5) + nHash + static_cast<UINT>(c);
  return nHash;
}
}  // namespace

CMapStringToString::CMapStringToString(int) {}

CMapStringToString::CAssoc* CMapStringToString::NewAssoc(CAssoc* next, KeyView key) {
  return new CAssoc{next, CString(key.data(), static_cast<int>(key.size())), CString()};
}

void CMapStringToString::DeleteAssoc(CAssoc* p) { delete p; }

CMapStringToString::~CMapStringToString() { RemoveAll(); }

UINT CMapStringToString::HashKey(LPCWSTR key) { return HashOf(KeyViewOf(key)); }

UINT CMapStringToString::HashKey(const WCHAR* pch, int nLength) {
  return HashOf(KeyView(pch, nLength > 0 ? static_cast<size_t>(nLength) : 0));
}

UINT CMapStringToString::BucketOf(KeyView key) const { return HashOf(key) % m_nHashTableSize; }

void CMapStringToString::InitHashTable(UINT nHashSize, BOOL) {
  // The size may change only while the map is empty, as every entry's bucket is taken modulo it; 0
  // is refused, since it would be a division by zero.
  if (m_nCount == 0 && nHashSize > 0) {
    RemoveAll();
    m_nHashTableSize = nHashSize;
  }
}

CMapStringToString::CAssoc* CMapStringToString::Find(KeyView key) const {
  if (m_pIndex) {
    auto it = m_pIndex->entries.find(key);
    return it == m_pIndex->entries.end() ? nullptr : it->second;
  }
  CAssoc* p = m_pHashTable ? m_pHashTable[BucketOf(key)] : m_pList;
  for (; p; p = p->pNext)
    if (KeyViewOf(p->key) == key) return p;
  return nullptr;
}

void CMapStringToString::SpreadIntoBuckets() {
  // Each entry goes to the tail of its bucket, taken newest first, so each bucket stays newest
  // first.
  std::unique_ptr<CAssoc*[]> table(new CAssoc*[m_nHashTableSize]());
  std::vector<CAssoc**> tails(m_nHashTableSize);
  for (UINT b = 0; b < m_nHashTableSize; ++b) tails[b] = &table[b];
  for (CAssoc* p = m_pList; p;) {
    CAssoc* next = p->pNext;
    // A reference into tails, so setting it below moves the bucket's end on. A list e, d, c with e
    // and c in one bucket gives the chain e, c there.
    CAssoc**& tail = tails[BucketOf(KeyViewOf(p->key))];
    p->pNext = nullptr;
    *tail = p;
    tail = &p->pNext;
    p = next;
  }
  m_pHashTable = table.release();
  m_pList = nullptr;
}

CString& CMapStringToString::ValueFor(KeyView key) {
  if (CAssoc* p = Find(key)) return p->value;
  // The ninth key triggers the spread. It comes before head is taken, which would otherwise still
  // point at m_pList.
  if (!m_pHashTable && m_nCount == kListMaximum) SpreadIntoBuckets();
  // A new key goes to the head of its bucket (of the list, before there is a table), so
  // iteration meets it before the older keys of its bucket.
  CAssoc** head = m_pHashTable ? &m_pHashTable[BucketOf(key)] : &m_pList;
  CAssoc* p = NewAssoc(*head, key);
  try {
    // The index takes the view of the stored key, not of the caller's text, which may be gone
    // later. The entry joins the chain only after this, so if it throws, deleting p leaves the
    // map's entries as they were.
    if (m_pIndex) m_pIndex->entries.emplace(KeyViewOf(p->key), p);
  } catch (...) {
    DeleteAssoc(p);
    throw;
  }
  *head = p;
  ++m_nCount;
  // With 10 buckets the index comes with the 65th entry, as 40 is below the minimum; with 100
  // buckets, with the 401st.
  if (!m_pIndex && m_pHashTable && m_nCount > kIndexMinimum && static_cast<UINT>(m_nCount) > kIndexLoad * m_nHashTableSize) {
    std::unique_ptr<CIndex> index(new CIndex);
    index->entries.reserve(static_cast<size_t>(m_nCount) * 2);
    for (UINT b = 0; b < m_nHashTableSize; ++b)
      for (CAssoc* q = m_pHashTable[b]; q; q = q->pNext) index->entries.emplace(KeyViewOf(q->key), q);
    m_pIndex = index.release();
  }
  return p->value;
}

CString& CMapStringToString::operator[](LPCWSTR key) { return ValueFor(KeyViewOf(key)); }

BOOL CMapStringToString::Lookup(LPCWSTR key, CString& rValue) const {
  const CString* p = PLookup(key);
  if (!p) return FALSE;
  rValue = *p;
  return TRUE;
}

const CString* CMapStringToString::PLookup(LPCWSTR key) const {
  CAssoc* p = Find(KeyViewOf(key));
  return p ? &p->value : nullptr;
}

BOOL CMapStringToString::RemoveKey(LPCWSTR key) {
  if (m_nCount == 0) return FALSE;
  KeyView wanted = KeyViewOf(key);
  // link is the pointer that leads to p, be it the head or a pNext, so the first entry is unlinked
  // like the others.
  CAssoc** link = m_pHashTable ? &m_pHashTable[BucketOf(wanted)] : &m_pList;
  for (CAssoc* p = *link; p; link = &p->pNext, p = p->pNext) {
    if (KeyViewOf(p->key) == wanted) {
      *link = p->pNext;
      if (m_pIndex) m_pIndex->entries.erase(wanted);
      DeleteAssoc(p);
      // The last removal also frees the table and index, so the map starts again as a list; the
      // bucket count stays.
      if (--m_nCount == 0) RemoveAll();
      return TRUE;
    }
  }
  return FALSE;
}

void CMapStringToString::RemoveAll() {
  auto deleteChain = [this](CAssoc* p) {
    while (p) {
      CAssoc* next = p->pNext;
      DeleteAssoc(p);
      p = next;
    }
  };
  deleteChain(m_pList);
  m_pList = nullptr;
  if (m_pHashTable) {
    for (UINT b = 0; b < m_nHashTableSize; ++b) deleteChain(m_pHashTable[b]);
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
  }
  delete m_pIndex;
  m_pIndex = nullptr;
  m_nCount = 0;
}

// Gives one order in both forms: buckets ascending, newest first within a bucket. Say a, b and c
// were added in turn with buckets 5, 2 and 5, so the list is c, b, a: the order is b, c, a.
CMapStringToString::CAssoc* CMapStringToString::NextInOrder(const CAssoc* p) const {
  // p null: the first entry in order.
  const UINT bucket = p ? BucketOf(KeyViewOf(p->key)) : 0;
  if (m_pHashTable) {
    if (p && p->pNext) return p->pNext;
    for (UINT b = p ? bucket + 1 : 0; b < m_nHashTableSize; ++b)
      if (m_pHashTable[b]) return m_pHashTable[b];
    return nullptr;
  }
  // The list: an older entry of the same bucket, else the newest of the lowest later bucket.
  if (p)
    for (CAssoc* q = p->pNext; q; q = q->pNext)
      if (BucketOf(KeyViewOf(q->key)) == bucket) return q;
  CAssoc* best = nullptr;
  UINT bestBucket = 0;
  for (CAssoc* q = m_pList; q; q = q->pNext) {
    UINT b = BucketOf(KeyViewOf(q->key));
    if ((!p || b > bucket) && (!best || b < bestBucket)) {
      best = q;
      bestBucket = b;
    }
  }
  return best;
}

POSITION CMapStringToString::GetStartPosition() const { return reinterpret_cast<POSITION>(NextInOrder(nullptr)); }

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const {
  const CAssoc* p = reinterpret_cast<const CAssoc*>(rNextPosition);
  rKey = p->key;
  rValue = p->value;
  // The next entry is looked up now, so the caller may remove the key just returned and go on.
  rNextPosition = reinterpret_cast<POSITION>(NextInOrder(p));
}

void CMapStringToString::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD>(m_nCount));
    CString key, value;
    for (POSITION pos = GetStartPosition(); pos;) {
      GetNextAssoc(pos, key, value);
      ar << key << value;
    }
  } else {
    DWORD n = ar.ReadCount();
    ar.RequireAvailable(static_cast<unsigned long long>(n) * 2);  // a key and a value, a byte at least each
    for (DWORD i = 0; i < n; ++i) {
      CString key, value;
      ar >> key >> value;
      SetAt(key, value);
    }
  }
}

CObList::CObList(int) {}

CObList::~CObList() { RemoveAll(); }

// A null neighbour means that end of the list, so the head or tail pointer is set instead. The
// list owns its nodes but not the objects: removing a node never deletes its data.
POSITION CObList::Link(CNode* pPrev, CNode* pNext, CObject* data) {
  CNode* node = new CNode{pNext, pPrev, data};
  if (pPrev) pPrev->pNext = node; else m_pNodeHead = node;
  if (pNext) pNext->pPrev = node; else m_pNodeTail = node;
  ++m_nCount;
  return reinterpret_cast<POSITION>(node);
}

CObject*& CObList::GetHead() { return m_pNodeHead->data; }
CObject*& CObList::GetTail() { return m_pNodeTail->data; }

CObject* CObList::RemoveHead() {
  CObject* data = m_pNodeHead->data;
  RemoveAt(reinterpret_cast<POSITION>(m_pNodeHead));
  return data;
}

CObject* CObList::RemoveTail() {
  CObject* data = m_pNodeTail->data;
  RemoveAt(reinterpret_cast<POSITION>(m_pNodeTail));
  return data;
}

POSITION CObList::AddHead(CObject* newElement) { return Link(nullptr, m_pNodeHead, newElement); }
POSITION CObList::AddTail(CObject* newElement) { return Link(m_pNodeTail, nullptr, newElement); }

void CObList::RemoveAll() {
  for (CNode* node = m_pNodeHead; node;) {
    CNode* next = node->pNext;
    delete node;
    node = next;
  }
  m_pNodeHead = m_pNodeTail = nullptr;
  m_nCount = 0;
}

POSITION CObList::GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
POSITION CObList::GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }

CObject*& CObList::GetNext(POSITION& rPosition) const {
  CNode* node = reinterpret_cast<CNode*>(rPosition);
  rPosition = reinterpret_cast<POSITION>(node->pNext);
  return node->data;
}

CObject*& CObList::GetPrev(POSITION& rPosition) const {
  CNode* node = reinterpret_cast<CNode*>(rPosition);
  rPosition = reinterpret_cast<POSITION>(node->pPrev);
  return node->data;
}

CObject*& CObList::GetAt(POSITION position) const { return reinterpret_cast<CNode*>(position)->data; }

void CObList::SetAt(POSITION pos, CObject* newElement) { reinterpret_cast<CNode*>(pos)->data = newElement; }

void CObList::RemoveAt(POSITION position) {
  CNode* node = reinterpret_cast<CNode*>(position);
  if (node->pPrev) node->pPrev->pNext = node->pNext; else m_pNodeHead = node->pNext;
  if (node->pNext) node->pNext->pPrev = node->pPrev; else m_pNodeTail = node->pPrev;
  delete node;
  --m_nCount;
}

POSITION CObList::InsertBefore(POSITION position, CObject* newElement) {
  CNode* at = reinterpret_cast<CNode*>(position);
  return at ? Link(at->pPrev, at, newElement) : AddHead(newElement);
}

POSITION CObList::InsertAfter(POSITION position, CObject* newElement) {
  CNode* at = reinterpret_cast<CNode*>(position);
  return at ? Link(at, at->pNext, newElement) : AddTail(newElement);
}

// Compares pointers, not contents, and starts after startAfter, so passing the last result finds
// the next duplicate.
POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const {
  CNode* p = startAfter ? reinterpret_cast<CNode*>(startAfter)->pNext : m_pNodeHead;
  for (; p; p = p->pNext)
    if (p->data == searchValue) return reinterpret_cast<POSITION>(p);
  return nullptr;
}

// For "a,b,,c" split at ',', index 2 gives an empty text and TRUE, 3 gives "c", and 4 gives FALSE.
// rString is cleared first, so it is empty on failure, and lpszFullString must not be its own
// text.
BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, WCHAR chSep) {
  rString.Empty();
  if (!lpszFullString || iSubString < 0) return FALSE;
  const WCHAR* p = lpszFullString;
  for (; iSubString > 0; --iSubString) {
    while (*p && *p != chSep) ++p;
    if (!*p) return FALSE;
    ++p;  // past the separator
  }
  const WCHAR* end = p;
  while (*end && *end != chSep) ++end;
  rString = CString(p, static_cast<int>(end - p));
  return TRUE;
}
