// The project's page tree as the host hands it over: CSiteNode (one element) and CSiteStructure
// (the whole tree and its forgiving one-pass parser).
#pragma once

#include "afx/afx.h"


class CSiteNode : public CObject {
 public:
  CSiteNode();
  ~CSiteNode() override;

  // The value stored under key, or an empty string.
  CString GetAttribute(LPCWSTR key) const;

  CString m_strTag;
  CString m_strAttributeText;
  CObList m_listChildren;  // of CSiteNode*, owned
  CMapStringToString m_mapAttributes;
  CSiteNode* m_pParent;
  POSITION m_posNextChild;
  CString m_strText;
};

class CSiteStructure {
 public:
  CSiteStructure();
  virtual ~CSiteStructure();
  CSiteStructure(const CSiteStructure&) = delete;
  CSiteStructure& operator=(const CSiteStructure&) = delete;

  // Rebuilds the tree from text (null is an empty text). Always returns 1.
  int Parse(LPCWSTR text);
  void Clear();
  CSiteNode* GetFirstChild(CSiteNode* node);
  CSiteNode* GetNextChild(CSiteNode* node);
  // The first node below start (below the root when null), in document order, whose "name"
  // attribute equals name without regard to case; null when none.
  CSiteNode* FindByName(LPCWSTR name, CSiteNode* start = nullptr);

  CString m_strSource;
  CSiteNode m_root;
  CSiteNode* m_pCurrent;
};
