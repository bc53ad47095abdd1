// The walk over a site tree's children and the search by name: the tree's members that read a
// tree and make nothing; the host runs them, from the tree's library, over the tree an object
// built.
#include <vector>

#include "sitetree/site_structure.h"

CSiteNode* CSiteStructure::GetFirstChild(CSiteNode* node) {
  node->m_posNextChild = node->m_listChildren.GetHeadPosition();
  return GetNextChild(node);
}

CSiteNode* CSiteStructure::GetNextChild(CSiteNode* node) {
  if (!node->m_posNextChild) return nullptr;
  return static_cast<CSiteNode*>(node->m_listChildren.GetNext(node->m_posNextChild));
}

CSiteNode* CSiteStructure::FindByName(LPCWSTR name, CSiteNode* start) {
  // The walk of a search that calls itself for each child's subtree, with the chain of nodes
  // whose children are being walked kept here instead of on the call stack. Each node's own
  // cursor remembers where its walk stands, as it would in the recursive search.
  std::vector<CSiteNode*> outer;
  CSiteNode* node = start ? start : &m_root;
  CSiteNode* child = GetFirstChild(node);
  for (;;) {
    if (!child) {
      if (outer.empty()) return nullptr;
      node = outer.back();
      outer.pop_back();
      child = GetNextChild(node);
      continue;
    }
    const CString* childName = child->m_mapAttributes.PLookup(_T("name"));
    if ((childName ? *childName : CString()).CompareNoCase(name) == 0) return child;
    outer.push_back(node);
    node = child;
    child = GetFirstChild(node);
  }
}
