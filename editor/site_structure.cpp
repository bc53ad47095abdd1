// The site-structure tree and its parser.
#include "editor/site_structure.h"

// Keeps a tree in which each node owns its children and deletes them with itself. A walk over the
// children uses a cursor stored in the parent: GetFirstChild sets it and GetNextChild moves it on,
// so one node carries one walk at a time, while walks over different nodes do not disturb each
// other.
CSiteNode::CSiteNode() : m_listChildren(10), m_mapAttributes(10), m_pParent(nullptr), m_posNextChild(nullptr) {}

CSiteNode::~CSiteNode() {
  while (!m_listChildren.IsEmpty()) delete static_cast<CSiteNode*>(m_listChildren.RemoveHead());
}

CString CSiteNode::GetAttribute(LPCWSTR key) const {
  CString value;
  m_mapAttributes.Lookup(key, value);
  return value;
}

CSiteStructure::CSiteStructure() : m_pCurrent(&m_root) {}

CSiteStructure::~CSiteStructure() { Clear(); }

void CSiteStructure::Clear() {
  while (!m_root.m_listChildren.IsEmpty()) delete static_cast<CSiteNode*>(m_root.m_listChildren.RemoveHead());
  m_root.m_strTag.Empty();
  m_root.m_strAttributeText.Empty();
  m_root.m_strText.Empty();
  m_root.m_pParent = nullptr;
  m_root.m_posNextChild = nullptr;
  // It may have pointed to a node just deleted; the root lives as long as the structure.
  m_pCurrent = &m_root;
}

int CSiteStructure::Parse(LPCWSTR text) {
  // The parser itself is not built yet: the tree stays empty.
  Clear();
  m_strSource = text;
  return 1;
}

CSiteNode* CSiteStructure::GetFirstChild(CSiteNode* node) {
  node->m_posNextChild = node->m_listChildren.GetHeadPosition();
  return GetNextChild(node);
}

CSiteNode* CSiteStructure::GetNextChild(CSiteNode* node) {
  if (!node->m_posNextChild) return nullptr;
  return static_cast<CSiteNode*>(node->m_listChildren.GetNext(node->m_posNextChild));
}

CSiteNode* CSiteStructure::FindByName(LPCWSTR, CSiteNode*) { return nullptr; }
