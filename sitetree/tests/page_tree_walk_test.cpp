// The walk that fills the page picker's tree: which nodes it gives, in which order and under
// which parent, and that a site nested a million folders deep is walked without running out of
// call stack (a walk with a call per level would need hundreds of megabytes of it).
#include "sitetree/page_tree_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out.push_back(static_cast<char>(s[i]));
  return out;
}

// Each visit as "parent>name" (folder names with a trailing "/"), the parent being the name
// of the item the node goes under ("" for the top).
std::vector<std::string> Visits(CSiteStructure& site) {
  std::vector<std::string> out;
  std::vector<std::string> names;  // tokens are indexes into names, plus one
  ForEachFolderAndPage(site, &site.m_root, nullptr, [&](CSiteNode* node, bool folder, void* parent) -> void* {
    size_t index = reinterpret_cast<size_t>(parent);
    std::string name = Narrow(node->GetAttribute(_T("name"))) + (folder ? "/" : "");
    out.push_back((index ? names[index - 1] : std::string()) + ">" + name);
    names.push_back(name);
    return reinterpret_cast<void*>(names.size());
  });
  return out;
}

TEST(PageTreeWalk, FoldersAndPagesInDocumentOrderUnderTheirParents) {
  const struct {
    const char* what;
    LPCWSTR text;
    std::vector<std::string> visits;
  } cases[] = {
      {"empty site", _T(""), {}},
      {"nested folders, tags in any case",
       _T("<site><folder name=\"A\"><PAGE name=\"a1\"/><Folder name=\"B\"><page name=\"b1\"/></Folder>")
       _T("<page name=\"a2\"/></folder><page name=\"top\"/></site>"),
       {">A/", "A/>a1", "A/>B/", "B/>b1", "A/>a2", ">top"}},
      {"other elements left out with what they hold",
       _T("<site><page name=\"p\"/><group name=\"g\"><page name=\"hidden\"/></group><folder name=\"f\"/></site>"),
       {">p", ">f/"}},
      {"a page may hold pages", _T("<site><page name=\"p\"><page name=\"q\"/></page></site>"), {">p", "p>q"}},
  };
  for (const auto& c : cases) {
    CSiteStructure site;
    site.Parse(c.text);
    EXPECT_EQ(Visits(site), c.visits) << c.what;
  }
}

TEST(PageTreeWalk, StartsBelowTheGivenNodeWithTheGivenToken) {
  CSiteStructure site;
  site.Parse(_T("<site><folder name=\"A\"><page name=\"a1\"/></folder><page name=\"b\"/></site>"));
  CSiteNode* folder = site.FindByName(_T("A"));
  ASSERT_NE(folder, nullptr);
  int marker = 0;
  std::vector<std::string> seen;
  ForEachFolderAndPage(site, folder, &marker, [&](CSiteNode* node, bool, void* parent) -> void* {
    EXPECT_EQ(parent, &marker);
    seen.push_back(Narrow(node->GetAttribute(_T("name"))));
    return nullptr;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a1"}));
}

TEST(PageTreeWalk, MillionNestedFolders) {
  const int depth = 1000000;
  CString text = _T("<site>");
  text.Preallocate(depth * 26 + 64);
  for (int i = 0; i < depth; ++i) text.AppendFormat(_T("<folder name=\"f%d\">"), i);
  text += _T("<page name=\"deepest\"/>");
  CSiteStructure site;
  site.Parse(text);

  int visits = 0;
  bool chained = true;
  void* deepest = nullptr;
  ForEachFolderAndPage(site, &site.m_root, nullptr, [&](CSiteNode* node, bool folder, void* parent) -> void* {
    // Each node goes under the one visited just before it.
    chained = chained && parent == (visits ? reinterpret_cast<void*>(static_cast<intptr_t>(visits)) : nullptr);
    ++visits;
    if (!folder) deepest = node;
    return reinterpret_cast<void*>(static_cast<intptr_t>(visits));
  });
  EXPECT_EQ(visits, depth + 1);
  EXPECT_TRUE(chained);
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(static_cast<CSiteNode*>(deepest)->GetAttribute(_T("name")), CString(_T("deepest")));
}

}  // namespace
