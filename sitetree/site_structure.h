// CSiteStructure: the project's page tree as the host hands it over, the whole tree of CSiteNodes
// (site_node.h) and its forgiving one-pass parser.
//
// The text is a sequence of tags with free text between them. The parser knows no element names
// and never fails: every text gives some tree. Which names mean something ("folder", "page",
// "name", "url") is the business of the property editor that reads the tree.
//
// The tree's memory is the tree's own business. It keeps one copy of the text, with room behind
// it for the few pieces of text a node needs that do not stand in the text as they are, and every
// node's strings, keys and values are runs of that copy; the nodes below the root and the
// attribute entries live in an arena, which a parse asks the system for in a few large blocks and
// which goes whole when the tree goes. What the tree hands out as a CString (GetAttribute's
// values, any node string converted) is a copy on the ordinary heap, so it outlives the next Parse.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <optional>

#include "afx/afx.h"
#include "sitetree/site_node.h"

class CSiteStructure {
 public:
  CSiteStructure();
  virtual ~CSiteStructure();
  CSiteStructure(const CSiteStructure&) = delete;
  CSiteStructure& operator=(const CSiteStructure&) = delete;

  // Rebuilds the tree from text (null is an empty text). Always returns 1.
  int Parse(LPCWSTR text);
  // Deletes every node below the root and empties the root.
  void Clear();
  // The node's first child, or null; leaves the node's cursor after it.
  CSiteNode* GetFirstChild(CSiteNode* node);
  // The child at the node's cursor, advancing the cursor; null once it is past the last child.
  CSiteNode* GetNextChild(CSiteNode* node);
  // The first node below start (below the root when null), depth first in document order, whose
  // "name" attribute equals name without regard to case; null when none.
  CSiteNode* FindByName(LPCWSTR name, CSiteNode* start = nullptr);

  CSiteString m_strSource;  // the last text given to Parse: the tree's copy of it
  CSiteNode m_root;         // takes the first opening or self-closing tag of the text
  CSiteNode* m_pCurrent;    // the node that receives the next new child while Parse runs

 private:
  enum TagKind { kIgnored, kOpening, kClosing, kSelfClosing };
  // The kind of the tag whose characters are [begin, end) (from its "<" to its ">") and its
  // inner text, which is made in buffer.
  static TagKind ReadTag(const WCHAR* begin, const WCHAR* end, CString& buffer, CSiteString& inner);
  // The same for a tag that holds no "<" but its first character; the inner text is a part of
  // the tag's own characters.
  static TagKind ReadPlainTag(const WCHAR* begin, const WCHAR* end, CSiteString& inner);
  // Puts the tag name and the attributes of a tag's inner text (a run of the tree's text) into node.
  static void SplitTag(const CSiteString& inner, CSiteNode& node, CSiteAttributes::Builder& attributes,
                       std::pmr::memory_resource& arena);
  static void ReadAttributes(const CSiteString& text, CSiteAttributes::Builder& attributes);
  // Makes m_text hold length units of text and their null, with room behind them for as many again.
  void CopyText(LPCWSTR text, size_t length);
  // The characters pch[0, count) copied into the room behind the text, as a run of the tree's text.
  CSiteString Keep(const WCHAR* pch, int count);

  // The copy of the text, its null, then the pieces Keep copied. The pieces come from disjoint
  // parts of the text (the inside of a tag that holds a second "<", free text around a ">"), so
  // they never need more room than the text itself.
  std::unique_ptr<WCHAR[]> m_text;
  size_t m_nTextRoom = 0;
  size_t m_nTextUsed = 0;
  // Where the nodes below the root and the attribute entries come from: made anew by each Parse
  // over a block kept from parse to parse, about the size of the tree the text is likely to give,
  // with more blocks from the heap for a tree that outgrows it.
  std::unique_ptr<std::byte[]> m_arenaBlock;
  size_t m_nArenaBlock = 0;
  std::optional<std::pmr::monotonic_buffer_resource> m_arena;
};
