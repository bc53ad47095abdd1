// The project's page tree as the host hands it over: CSiteNode (one element) and CSiteStructure
// (the whole tree and its forgiving one-pass parser).
//
// The text is a sequence of tags with free text between them. The parser knows no element names
// and never fails: every text gives some tree. Which names mean something ("folder", "page",
// "name", "url") is the business of the property editor that reads the tree.
//
// Every node below the root, with its strings, list and map, lives in the tree's own arena: a
// parse asks the system for a few large blocks instead of a dozen small ones a page, and the
// old tree goes as one release. What the tree hands out (GetAttribute's values, any copy of a
// node's string) is a copy on the ordinary heap, so it outlives the next Parse.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <optional>

#include "afx/afx.h"

class CSiteNode : public CObject {
 public:
  CSiteNode();
  // A node whose strings, list and map take their memory from resource, as do the nodes below
  // it: each is given back to the resource its own members use.
  explicit CSiteNode(std::pmr::memory_resource* resource);
  // Deletes the children, each with its subtree, taking them off the head of the list one by one.
  ~CSiteNode() override;

  // A node made with new remembers the memory resource it came from (the ordinary heap, or the
  // one given), so that delete gives it back there.
  static void* operator new(size_t size);
  static void* operator new(size_t size, std::pmr::memory_resource* resource);
  static void operator delete(void* p, size_t size);
  static void operator delete(void* p, std::pmr::memory_resource* resource);

  // The value stored under key, or an empty string.
  CString GetAttribute(LPCWSTR key) const;

  // Deletes every node below this one, in the order the destructor gives. Needs no stack depth
  // proportional to the tree's: a text of a million nested tags is a million-deep tree.
  void DeleteChildren();

  CString m_strTag;            // tag name, up to the first space of the tag, as written
  CString m_strAttributeText;  // the rest of the tag, trimmed; empty when the tag has no space
  CObList m_listChildren;      // of CSiteNode*, in document order, owned
  CMapStringToString m_mapAttributes;  // key to value, as read; keys are case-sensitive
  CSiteNode* m_pParent;        // enclosing node, null for the root; not owning
  POSITION m_posNextChild;     // child cursor of GetFirstChild / GetNextChild
  CString m_strText;           // free text before the last "<" read while this node was the cursor
};

class CSiteStructure {
 public:
  CSiteStructure();
  virtual ~CSiteStructure();
  CSiteStructure(const CSiteStructure&) = delete;
  CSiteStructure& operator=(const CSiteStructure&) = delete;

  // Rebuilds the tree from text (null is an empty text). Always returns 1.
  int Parse(LPCWSTR text);
  // Deletes every node below the root and empties the root. The nodes below the root are those
  // Parse made, in the arena, which goes whole with them.
  void Clear();
  // The node's first child, or null; leaves the node's cursor after it.
  CSiteNode* GetFirstChild(CSiteNode* node);
  // The child at the node's cursor, advancing the cursor; null once it is past the last child.
  CSiteNode* GetNextChild(CSiteNode* node);
  // The first node below start (below the root when null), depth first in document order, whose
  // "name" attribute equals name without regard to case; null when none.
  CSiteNode* FindByName(LPCWSTR name, CSiteNode* start = nullptr);

  CString m_strSource;   // the last text given to Parse
  CSiteNode m_root;      // takes the first opening or self-closing tag of the text
  CSiteNode* m_pCurrent; // the node that receives the next new child while Parse runs

 private:
  enum TagKind { kIgnored, kOpening, kClosing, kSelfClosing };
  // Characters of the text or of a working buffer.
  struct TagText {
    const WCHAR* pch;
    int length;
  };
  // The kind of the tag whose characters are [begin, end) (from its "<" to its ">") and its
  // inner text, which is made in buffer.
  static TagKind ReadTag(const WCHAR* begin, const WCHAR* end, CString& buffer, TagText& inner);
  // The same for a tag that holds no "<" but its first character; the inner text is a part of
  // the tag's own characters.
  static TagKind ReadPlainTag(const WCHAR* begin, const WCHAR* end, TagText& inner);
  // Puts the tag name and the attributes of a tag's inner text into node; key is working room.
  static void SplitTag(const TagText& inner, CSiteNode& node, CString& key);
  static void ReadAttributes(const CString& text, CMapStringToString& map, CString& key);
  // Where the nodes below the root come from: made anew by each Parse over a block kept from
  // parse to parse, about the size of the tree the text is likely to give, with more blocks from
  // the heap for a tree that outgrows it.
  std::unique_ptr<std::byte[]> m_arenaBlock;
  size_t m_nArenaBlock = 0;
  std::optional<std::pmr::monotonic_buffer_resource> m_arena;
};
