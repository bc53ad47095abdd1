// Fuzz target: any text (the input read as UTF-8) given to the site-structure parser. The tree
// must be the one the plain reading of the rules gives, every parent link must lead back, and
// FindByName must find what a recursive search finds; the tree is parsed twice into one structure
// (the second parse replaces the first) and destroyed, under the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sitetree/site_structure.h"
#include "tests/fuzz/site_reference.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "site fuzz: %s\n", what);
    std::abort();
  }
}

bool Same(const CString& ours, const reference::Text& theirs) {
  return std::basic_string_view<WCHAR>(ours.GetString(), static_cast<size_t>(ours.GetLength())) == theirs;
}

// Walks both trees side by side, without recursion, and collects the nodes in document order.
void Compare(CSiteStructure& site, const reference::Node& root, const reference::Node* cursor,
             std::vector<CSiteNode*>& nodes) {
  struct Pair { CSiteNode* ours; const reference::Node* theirs; };
  std::vector<Pair> pending = {{&site.m_root, &root}};
  bool cursorSeen = false;
  while (!pending.empty()) {
    Pair p = pending.back();
    pending.pop_back();
    nodes.push_back(p.ours);
    Require(Same(p.ours->m_strTag, p.theirs->tag), "tag name differs");
    Require(Same(p.ours->m_strAttributeText, p.theirs->attributeText), "attribute text differs");
    Require(Same(p.ours->m_strText, p.theirs->text), "text differs");
    Require(p.ours->m_mapAttributes.GetCount() == static_cast<int>(p.theirs->attributes.size()), "attribute count differs");
    for (const auto& a : p.theirs->attributes) {
      const CString* value = p.ours->m_mapAttributes.PLookup(a.first.c_str());
      Require(value && Same(*value, a.second), "attribute value differs");
    }
    Require(p.ours->m_listChildren.GetCount() == static_cast<int>(p.theirs->children.size()), "child count differs");
    if (p.theirs == cursor) {
      Require(site.m_pCurrent == p.ours, "the parse ended on another node");
      cursorSeen = true;
    }
    std::vector<Pair> children;
    for (CSiteNode* child = site.GetFirstChild(p.ours); child; child = site.GetNextChild(p.ours)) {
      Require(child->m_pParent == p.ours, "a parent link does not lead back");
      children.push_back({child, p.theirs->children[children.size()].get()});
    }
    Require(p.ours->m_posNextChild == nullptr, "a finished walk left its cursor set");
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
  Require(cursorSeen, "the parse cursor is not in the tree");
}

// The reference node at the same place (preorder index) as ours.
const reference::Node* Nth(const reference::Node& root, size_t index) {
  std::vector<const reference::Node*> pending = {&root};
  for (size_t i = 0; !pending.empty(); ++i) {
    const reference::Node* n = pending.back();
    pending.pop_back();
    if (i == index) return n;
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) pending.push_back(it->get());
  }
  return nullptr;
}

size_t IndexOf(const std::vector<CSiteNode*>& nodes, const CSiteNode* node) {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i] == node) return i;
  return nodes.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CString text = StringFromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  // The parser takes a C string: what follows a U+0000 is not part of it.
  reference::Text plain(text.GetString());

  CSiteStructure site;
  for (int round = 0; round < 2; ++round) {
    Require(site.Parse(text) == 1, "Parse did not return 1");
    Require(Same(site.m_strSource, plain), "the source copy differs");
    reference::Node* cursor = nullptr;
    std::unique_ptr<reference::Node> root = reference::Parse(plain, cursor);
    std::vector<CSiteNode*> nodes;
    Compare(site, *root, cursor, nodes);

    // Names to look for: those of a few nodes, one of them in capitals, and none at all.
    std::vector<CString> names = {CString(), CString(_T("\x01none"))};
    for (size_t i = 1; i < nodes.size() && names.size() < 8; i += 1 + nodes.size() / 6) {
      CString name = nodes[i]->GetAttribute(_T("name"));
      names.push_back(name);
      names.push_back(name.MakeUpper());
    }
    const size_t middle = nodes.size() / 2;
    for (const CString& name : names) {
      for (size_t start : {size_t(0), middle}) {
        const reference::Node* expected = reference::FindByName(*Nth(*root, start), name);
        CSiteNode* found = site.FindByName(name, start ? nodes[start] : nullptr);
        Require((found == nullptr) == (expected == nullptr), "FindByName found where the search did not, or not");
        if (found) Require(Nth(*root, IndexOf(nodes, found)) == expected, "FindByName found another node");
      }
    }
  }
  return 0;
}
