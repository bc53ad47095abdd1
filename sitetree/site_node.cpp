// A site node: its child list, its destruction without recursion, and its attributes as CStrings.
#include "sitetree/site_node.h"

POSITION CSiteNodeList::AddTail(CSiteNode* node) {
  node->m_pNextSibling = nullptr;
  if (m_pTail) m_pTail->m_pNextSibling = node;
  else m_pHead = node;
  m_pTail = node;
  ++m_nCount;
  return reinterpret_cast<POSITION>(node);
}

void CSiteNodeList::RemoveAll() {
  m_pHead = m_pTail = nullptr;
  m_nCount = 0;
}

CSiteNode::~CSiteNode() { DeleteChildren(); }

void CSiteNode::DeleteChildren() {
  // Depth first without a stack: a child taken off its parent's list keeps the way back in its
  // own m_pParent, and is deleted once its own list is empty, so its destructor walks nothing.
  // The order is that of deleting each head child recursively.
  CSiteNode* node = this;
  for (;;) {
    if (!node->m_listChildren.IsEmpty()) {
      CSiteNode* child = node->m_listChildren.RemoveHead();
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
  CString value;
  m_mapAttributes.Lookup(key, value);
  return value;
}
