// CSiteNode, one element of the host's site-structure text, and CSiteNodeList, the type of a
// node's child list.
//
// A node's members are the tree's own types: its strings are runs of the tree's text
// (site_string.h), its attributes a map in the tree's arena (site_attributes.h), and its children
// are linked through themselves, each child holding the link to the next. None of them owns
// memory, so a node's members need no destructor; the node's own destructor deletes its children.
#pragma once

#include <type_traits>

#include "afx/afx.h"
#include "sitetree/site_attributes.h"
#include "sitetree/site_string.h"

class CSiteNode;

// The children of a node in document order, with the class library's list operations that the
// readers of the tree use. A node is in one list at most; the list does not delete its nodes.
class CSiteNodeList {
 public:
  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }
  CSiteNode* GetHead() const { return m_pHead; }
  CSiteNode* GetTail() const { return m_pTail; }

  // A position is the node at it; GetNext moves it to the node's next sibling (null after the last).
  POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pHead); }
  CSiteNode* GetNext(POSITION& rPosition) const;
  CSiteNode* GetAt(POSITION position) const { return reinterpret_cast<CSiteNode*>(position); }

  // Links node, which is in no list, after the last child.
  POSITION AddTail(CSiteNode* node);
  CSiteNode* RemoveHead();
  void RemoveAll();  // forgets the children; it does not delete them

 private:
  CSiteNode* m_pHead = nullptr;
  CSiteNode* m_pTail = nullptr;
  int m_nCount = 0;
};

class CSiteNode : public CObject {
 public:
  CSiteNode() = default;
  // Deletes the children, each with its subtree, taking them off the head of the list one by one.
  ~CSiteNode() override;

  // The value stored under key, or an empty string; a copy on the ordinary heap.
  CString GetAttribute(LPCWSTR key) const;

  // Deletes every node below this one, in the order the destructor gives. Needs no stack depth
  // proportional to the tree's: a text of a million nested tags is a million-deep tree.
  void DeleteChildren();

  CSiteString m_strTag;               // tag name, up to the first space of the tag, as written
  CSiteString m_strAttributeText;     // the rest of the tag, trimmed; empty when the tag has no space
  CSiteNodeList m_listChildren;       // in document order, owned
  CSiteAttributes m_mapAttributes;    // key to value, as read; keys are case-sensitive
  CSiteNode* m_pParent = nullptr;     // enclosing node, null for the root; not owning
  POSITION m_posNextChild = nullptr;  // child cursor of GetFirstChild / GetNextChild
  CSiteString m_strText;              // free text before the last "<" read while this node was the cursor

 private:
  friend class CSiteNodeList;
  CSiteNode* m_pNextSibling = nullptr;  // the link of the list the node is in
};

static_assert(std::is_trivially_destructible<CSiteString>::value &&
                  std::is_trivially_destructible<CSiteNodeList>::value &&
                  std::is_trivially_destructible<CSiteAttributes>::value,
              "a node's members own nothing: what they refer to goes with the tree's text and arena");

inline CSiteNode* CSiteNodeList::GetNext(POSITION& rPosition) const {
  CSiteNode* node = reinterpret_cast<CSiteNode*>(rPosition);
  rPosition = reinterpret_cast<POSITION>(node->m_pNextSibling);
  return node;
}

inline CSiteNode* CSiteNodeList::RemoveHead() {
  CSiteNode* node = m_pHead;
  m_pHead = node->m_pNextSibling;
  if (!m_pHead) m_pTail = nullptr;
  node->m_pNextSibling = nullptr;
  --m_nCount;
  return node;
}
