// The folders and pages of a site structure in the order the page picker's tree shows them,
// walked without a call per level: the path from the start to the node being visited is kept
// on the heap, so a site nested a million folders deep needs no more call stack than a flat one.
#pragma once

#include <functional>

#include "sitetree/site_structure.h"

// Whether a node stands for a folder or a page of the web site (its tag name, in any case).
bool IsFolderNode(const CSiteNode* node);
bool IsPageNode(const CSiteNode* node);

// Calls add for every folder and page below start, in document order, a node before its
// descendants. add receives the node, whether it is a folder, and the token that add returned
// for the node's parent (startToken for start's own children); it returns the token for the
// node's children. A node of any other kind is passed over with everything below it. Uses the
// nodes' child cursors, so no other walk over the same nodes may run meanwhile.
void ForEachFolderAndPage(CSiteStructure& site, CSiteNode* start, void* startToken,
                          const std::function<void*(CSiteNode* node, bool folder, void* parentToken)>& add);
