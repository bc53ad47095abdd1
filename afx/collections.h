// The class library's collections: CStringArray, CMapStringToString (with the library's hash
// and iteration order, so a stored map is byte-identical), CObList, CArray, and AfxExtractSubString.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "afx/object.h"

struct LvPositionTag;
typedef LvPositionTag* POSITION;

class LVAFX_API CStringArray : public CObject {
 public:
  CStringArray() = default;
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return m_items.empty(); }
  int GetUpperBound() const { return GetSize() - 1; }
  const CString& GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }
  CString& ElementAt(int i) { return m_items[static_cast<size_t>(i)]; }
  void SetAt(int i, LPCWSTR s) { m_items[static_cast<size_t>(i)] = s; }
  const CString& operator[](int i) const { return GetAt(i); }
  CString& operator[](int i) { return ElementAt(i); }
  int Add(const CString& s) { m_items.push_back(s); return GetSize() - 1; }
  int Add(LPCWSTR s) { m_items.emplace_back(s); return GetSize() - 1; }
  void SetSize(int n) { m_items.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  void InsertAt(int i, LPCWSTR s, int nCount = 1);
  void RemoveAt(int i, int nCount = 1);
  void RemoveAll() { m_items.clear(); }
  void Copy(const CStringArray& src) { if (&src != this) m_items = src.m_items; }
  // Exchanges the elements of the two arrays without copying a string (a helper of this layer).
  void Swap(CStringArray& other) noexcept { m_items.swap(other.m_items); }
  void Append(const CStringArray& src);
  void Serialize(CArchive& ar) override;

 private:
  std::vector<CString> m_items;
};

class LVAFX_API CMapStringToString : public CObject {
 public:
  // The block size of the class library's map is accepted and not needed: entries are allocated
  // one by one, so a map's storage grows with its entries.
  explicit CMapStringToString(int nBlockSize = 10);
  ~CMapStringToString() override;
  CMapStringToString(const CMapStringToString&) = delete;
  CMapStringToString& operator=(const CMapStringToString&) = delete;

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }
  BOOL Lookup(LPCWSTR key, CString& rValue) const;
  // The value under key, or null; a pointer into the map, valid until the entry is removed.
  const CString* PLookup(LPCWSTR key) const;
  void SetAt(LPCWSTR key, LPCWSTR newValue) { (*this)[key] = newValue; }
  CString& operator[](LPCWSTR key);
  BOOL RemoveKey(LPCWSTR key);
  void RemoveAll();

  POSITION GetStartPosition() const;
  void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;

  // Takes effect while the map is empty; the default size is 17.
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);
  UINT GetHashTableSize() const { return m_nHashTableSize; }
  static UINT HashKey(LPCWSTR key);
  // The same for the nLength units of pch, which need no terminating null.
  static UINT HashKey(const WCHAR* pch, int nLength);

  void Serialize(CArchive& ar) override;

 private:
  // The order of iteration, which fixes the bytes of a stored map, is that of a table of
  // m_nHashTableSize buckets: ascending buckets, and within a bucket the newest key first. A map
  // of a few entries keeps them in one list, newest first, and finds that order by looking at
  // them all; a larger one threads them through the buckets. Past a few entries per bucket (the
  // table's size is fixed, as the order depends on it), lookups go through a hashed index.
  struct CAssoc;
  struct CIndex;
  typedef std::basic_string_view<WCHAR> KeyView;

  UINT BucketOf(KeyView key) const;
  CAssoc* Find(KeyView key) const;
  CString& ValueFor(KeyView key);
  void SpreadIntoBuckets();
  CAssoc* NextInOrder(const CAssoc* p) const;

  CAssoc* NewAssoc(CAssoc* next, KeyView key);
  void DeleteAssoc(CAssoc* p);

  CAssoc* m_pList = nullptr;         // every entry, newest first, while there is no table
  CAssoc** m_pHashTable = nullptr;   // m_nHashTableSize bucket heads, once the map has grown
  CIndex* m_pIndex = nullptr;
  UINT m_nHashTableSize = 17;
  int m_nCount = 0;
};

class LVAFX_API CObList : public CObject {
 public:
  // The block size of the class library's list is accepted and not needed: nodes are allocated
  // one by one.
  explicit CObList(int nBlockSize = 10);
  ~CObList() override;
  CObList(const CObList&) = delete;
  CObList& operator=(const CObList&) = delete;

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }
  CObject*& GetHead();
  CObject*& GetTail();
  CObject* RemoveHead();
  CObject* RemoveTail();
  POSITION AddHead(CObject* newElement);
  POSITION AddTail(CObject* newElement);
  void RemoveAll();  // forgets the elements; it does not delete them

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  CObject*& GetNext(POSITION& rPosition) const;
  CObject*& GetPrev(POSITION& rPosition) const;
  CObject*& GetAt(POSITION position) const;
  void SetAt(POSITION pos, CObject* newElement);
  void RemoveAt(POSITION position);
  POSITION InsertBefore(POSITION position, CObject* newElement);
  POSITION InsertAfter(POSITION position, CObject* newElement);
  POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;

 private:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    CObject* data;
  };
  POSITION Link(CNode* pPrev, CNode* pNext, CObject* data);

  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  int m_nCount = 0;
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return m_items.empty(); }
  int GetUpperBound() const { return GetSize() - 1; }
  void SetSize(int nNewSize, int = -1) { m_items.resize(nNewSize > 0 ? static_cast<size_t>(nNewSize) : 0); }
  const TYPE& GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }
  TYPE& ElementAt(int i) { return m_items[static_cast<size_t>(i)]; }
  void SetAt(int i, ARG_TYPE v) { m_items[static_cast<size_t>(i)] = v; }
  const TYPE& operator[](int i) const { return GetAt(i); }
  TYPE& operator[](int i) { return ElementAt(i); }
  int Add(ARG_TYPE v) { m_items.push_back(v); return GetSize() - 1; }
  void InsertAt(int i, ARG_TYPE v, int nCount = 1) { m_items.insert(m_items.begin() + i, static_cast<size_t>(nCount), v); }
  void RemoveAt(int i, int nCount = 1) { m_items.erase(m_items.begin() + i, m_items.begin() + i + nCount); }
  void RemoveAll() { m_items.clear(); }
  TYPE* GetData() { return m_items.data(); }
  const TYPE* GetData() const { return m_items.data(); }

 private:
  std::vector<TYPE> m_items;
};

// Field iSubString of lpszFullString split at chSep. FALSE, with an empty rString, when the text has
// fewer fields.
LVAFX_API BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, WCHAR chSep = '\n');
