// The folders and pages of a site structure, walked without recursion.
#include "sitetree/page_tree_walk.h"

#include <vector>

bool IsFolderNode(const CSiteNode* node) { return node->m_strTag.CompareNoCase(_T("folder")) == 0; }
bool IsPageNode(const CSiteNode* node) { return node->m_strTag.CompareNoCase(_T("page")) == 0; }

void ForEachFolderAndPage(CSiteStructure& site, CSiteNode* start, void* startToken,
                          const std::function<void*(CSiteNode* node, bool folder, void* parentToken)>& add) {
  // One level per node whose children are being walked: the node (its own child cursor says
  // where that walk stands) and the token its children get.
  struct Level {
    CSiteNode* node;
    void* token;
  };
  std::vector<Level> path;
  path.push_back({start, startToken});
  CSiteNode* child = site.GetFirstChild(start);
  while (!path.empty()) {
    if (!child) {
      path.pop_back();
      if (!path.empty()) child = site.GetNextChild(path.back().node);
      continue;
    }
    const bool folder = IsFolderNode(child);
    if (!folder && !IsPageNode(child)) {
      child = site.GetNextChild(path.back().node);
      continue;
    }
    void* token = add(child, folder, path.back().token);
    path.push_back({child, token});
    child = site.GetFirstChild(child);
  }
}
