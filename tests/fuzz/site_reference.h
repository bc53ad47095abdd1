// A second reading of the site-structure rules, written the plain way: one character at a time
// into standard containers, with recursion where it is natural. The site fuzz target builds both
// trees from the same text and requires them to agree, so that the parser's faster loops (runs
// of characters copied whole, scans four characters at a time) change nothing. Only for inputs
// of fuzzing size: its recursion is as deep as the tree.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "afx/afx.h"

namespace reference {

typedef std::basic_string<WCHAR> Text;

struct Node {
  Text tag, attributeText, text;
  std::vector<std::pair<Text, Text>> attributes;  // in first-stored order; a repeated key replaces
  std::vector<std::unique_ptr<Node>> children;
  Node* parent = nullptr;

  void Store(const Text& key, const Text& value) {
    for (auto& a : attributes)
      if (a.first == key) { a.second = value; return; }
    attributes.emplace_back(key, value);
  }
  const Text* Find(const Text& key) const {
    for (const auto& a : attributes)
      if (a.first == key) return &a.second;
    return nullptr;
  }
};

inline Text Trim(const Text& s) {
  size_t first = 0, last = s.size();
  while (first < last && LvIsSpace(s[first])) ++first;
  while (last > first && LvIsSpace(s[last - 1])) --last;
  return s.substr(first, last - first);
}

enum Kind { kIgnored, kOpening, kClosing, kSelfClosing };

inline Kind ReadTag(const Text& buffer, Text& inner) {
  inner.clear();
  if (buffer.empty()) return kIgnored;
  Kind kind = kOpening;
  WCHAR previous = '0';
  for (WCHAR c : buffer) {
    if (previous == '<') {
      if (c == '!' || c == '?') return kIgnored;
      if (c == '/') kind = kClosing;
      else if (c != '<' && c != '>') inner += c;
    } else if (previous == '/' && c == '>') {
      if (!inner.empty()) inner.pop_back();
      kind = kSelfClosing;
    } else if (c != '<' && c != '>') {
      inner += c;
    }
    previous = c;
  }
  return kind;
}

inline void Split(const Text& inner, Node& node) {
  size_t space = inner.find(WCHAR(' '));
  if (space == Text::npos) {
    node.tag = inner;
    return;
  }
  node.tag = inner.substr(0, space);
  node.attributeText = Trim(inner.substr(space + 1));
  const Text& s = node.attributeText;
  size_t at = 0;
  while (at < s.size()) {
    size_t equals = s.find(WCHAR('='), at);
    if (equals == Text::npos) return;
    Text key = Trim(s.substr(at, equals - at));
    size_t open = s.find(WCHAR('"'), equals + 1);
    if (open == Text::npos) { node.Store(key, Text()); return; }
    size_t close = s.find(WCHAR('"'), open + 1);
    if (close == Text::npos) { node.Store(key, s.substr(open + 1)); return; }
    node.Store(key, s.substr(open + 1, close - open - 1));
    at = close + 1;
  }
}

// The tree of text; cursor receives the node the parse ended on.
inline std::unique_ptr<Node> Parse(const Text& text, Node*& cursor) {
  auto root = std::make_unique<Node>();
  cursor = root.get();
  Text tag, free, inner;
  bool inside = false;
  for (WCHAR c : text) {
    if (c == '<') {
      tag += c;
      cursor->text = Trim(free);
      free.clear();
      inside = true;
    } else if (c == '>') {
      tag += c;
      Kind kind = ReadTag(tag, inner);
      tag.clear();
      inside = false;
      if (kind == kOpening || kind == kSelfClosing) {
        if (root->tag.empty()) {
          Split(inner, *root);
        } else {
          auto node = std::make_unique<Node>();
          node->parent = cursor;
          Split(inner, *node);
          Node* raw = node.get();
          cursor->children.push_back(std::move(node));
          cursor = raw;
        }
      }
      if ((kind == kClosing || kind == kSelfClosing) && cursor->parent) cursor = cursor->parent;
    } else {
      (inside ? tag : free) += c;
    }
  }
  return root;
}

inline bool SameNoCase(const Text& a, LPCWSTR b) { return CString(a.c_str(), static_cast<int>(a.size())).CompareNoCase(b) == 0; }

// The first node below start whose "name" equals name without regard to case, recursively.
inline const Node* FindByName(const Node& start, LPCWSTR name) {
  static const Text kName = {'n', 'a', 'm', 'e'};
  for (const auto& child : start.children) {
    const Text* value = child->Find(kName);
    if (SameNoCase(value ? *value : Text(), name)) return child.get();
    if (const Node* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace reference
