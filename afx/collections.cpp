// The collections of the layer.
#include "afx/collections.h"

#include "afx/archive.h"

#include <cstdint>
#include <new>
#include <string_view>
#include <unordered_map>

void CStringArray::InsertAt(int i, LPCWSTR s, int nCount) {
  if (i > GetSize()) m_items.resize(static_cast<size_t>(i));
  m_items.insert(m_items.begin() + i, static_cast<size_t>(nCount), CString(s));
}

void CStringArray::RemoveAt(int i, int nCount) { m_items.erase(m_items.begin() + i, m_items.begin() + i + nCount); }

void CStringArray::Append(const CStringArray& src) {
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
    std::vector<CString> items(n);
    for (CString& s : items) ar >> s;
    m_items.swap(items);
  }
}

struct CMapStringToString::CBlock {
  CBlock* pNext;
};

struct CMapStringToString::CIndex {
  std::unordered_map<std::basic_string_view<WCHAR>, CAssoc*> entries;
};

namespace {
// Past this many entries per hash bucket on average, lookups go through the second index.
const int kIndexLoad = 4;
const int kIndexMinimum = 64;

std::basic_string_view<WCHAR> KeyView(LPCWSTR key) {
  return key ? std::basic_string_view<WCHAR>(key) : std::basic_string_view<WCHAR>();
}
}  // namespace

CMapStringToString::CMapStringToString(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CMapStringToString::~CMapStringToString() { RemoveAll(); }

UINT CMapStringToString::HashKey(LPCWSTR key) {
  UINT nHash = 0;
  if (key) while (*key) nHash = (nHash << 5) + nHash + static_cast<UINT>(*key++);
  return nHash;
}

void CMapStringToString::InitHashTable(UINT nHashSize, BOOL) {
  if (m_nCount == 0 && nHashSize > 0) {
    RemoveAll();
    m_nHashTableSize = nHashSize;
  }
}

CMapStringToString::CAssoc* CMapStringToString::GetAssocAt(LPCWSTR key, UINT& nHashBucket, UINT& nHashValue) const {
  nHashValue = HashKey(key);
  nHashBucket = nHashValue % m_nHashTableSize;
  if (!m_pHashTable) return nullptr;
  if (m_pIndex) {
    auto it = m_pIndex->entries.find(KeyView(key));
    return it == m_pIndex->entries.end() ? nullptr : it->second;
  }
  for (CAssoc* p = m_pHashTable[nHashBucket]; p; p = p->pNext)
    if (p->nHashValue == nHashValue && p->key == key) return p;
  return nullptr;
}

void CMapStringToString::NewBlock() {
  const size_t tableBytes = m_pHashTable ? 0 : static_cast<size_t>(m_nHashTableSize) * sizeof(CAssoc*);
  if (!m_pHashTable && static_cast<unsigned long long>(m_nHashTableSize) * sizeof(CAssoc*) > SIZE_MAX / 2) throw std::bad_alloc();
  const size_t slotsOffset = (sizeof(CBlock) + tableBytes + alignof(CAssoc) - 1) / alignof(CAssoc) * alignof(CAssoc);
  const size_t n = static_cast<size_t>(m_nBlockSize);
  unsigned char* memory = static_cast<unsigned char*>(::operator new(slotsOffset + n * sizeof(CAssoc)));
  CBlock* block = reinterpret_cast<CBlock*>(memory);
  block->pNext = m_pBlocks;
  m_pBlocks = block;
  if (!m_pHashTable) {
    m_pHashTable = reinterpret_cast<CAssoc**>(memory + sizeof(CBlock));
    for (UINT b = 0; b < m_nHashTableSize; ++b) m_pHashTable[b] = nullptr;
  }
  for (size_t i = n; i-- > 0;) {
    void* slot = memory + slotsOffset + i * sizeof(CAssoc);
    *static_cast<void**>(slot) = m_pFreeList;
    m_pFreeList = slot;
  }
}

CMapStringToString::CAssoc* CMapStringToString::NewAssoc(LPCWSTR key, UINT nHashValue, CAssoc* pNext) {
  if (!m_pFreeList) NewBlock();
  void* slot = m_pFreeList;
  void* next = *static_cast<void**>(slot);
  try {
    CAssoc* p = new (slot) CAssoc{pNext, nHashValue, CString(key), CString()};
    m_pFreeList = next;
    return p;
  } catch (...) {
    *static_cast<void**>(slot) = next;
    throw;
  }
}

void CMapStringToString::FreeAssoc(CAssoc* pAssoc) {
  pAssoc->~CAssoc();
  *reinterpret_cast<void**>(pAssoc) = m_pFreeList;
  m_pFreeList = pAssoc;
}

BOOL CMapStringToString::Lookup(LPCWSTR key, CString& rValue) const {
  const CString* p = PLookup(key);
  if (!p) return FALSE;
  rValue = *p;
  return TRUE;
}

const CString* CMapStringToString::PLookup(LPCWSTR key) const {
  UINT bucket, hash;
  CAssoc* p = GetAssocAt(key, bucket, hash);
  return p ? &p->value : nullptr;
}

CString& CMapStringToString::operator[](LPCWSTR key) {
  UINT bucket, hash;
  if (CAssoc* p = GetAssocAt(key, bucket, hash)) return p->value;
  if (!m_pHashTable) NewBlock();
  // A new key goes to the head of its bucket, so iteration meets it first.
  CAssoc* p = NewAssoc(key, hash, m_pHashTable[bucket]);
  m_pHashTable[bucket] = p;
  ++m_nCount;
  if (m_pIndex) {
    m_pIndex->entries.emplace(std::basic_string_view<WCHAR>(p->key.GetString(), static_cast<size_t>(p->key.GetLength())), p);
  } else if (m_nCount > kIndexMinimum && static_cast<UINT>(m_nCount) > kIndexLoad * m_nHashTableSize) {
    m_pIndex = new CIndex;
    m_pIndex->entries.reserve(static_cast<size_t>(m_nCount) * 2);
    for (UINT b = 0; b < m_nHashTableSize; ++b)
      for (CAssoc* q = m_pHashTable[b]; q; q = q->pNext)
        m_pIndex->entries.emplace(std::basic_string_view<WCHAR>(q->key.GetString(), static_cast<size_t>(q->key.GetLength())), q);
  }
  return p->value;
}

BOOL CMapStringToString::RemoveKey(LPCWSTR key) {
  if (!m_pHashTable) return FALSE;
  UINT hash = HashKey(key);
  CAssoc** link = &m_pHashTable[hash % m_nHashTableSize];
  for (CAssoc* p = *link; p; link = &p->pNext, p = p->pNext) {
    if (p->nHashValue == hash && p->key == key) {
      *link = p->pNext;
      if (m_pIndex) m_pIndex->entries.erase(KeyView(key));
      FreeAssoc(p);
      if (--m_nCount == 0) RemoveAll();
      return TRUE;
    }
  }
  return FALSE;
}

void CMapStringToString::RemoveAll() {
  for (UINT b = 0; m_pHashTable && b < m_nHashTableSize; ++b) {
    for (CAssoc* head = m_pHashTable[b]; head;) {
      CAssoc* next = head->pNext;
      head->~CAssoc();
      head = next;
    }
  }
  while (m_pBlocks) {
    CBlock* next = m_pBlocks->pNext;
    ::operator delete(m_pBlocks);
    m_pBlocks = next;
  }
  m_pFreeList = nullptr;
  delete m_pIndex;
  m_pIndex = nullptr;
  m_pHashTable = nullptr;
  m_nCount = 0;
}

POSITION CMapStringToString::GetStartPosition() const {
  if (m_nCount == 0) return nullptr;
  for (UINT b = 0; b < m_nHashTableSize; ++b)
    if (m_pHashTable[b]) return reinterpret_cast<POSITION>(m_pHashTable[b]);
  return nullptr;
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const {
  CAssoc* p = reinterpret_cast<CAssoc*>(rNextPosition);
  rKey = p->key;
  rValue = p->value;
  CAssoc* next = p->pNext;
  for (UINT b = p->nHashValue % m_nHashTableSize + 1; !next && b < m_nHashTableSize; ++b) next = m_pHashTable[b];
  rNextPosition = reinterpret_cast<POSITION>(next);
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

struct CObList::CBlock {
  CBlock* pNext;
};

CObList::CObList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CObList::~CObList() { RemoveAll(); }

CObList::CNode* CObList::NewNode(CNode* pPrev, CNode* pNext, CObject* data) {
  if (!m_pNodeFree) {
    const int n = m_nAllocated < 1 ? 1 : (m_nAllocated < m_nBlockSize ? m_nAllocated : m_nBlockSize);
    const size_t nodesOffset = (sizeof(CBlock) + alignof(CNode) - 1) / alignof(CNode) * alignof(CNode);
    unsigned char* memory = static_cast<unsigned char*>(::operator new(nodesOffset + static_cast<size_t>(n) * sizeof(CNode)));
    CBlock* block = reinterpret_cast<CBlock*>(memory);
    block->pNext = m_pBlocks;
    m_pBlocks = block;
    CNode* nodes = reinterpret_cast<CNode*>(memory + nodesOffset);
    for (int i = n; i-- > 0;) {
      nodes[i].pNext = m_pNodeFree;
      m_pNodeFree = &nodes[i];
    }
    m_nAllocated += n;
  }
  CNode* node = m_pNodeFree;
  m_pNodeFree = node->pNext;
  node->pPrev = pPrev;
  node->pNext = pNext;
  node->data = data;
  ++m_nCount;
  return node;
}

void CObList::FreeNode(CNode* pNode) {
  pNode->pNext = m_pNodeFree;
  m_pNodeFree = pNode;
  if (--m_nCount == 0) RemoveAll();
}

CObject*& CObList::GetHead() { return m_pNodeHead->data; }
CObject*& CObList::GetTail() { return m_pNodeTail->data; }

CObject* CObList::RemoveHead() {
  CNode* old = m_pNodeHead;
  CObject* data = old->data;
  RemoveAt(reinterpret_cast<POSITION>(old));
  return data;
}

CObject* CObList::RemoveTail() {
  CNode* old = m_pNodeTail;
  CObject* data = old->data;
  RemoveAt(reinterpret_cast<POSITION>(old));
  return data;
}

POSITION CObList::AddHead(CObject* newElement) {
  CNode* node = NewNode(nullptr, m_pNodeHead, newElement);
  if (m_pNodeHead) m_pNodeHead->pPrev = node; else m_pNodeTail = node;
  m_pNodeHead = node;
  return reinterpret_cast<POSITION>(node);
}

POSITION CObList::AddTail(CObject* newElement) {
  CNode* node = NewNode(m_pNodeTail, nullptr, newElement);
  if (m_pNodeTail) m_pNodeTail->pNext = node; else m_pNodeHead = node;
  m_pNodeTail = node;
  return reinterpret_cast<POSITION>(node);
}

void CObList::RemoveAll() {
  while (m_pBlocks) {
    CBlock* next = m_pBlocks->pNext;
    ::operator delete(m_pBlocks);
    m_pBlocks = next;
  }
  m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
  m_nCount = 0;
  m_nAllocated = 0;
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
  FreeNode(node);
}

POSITION CObList::InsertBefore(POSITION position, CObject* newElement) {
  CNode* at = reinterpret_cast<CNode*>(position);
  if (!at) return AddHead(newElement);
  CNode* node = NewNode(at->pPrev, at, newElement);
  if (at->pPrev) at->pPrev->pNext = node; else m_pNodeHead = node;
  at->pPrev = node;
  return reinterpret_cast<POSITION>(node);
}

POSITION CObList::InsertAfter(POSITION position, CObject* newElement) {
  CNode* at = reinterpret_cast<CNode*>(position);
  if (!at) return AddTail(newElement);
  CNode* node = NewNode(at, at->pNext, newElement);
  if (at->pNext) at->pNext->pPrev = node; else m_pNodeTail = node;
  at->pNext = node;
  return reinterpret_cast<POSITION>(node);
}

POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const {
  CNode* p = startAfter ? reinterpret_cast<CNode*>(startAfter)->pNext : m_pNodeHead;
  for (; p; p = p->pNext)
    if (p->data == searchValue) return reinterpret_cast<POSITION>(p);
  return nullptr;
}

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
