// The site-structure tree and its parser.
//
// Parse is one pass over the text. A tag runs from a "<" to the next ">"; every ">" ends one,
// whether or not a "<" opened it. The first opening or self-closing tag becomes the root, every
// later one a child of the parse cursor; a closing tag (whatever its name) or the end of a
// self-closing one moves the cursor up, never above the root.
#include "sitetree/site_structure.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "afx/text_scan.h"

namespace {

// White space as CString::Trim sees it, with the printable ASCII answered at once.
inline bool IsSpace(WCHAR ch) { return ch == ' ' || (ch < 0x80 ? (ch >= 0x09 && ch <= 0x0D) : LvIsSpace(ch)); }

// The first "<" or ">" in [p, end), or end.
inline const WCHAR* FindAngle(const WCHAR* p, const WCHAR* end) {
  return p + lvtext::FindEitherUnit(p, 0, static_cast<size_t>(end - p), '<', '>');
}

// The index of the first ch in s[from..length), or -1. Most searches of a tag end within a few
// units (the "=" after a key, the quote after the "="), which are looked at here before the scan.
inline int FindChar(const WCHAR* s, int from, int length, WCHAR ch) {
  const int looked = length - from < 8 ? length : from + 8;
  for (int i = from; i < looked; ++i)
    if (s[i] == ch) return i;
  if (looked == length) return -1;
  const size_t at = lvtext::FindUnit(s, static_cast<size_t>(looked), static_cast<size_t>(length), ch);
  return at == static_cast<size_t>(length) ? -1 : static_cast<int>(at);
}

// The characters pch[0..count) with white space trimmed from both ends, as CString::Trim does.
CSiteString Trimmed(const WCHAR* pch, int count) {
  int first = 0, last = count;
  while (first < last && IsSpace(pch[first])) ++first;
  while (last > first && IsSpace(pch[last - 1])) --last;
  return CSiteString(pch + first, last - first);
}

// The arena's block for a text of this many characters: a little more than the tree of a site's
// page list takes (its nodes and attribute entries come to about 1.4 bytes a character). A tree
// that needs more goes on in further blocks; the part of a block a tree does not reach is never
// touched, so it costs no memory.
size_t ArenaBlockFor(size_t textLength) {
  const size_t kMinimum = 4096, kBytesPerCharacter = 2;
  return std::max(kMinimum, textLength * kBytesPerCharacter);
}

// A node Parse made. It lives in the tree's arena, which gives its memory back whole, so deleting
// one (as the walk of Clear does) gives nothing back on its own.
class ParsedNode final : public CSiteNode {
 public:
  static void* operator new(size_t size, std::pmr::memory_resource& arena) {
    return arena.allocate(size, alignof(ParsedNode));
  }
  static void operator delete(void*, std::pmr::memory_resource&) noexcept {}
  static void operator delete(void*) noexcept {}
};

}  // namespace

CSiteStructure::CSiteStructure() : m_pCurrent(&m_root) {}

// The tree goes first, with its arena; then the members.
CSiteStructure::~CSiteStructure() { Clear(); }

void CSiteStructure::Clear() {
  // Every node below the root is deleted, in the order a node's destructor gives; the nodes Parse
  // made give their memory back with the arena, after them.
  m_root.DeleteChildren();
  m_arena.reset();
  m_root.m_mapAttributes.RemoveAll();
  m_root.m_strTag = CSiteString();
  m_root.m_strAttributeText = CSiteString();
  m_root.m_strText = CSiteString();
  m_root.m_pParent = nullptr;
  m_root.m_posNextChild = nullptr;
  m_pCurrent = &m_root;
}

void CSiteStructure::CopyText(LPCWSTR text, size_t length) {
  // The room of the last text serves again unless this one needs more, or much less. The text
  // may lie in that room (the tree's own text given again), so the old room goes only after the
  // copy, and a copy within it moves.
  const size_t room = 2 * length + 1;
  if (room > m_nTextRoom || room < m_nTextRoom / 4) {
    std::unique_ptr<WCHAR[]> fresh(new WCHAR[room]);
    if (length) std::memcpy(fresh.get(), text, length * sizeof(WCHAR));
    m_text = std::move(fresh);
    m_nTextRoom = room;
  } else if (length) {
    std::memmove(m_text.get(), text, length * sizeof(WCHAR));
  }
  m_text[length] = 0;
  m_nTextUsed = length + 1;
  m_strSource = CSiteString(m_text.get(), static_cast<int>(length));
}

CSiteString CSiteStructure::Keep(const WCHAR* pch, int count) {
  WCHAR* place = m_text.get() + m_nTextUsed;
  if (count > 0) std::memcpy(place, pch, static_cast<size_t>(count) * sizeof(WCHAR));
  m_nTextUsed += static_cast<size_t>(count);
  return CSiteString(place, count);
}

int CSiteStructure::Parse(LPCWSTR text) {
  Clear();
  const size_t length = static_cast<size_t>(LvStrLen(text));
  CopyText(text, length);
  // The block of the last tree serves again unless this one is likely to need much more or much
  // less; its memory is not cleared, so a large part the tree does not reach costs nothing.
  const size_t wanted = ArenaBlockFor(length);
  if (wanted > m_nArenaBlock || wanted < m_nArenaBlock / 4) {
    m_arenaBlock.reset();
    m_nArenaBlock = 0;
    m_arenaBlock.reset(new std::byte[wanted]);
    m_nArenaBlock = wanted;
  }
  m_arena.emplace(m_arenaBlock.get(), m_nArenaBlock);
  std::pmr::memory_resource& arena = *m_arena;
  CSiteAttributes::Builder attributes(m_text.get());
  const WCHAR* p = m_text.get();
  const WCHAR* const end = p + length;

  // The characters of the tag being read are those of the text from its first "<" (tagStart,
  // null outside a tag) to the ">" that ends it, so they are read where they stand. So is the
  // free text since the last tag (textStart): only a ">" outside a tag, which ends an empty tag
  // but leaves the free text running on around it, makes it a text of several pieces
  // (pendingText), which is then kept behind the text.
  const WCHAR* tagStart = nullptr;
  bool plainTag = true;  // the tag holds no "<" but its first
  const WCHAR* textStart = p;
  CString pendingText, tagBuffer;
  while (p < end) {
    const WCHAR* angle = FindAngle(p, end);
    if (angle == end) break;
    if (*angle == '<') {
      // Also when already inside a tag, where the free text is empty: the "<" starts over the
      // text of the current node.
      if (tagStart) {
        m_pCurrent->m_strText = CSiteString();
      } else if (pendingText.IsEmpty()) {
        m_pCurrent->m_strText = Trimmed(textStart, static_cast<int>(angle - textStart));
      } else {
        pendingText.Append(textStart, static_cast<int>(angle - textStart));
        const CSiteString trimmed = Trimmed(pendingText.GetString(), pendingText.GetLength());
        m_pCurrent->m_strText = Keep(trimmed.GetData(), trimmed.GetLength());
        pendingText.Empty();
      }
      if (tagStart) plainTag = false;
      else tagStart = angle;
    } else {
      if (!tagStart) pendingText.Append(textStart, static_cast<int>(angle - textStart));
      CSiteString inner;
      const bool plain = tagStart && plainTag;
      TagKind kind = plain ? ReadPlainTag(tagStart, angle + 1, inner)
                           : ReadTag(tagStart ? tagStart : angle, angle + 1, tagBuffer, inner);
      tagStart = nullptr;
      plainTag = true;
      textStart = angle + 1;
      if (kind == kOpening || kind == kSelfClosing) {
        if (!plain) inner = Keep(inner.GetData(), inner.GetLength());
        if (m_root.m_strTag.IsEmpty()) {
          SplitTag(inner, m_root, attributes, arena);
        } else {
          CSiteNode* node = new (arena) ParsedNode;
          node->m_pParent = m_pCurrent;
          m_pCurrent->m_listChildren.AddTail(node);
          SplitTag(inner, *node, attributes, arena);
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

CSiteStructure::TagKind CSiteStructure::ReadPlainTag(const WCHAR* begin, const WCHAR* end, CSiteString& inner) {
  // What ReadTag gives for a tag with one "<", its first character, and one ">", its last: the
  // characters between them, less a "/" after the "<" and one before the ">".
  const WCHAR* first = begin + 1;
  const WCHAR* last = end - 1;
  TagKind kind = kOpening;
  if (first < last && (*first == '!' || *first == '?')) {
    inner = CSiteString();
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
  inner = CSiteString(first, static_cast<int>(last - first));
  return kind;
}

CSiteStructure::TagKind CSiteStructure::ReadTag(const WCHAR* begin, const WCHAR* end, CString& buffer,
                                                CSiteString& result) {
  CString& inner = buffer;
  inner.Empty();
  result = CSiteString();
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
  result = CSiteString(inner.GetString(), inner.GetLength());
  return kind;
}

void CSiteStructure::SplitTag(const CSiteString& inner, CSiteNode& node, CSiteAttributes::Builder& attributes,
                              std::pmr::memory_resource& arena) {
  // Only U+0020 separates the name: a tab or a line break after it stays part of the name.
  const WCHAR* pch = inner.GetData();
  const int length = inner.GetLength();
  int space = FindChar(pch, 0, length, ' ');
  if (space < 0) {
    node.m_strTag = inner;
    return;
  }
  node.m_strTag = CSiteString(pch, space);
  node.m_strAttributeText = Trimmed(pch + space + 1, length - space - 1);
  // A root that takes a second tag (the first had no name) adds its attributes to those it has.
  attributes.Start(node.m_mapAttributes);
  ReadAttributes(node.m_strAttributeText, attributes);
  attributes.Finish(node.m_mapAttributes, arena);
}

void CSiteStructure::ReadAttributes(const CSiteString& text, CSiteAttributes::Builder& attributes) {
  // key="value" pairs, forgiving: whatever stands between "=" and the opening quote is skipped,
  // and a missing quote ends the list. Never reads past the end of the text.
  const WCHAR* s = text.GetData();
  const int length = text.GetLength();
  int at = 0;
  while (at < length) {
    int equals = FindChar(s, at, length, '=');
    if (equals < 0) return;
    const CSiteString key = Trimmed(s + at, equals - at);
    int open = FindChar(s, equals + 1, length, '"');
    if (open < 0) {
      attributes.Store(key, CSiteString(s + length, 0));
      return;
    }
    int close = FindChar(s, open + 1, length, '"');
    if (close < 0) {
      attributes.Store(key, CSiteString(s + open + 1, length - open - 1));
      return;
    }
    attributes.Store(key, CSiteString(s + open + 1, close - open - 1));
    at = close + 1;
  }
}
