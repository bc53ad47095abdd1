// The site-structure tree and its parser.
//
// Parse is one pass over the text. A tag runs from a "<" to the next ">"; every ">" ends one,
// whether or not a "<" opened it. The first opening or self-closing tag becomes the root, every
// later one a child of the parse cursor; a closing tag (whatever its name) or the end of a
// self-closing one moves the cursor up, never above the root.
#include "sitetree/site_structure.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "afx/text_scan.h"

namespace {

// White space as CString::Trim sees it, with the printable ASCII answered at once.
inline bool IsSpace(WCHAR ch) { return ch == ' ' || (ch < 0x80 ? (ch >= 0x09 && ch <= 0x0D) : LvIsSpace(ch)); }

// The first "<" or ">" in [p, end), or end.
inline const WCHAR* FindAngle(const WCHAR* p, const WCHAR* end) {
  return p + lvtext::FindEitherUnit(p, 0, static_cast<size_t>(end - p), '<', '>');
}

// The index of the first ch in s[from..length), or -1.
inline int FindChar(const WCHAR* s, int from, int length, WCHAR ch) {
  const size_t at = lvtext::FindUnit(s, static_cast<size_t>(from), static_cast<size_t>(length), ch);
  return at == static_cast<size_t>(length) ? -1 : static_cast<int>(at);
}

// target becomes the characters pch[0..count), in target's own memory (the tree's arena for a
// node's strings): in its room when that is large enough, else in new room of just their size.
void Assign(CString& target, const WCHAR* pch, int count) {
  if (count <= target.GetAllocLength()) {
    target.Empty();
    target.Append(pch, count);
  } else {
    target = CString(pch, count, target.Str().get_allocator().resource());
  }
}

// The same with white space trimmed from both ends, as CString::Trim does.
void AssignTrimmed(CString& target, const WCHAR* pch, int count) {
  int first = 0, last = count;
  while (first < last && IsSpace(pch[first])) ++first;
  while (last > first && IsSpace(pch[last - 1])) --last;
  Assign(target, pch + first, last - first);
}

// The arena's block for a text of this many characters: a little more than the tree of a site's
// page list takes (its nodes, strings and map entries come to 8 to 8.5 bytes a character). A tree
// that needs more goes on in further blocks, the first of them half as large again as this one.
size_t ArenaBlockFor(int textLength) {
  const size_t kMinimum = 4096, kBytesPerCharacter = 9;
  return std::max(kMinimum, static_cast<size_t>(textLength) * kBytesPerCharacter);
}

// A node's memory begins with the resource it came from, in room that keeps the node aligned
// as the ordinary heap would.
const size_t kNodeHeader = alignof(std::max_align_t);
static_assert(kNodeHeader >= sizeof(std::pmr::memory_resource*), "the header holds the resource");

void* AllocateNode(size_t size, std::pmr::memory_resource* resource) {
  void* block = resource->allocate(kNodeHeader + size, kNodeHeader);
  *static_cast<std::pmr::memory_resource**>(block) = resource;
  return static_cast<char*>(block) + kNodeHeader;
}

void FreeNode(void* p, size_t size) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kNodeHeader;
  (*static_cast<std::pmr::memory_resource**>(block))->deallocate(block, kNodeHeader + size, kNodeHeader);
}

}  // namespace

// --- CSiteNode ---

CSiteNode::CSiteNode() : CSiteNode(std::pmr::get_default_resource()) {}

CSiteNode::CSiteNode(std::pmr::memory_resource* resource)
    : m_strTag(resource),
      m_strAttributeText(resource),
      m_listChildren(10, resource),
      m_mapAttributes(10, resource),
      m_pParent(nullptr),
      m_posNextChild(nullptr),
      m_strText(resource) {}

CSiteNode::~CSiteNode() { DeleteChildren(); }

void* CSiteNode::operator new(size_t size) { return AllocateNode(size, std::pmr::get_default_resource()); }
void* CSiteNode::operator new(size_t size, std::pmr::memory_resource* resource) { return AllocateNode(size, resource); }
void CSiteNode::operator delete(void* p, size_t size) { FreeNode(p, size); }
void CSiteNode::operator delete(void* p, std::pmr::memory_resource*) { FreeNode(p, sizeof(CSiteNode)); }

void CSiteNode::DeleteChildren() {
  // Depth first without a stack: a child taken off its parent's list keeps the way back in its
  // own m_pParent, and is deleted once its own list is empty, so its destructor walks nothing.
  // The order is that of deleting each head child recursively.
  CSiteNode* node = this;
  for (;;) {
    if (!node->m_listChildren.IsEmpty()) {
      CSiteNode* child = static_cast<CSiteNode*>(node->m_listChildren.RemoveHead());
      child->m_pParent = node;
      node = child;
    } else if (node == this) {
      m_posNextChild = nullptr;
      return;
    } else {
      CSiteNode* parent = node->m_pParent;
      delete node;
      node = parent;
    }
  }
}

CString CSiteNode::GetAttribute(LPCWSTR key) const {
  const CString* value = m_mapAttributes.PLookup(key);
  return value ? *value : CString();
}

// --- CSiteStructure ---

CSiteStructure::CSiteStructure() : m_pCurrent(&m_root) {}

// The tree goes first, with its arena; then the members, the root's own strings among them.
CSiteStructure::~CSiteStructure() { Clear(); }

void CSiteStructure::Clear() {
  // The nodes below the root own nothing outside the arena, so giving it back deletes them all:
  // no node is visited. The root's own list is on the ordinary heap.
  m_root.m_listChildren.RemoveAll();
  m_arena.reset();
  m_root.m_mapAttributes.RemoveAll();
  m_root.m_strTag.Empty();
  m_root.m_strAttributeText.Empty();
  m_root.m_strText.Empty();
  m_root.m_pParent = nullptr;
  m_root.m_posNextChild = nullptr;
  m_pCurrent = &m_root;
}

int CSiteStructure::Parse(LPCWSTR text) {
  // The copy of the text reuses the room of the last one, and comes before the old tree goes: a
  // large block asked for, or given back, right after the many small blocks of a tree were freed
  // makes the allocator first sort all of those.
  m_strSource = text;
  Clear();
  // The block of the last tree serves again unless this one is likely to need much more or much
  // less; its memory is not cleared, so a large part the tree does not reach costs nothing.
  const size_t wanted = ArenaBlockFor(m_strSource.GetLength());
  if (wanted > m_nArenaBlock || wanted < m_nArenaBlock / 4) {
    m_arenaBlock.reset();
    m_nArenaBlock = 0;
    m_arenaBlock.reset(new std::byte[wanted]);
    m_nArenaBlock = wanted;
  }
  m_arena.emplace(m_arenaBlock.get(), m_nArenaBlock);
  const WCHAR* p = m_strSource.GetString();
  const WCHAR* const end = p + m_strSource.GetLength();

  // The characters of the tag being read are those of the text from its first "<" (tagStart,
  // null outside a tag) to the ">" that ends it, so they are read where they stand. So is the
  // free text since the last tag (textStart): only a ">" outside a tag, which ends an empty tag
  // but leaves the free text running on around it, makes it a text of several pieces
  // (pendingText).
  const WCHAR* tagStart = nullptr;
  bool plainTag = true;  // the tag holds no "<" but its first
  const WCHAR* textStart = p;
  CString pendingText, tagBuffer, key;
  while (p < end) {
    const WCHAR* angle = FindAngle(p, end);
    if (angle == end) break;
    if (*angle == '<') {
      // Also when already inside a tag, where the free text is empty: the "<" starts over the
      // text of the current node.
      if (tagStart) {
        m_pCurrent->m_strText.Empty();
      } else if (pendingText.IsEmpty()) {
        AssignTrimmed(m_pCurrent->m_strText, textStart, static_cast<int>(angle - textStart));
      } else {
        pendingText.Append(textStart, static_cast<int>(angle - textStart));
        AssignTrimmed(m_pCurrent->m_strText, pendingText.GetString(), pendingText.GetLength());
        pendingText.Empty();
      }
      if (tagStart) plainTag = false;
      else tagStart = angle;
    } else {
      if (!tagStart) pendingText.Append(textStart, static_cast<int>(angle - textStart));
      TagText inner;
      TagKind kind = tagStart && plainTag ? ReadPlainTag(tagStart, angle + 1, inner)
                                          : ReadTag(tagStart ? tagStart : angle, angle + 1, tagBuffer, inner);
      tagStart = nullptr;
      plainTag = true;
      textStart = angle + 1;
      if (kind == kOpening || kind == kSelfClosing) {
        if (m_root.m_strTag.IsEmpty()) {
          SplitTag(inner, m_root, key);
        } else {
          CSiteNode* node = new (&*m_arena) CSiteNode(&*m_arena);
          node->m_pParent = m_pCurrent;
          m_pCurrent->m_listChildren.AddTail(node);
          SplitTag(inner, *node, key);
          m_pCurrent = node;
        }
      }
      if ((kind == kClosing || kind == kSelfClosing) && m_pCurrent->m_pParent) m_pCurrent = m_pCurrent->m_pParent;
    }
    p = angle + 1;
  }
  // Text after the last ">" is never stored; a tag left open at the end is dropped.
  return 1;
}

CSiteStructure::TagKind CSiteStructure::ReadPlainTag(const WCHAR* begin, const WCHAR* end, TagText& inner) {
  // What ReadTag gives for a tag with one "<", its first character, and one ">", its last: the
  // characters between them, less a "/" after the "<" and one before the ">".
  const WCHAR* first = begin + 1;
  const WCHAR* last = end - 1;
  TagKind kind = kOpening;
  if (first < last && (*first == '!' || *first == '?')) {
    inner = TagText{first, 0};
    return kIgnored;
  }
  if (first < last && *first == '/') {
    kind = kClosing;
    ++first;
  }
  if (last > begin + 1 && last[-1] == '/') {
    // The "/" before the ">" may be the one after the "<" ("</>"), which is not in the inner
    // text; it makes the tag self-closing all the same.
    if (first < last) --last;
    kind = kSelfClosing;
  }
  inner = TagText{first, static_cast<int>(last - first)};
  return kind;
}

CSiteStructure::TagKind CSiteStructure::ReadTag(const WCHAR* begin, const WCHAR* end, CString& buffer, TagText& result) {
  CString& inner = buffer;
  inner.Empty();
  result = TagText{inner.GetString(), 0};
  if (begin == end) return kIgnored;
  // Every character but "<" and ">" goes to the inner text, except a "/" just after a "<"
  // (a closing tag), and a "/" just before a ">" is taken back out (a self-closing tag).
  TagKind kind = kOpening;
  WCHAR previous = '0';
  const WCHAR* c = begin;
  while (c < end) {
    WCHAR ch = *c;
    if (previous == '<') {
      if (ch == '!' || ch == '?') {
        inner.Empty();
        return kIgnored;
      }
      if (ch == '/') kind = kClosing;
      else if (ch != '<' && ch != '>') inner.AppendChar(ch);
    } else if (ch == '>') {
      if (previous == '/') {
        if (!inner.IsEmpty()) inner.Delete(inner.GetLength() - 1);
        kind = kSelfClosing;
      }
    } else if (ch != '<') {
      // A run of ordinary characters goes over whole.
      const WCHAR* run = FindAngle(c, end);
      inner.Append(c, static_cast<int>(run - c));
      previous = run[-1];
      c = run;
      continue;
    }
    previous = ch;
    ++c;
  }
  result = TagText{inner.GetString(), inner.GetLength()};
  return kind;
}

void CSiteStructure::SplitTag(const TagText& inner, CSiteNode& node, CString& key) {
  // Only U+0020 separates the name: a tab or a line break after it stays part of the name.
  int space = FindChar(inner.pch, 0, inner.length, ' ');
  if (space < 0) {
    Assign(node.m_strTag, inner.pch, inner.length);
    return;
  }
  Assign(node.m_strTag, inner.pch, space);
  AssignTrimmed(node.m_strAttributeText, inner.pch + space + 1, inner.length - space - 1);
  ReadAttributes(node.m_strAttributeText, node.m_mapAttributes, key);
}

void CSiteStructure::ReadAttributes(const CString& text, CMapStringToString& map, CString& key) {
  // key="value" pairs, forgiving: whatever stands between "=" and the opening quote is skipped,
  // and a missing quote ends the list. Never reads past the end of the text.
  const WCHAR* s = text.GetString();
  const int length = text.GetLength();
  int at = 0;
  while (at < length) {
    int equals = FindChar(s, at, length, '=');
    if (equals < 0) return;
    AssignTrimmed(key, s + at, equals - at);
    int open = FindChar(s, equals + 1, length, '"');
    if (open < 0) {
      map[key].Empty();
      return;
    }
    int close = FindChar(s, open + 1, length, '"');
    if (close < 0) {
      Assign(map[key], s + open + 1, length - open - 1);
      return;
    }
    Assign(map[key], s + open + 1, close - open - 1);
    at = close + 1;
  }
}
