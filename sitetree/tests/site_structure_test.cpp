// The site-structure parser and tree: the shapes that texts give, searches, child cursors,
// destruction order, and very deep and very long texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "extension/extension_object.h"
#include "sitetree/site_structure.h"

namespace {

std::string U8(const CString& s) { return Utf8FromString(s); }

// A node and its subtree in one line: tag (~ when empty), {sorted key=value pairs}, [children].
std::string Shape(const CSiteNode& node) {
  std::string out = node.m_strTag.IsEmpty() ? "~" : U8(node.m_strTag);
  std::vector<std::string> pairs;
  CString key, value;
  for (POSITION pos = node.m_mapAttributes.GetStartPosition(); pos;) {
    node.m_mapAttributes.GetNextAssoc(pos, key, value);
    pairs.push_back(U8(key) + "=" + U8(value));
  }
  std::sort(pairs.begin(), pairs.end());
  for (size_t i = 0; i < pairs.size(); ++i) out += (i ? "," : "{") + pairs[i] + (i + 1 == pairs.size() ? "}" : "");
  std::string children;
  for (POSITION pos = node.m_listChildren.GetHeadPosition(); pos;) {
    const CSiteNode* child = static_cast<const CSiteNode*>(node.m_listChildren.GetNext(pos));
    children += (children.empty() ? "[" : ",") + Shape(*child);
  }
  return out + (children.empty() ? "" : children + "]");
}

CString Text(const char* utf8) { return StringFromUtf8(utf8); }

const char kProducts[] =
    "<site>\r\n"
    "  <folder name=\"Products\">\r\n"
    "    <page name=\"index\" url=\"./products/index.html\" />\r\n"
    "  </folder>\r\n"
    "  <page name=\"Home\" url=\"./index.html\"/>\r\n"
    "</site>\r\n";
const char kProductsShape[] = "site[folder{name=Products}[page{name=index,url=./products/index.html}],page{name=Home,url=./index.html}]";

struct ShapeCase {
  const char* what;
  const char* text;
  const char* shape;
};

const ShapeCase kShapes[] = {
    {"empty text", "", "~"},
    {"free text only", "just words", "~"},
    {"folder and pages", kProducts, kProductsShape},
    {"tag names with capitals are kept as written",
     "<Site><Folder name=\"Products\"><PAGE name=\"index\" url=\"./products/index.html\"/></Folder>"
     "<PAGE name=\"Home\" url=\"./index.html\"/></Site>",
     "Site[Folder{name=Products}[PAGE{name=index,url=./products/index.html}],PAGE{name=Home,url=./index.html}]"},
    {"leading processing instruction and comment", "<?xml version=\"1.0\"?>\r\n<!-- pages -->\r\n<site><page name=\"a\"/></site>",
     "site[page{name=a}]"},
    {"the first element is the root", "<page name=\"a\" url=\"./a.html\"/><page name=\"b\" url=\"./b.html\"/>",
     "page{name=a,url=./a.html}[page{name=b,url=./b.html}]"},
    {"surplus closing tags stop at the root", "<site></folder></site></x><page name=\"a\"/>", "site[page{name=a}]"},
    {"a closing tag's name is not compared", "<site><folder name=\"f\"><page name=\"p\"></folder><page name=\"q\"/></site>",
     "site[folder{name=f}[page{name=p},page{name=q}]]"},
    {"missing closing tags nest later elements", "<site><folder name=\"f\"><page name=\"p\"><page name=\"q\"/>",
     "site[folder{name=f}[page{name=p}[page{name=q}]]]"},
    {"spaces around = and inside a value", "<site><page name = \"My page\" url=\"./my.html\"/></site>",
     "site[page{name=My page,url=./my.html}]"},
    {"a line break after the tag name runs on to the first space",
     "<site><page\r\nname=\"a\" url=\"./a.html\"/></site>", "site[page\r\nname=\"a\"{url=./a.html}]"},
    {"a tab after the tag name", "<site><page\tname=\"a\"/></site>", "site[page\tname=\"a\"]"},
    {"a value without its closing quote takes the rest", "<site><page id=\"7\" name=\"a url=\"./a.html\"/></site>",
     "site[page{id=7,name=a url=}]"},
    {"a value left open at the end takes the rest of the tag", "<site><page id=\"7\" name=\"a url=./a.html/></site>",
     "site[page{id=7,name=a url=./a.html}]"},
    {"no quote after = stores an empty value", "<site><page id=\"7\" name=a/></site>", "site[page{id=7,name=}]"},
    {"an unquoted value gives the next value to its key", "<site><page id=3 name=\"a\"/></site>", "site[page{id=a}]"},
    {"the same key twice keeps the later value", "<site><page name=\"a\" name=\"b\"/></site>", "site[page{name=b}]"},
    {"keys are case-sensitive", "<site><page name=\"a\" NAME=\"b\"/></site>", "site[page{NAME=b,name=a}]"},
    {"a > in free text opens an unnamed element", "<site>a>b<page name=\"p\"/></site><page name=\"q\"/>",
     "site[~[page{name=p}],page{name=q}]"},
    {"a tag left open at the end is dropped", "<site><page name=\"a\"/><page name=\"b\"", "site[page{name=a}]"},
    {"a < inside a tag starts nothing new", "<site><page name=\"a\" <b>", "site[page{name=a}]"},
    {"a ! or ? after any < ignores the whole tag", "<site><page <!name=\"a\"><page name=\"b\"/>", "site[page{name=b}]"},
    {"an unnamed first tag leaves the root to the next", "<>< ><site a=\"1\"><page/>", "site{a=1}[page]"},
    {"a self-closing tag keeps a slash inside it", "<site><a/b/></site>", "site[a/b]"},
    {"non-ASCII names and values", "<site><page name=\"Über uns\" url=\"./über.html\"/></site>",
     "site[page{name=Über uns,url=./über.html}]"},
    {"slashes alone: </> and <//> close themselves, <> opens", "<r></><//><><x/>", "r[~,~,~[x]]"},
    {"a second < inside a tag drops out of its name", "<r><a <b x=\"1\">c</a></r>", "r[a{b x=1}]"},
    {"<!> and <?> are ignored, </!> closes", "<r><a><!><?></!><b/>", "r[a,b]"},
};

class SiteShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SiteShapeTest, TextGivesTree) {
  CSiteStructure site;
  EXPECT_EQ(1, site.Parse(Text(GetParam().text))) << GetParam().what;
  EXPECT_EQ(GetParam().shape, Shape(site.m_root)) << GetParam().what;
  EXPECT_EQ(Text(GetParam().text), site.m_strSource);
}

INSTANTIATE_TEST_SUITE_P(Texts, SiteShapeTest, ::testing::ValuesIn(kShapes));

TEST(SiteStructureTest, AttributeTextAndFreeTextAreKeptTrimmed) {
  CSiteStructure site;
  site.Parse(Text("<site  lang=\"en\"  >\r\n <page  name=\" a \"  url=\"./a.html\" / >  Hello  world\t</page>tail </site>after"));
  CSiteNode* page = site.GetFirstChild(&site.m_root);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(Text("lang=\"en\""), site.m_root.m_strAttributeText);
  // The "/" is not the last character before ">", so the tag opens an element.
  EXPECT_EQ(Text("name=\" a \"  url=\"./a.html\" /"), page->m_strAttributeText);
  EXPECT_EQ(Text(" a "), page->GetAttribute(_T("name")));
  EXPECT_EQ(Text("Hello  world"), page->m_strText);
  EXPECT_EQ(Text("tail"), site.m_root.m_strText);  // what stood before the root's closing tag
  EXPECT_EQ(CString(), page->GetAttribute(_T("missing")));
}

TEST(SiteStructureTest, FreeTextRunsOnAroundAStrayGreaterThanSign) {
  // The ">" in "a>b" ends an empty tag, which becomes the cursor; the free text goes on, without
  // the ">", and is the new node's. A second "<" inside a tag empties the current node's text.
  CSiteStructure site;
  site.Parse(Text("<r> a>b </r>"));
  CSiteNode* unnamed = site.GetFirstChild(&site.m_root);
  ASSERT_NE(nullptr, unnamed);
  EXPECT_EQ(CString(), unnamed->m_strTag);
  EXPECT_EQ(Text("ab"), unnamed->m_strText);
  EXPECT_EQ(CString(), site.m_root.m_strText);
  CSiteStructure nested;
  nested.Parse(Text("<r>before<a <b>inside</a>"));
  CSiteNode* a = nested.GetFirstChild(&nested.m_root);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(Text("a"), a->m_strTag);
  EXPECT_EQ(Text("b"), a->m_strAttributeText);
  EXPECT_EQ(Text("inside"), a->m_strText);
  EXPECT_EQ(CString(), nested.m_root.m_strText);  // "before", then emptied by the second "<"
}

TEST(SiteStructureTest, LongValuesAndTextsPassTheBuffersWhole) {
  // Longer than the buffers' first room, so they grow while one tag and one text are collected.
  const CString value(static_cast<WCHAR>('v'), 20000);
  const CString words(static_cast<WCHAR>('w'), 9000);
  CSiteStructure site;
  site.Parse(_T("<site><page name=\"") + value + _T("\">") + words + _T("</page></site>"));
  CSiteNode* page = site.GetFirstChild(&site.m_root);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(value, page->GetAttribute(_T("name")));
  EXPECT_EQ(words, page->m_strText);
}

// The Products text: the root, the folder, the page inside it, and the second page.
class SiteSearchTest : public ::testing::Test {
 public:
  void SetUp() override {
    site.Parse(Text(kProducts));
    folder = site.GetFirstChild(&site.m_root);
    home = site.GetNextChild(&site.m_root);
    ASSERT_NE(nullptr, folder);
    ASSERT_NE(nullptr, home);
    index = site.GetFirstChild(folder);
    ASSERT_NE(nullptr, index);
  }
  CSiteStructure site;
  CSiteNode* folder = nullptr;
  CSiteNode* home = nullptr;
  CSiteNode* index = nullptr;
};

TEST_F(SiteSearchTest, FindByNameIgnoresCaseAndLooksBelowStart) {
  const struct {
    const char* name;
    bool fromFolder;
    CSiteNode* SiteSearchTest::*expected;
  } cases[] = {
      {"HOME", false, &SiteSearchTest::home},
      {"index", false, &SiteSearchTest::index},
      {"products", false, &SiteSearchTest::folder},  // folders are found as well as pages
      {"index", true, &SiteSearchTest::index},
      {"Home", true, nullptr},                       // not below the folder
      {"Products", true, nullptr},                   // start itself is not a candidate
      {"missing", false, nullptr},
      {"site", false, nullptr},                      // tag names are not looked at
  };
  for (const auto& c : cases) {
    CSiteNode* expected = c.expected ? this->*c.expected : nullptr;
    EXPECT_EQ(expected, site.FindByName(Text(c.name), c.fromFolder ? folder : nullptr)) << c.name;
  }
}

TEST_F(SiteSearchTest, FindByNameLeavesTheCursorsWhereTheWalkStopped) {
  ASSERT_EQ(index, site.FindByName(_T("index")));
  // The walk of the root stands after the folder, the walk of the folder after its only page.
  EXPECT_EQ(home, site.GetNextChild(&site.m_root));
  EXPECT_EQ(nullptr, site.GetNextChild(folder));
}

TEST(SiteStructureTest, FindByNameTakesTheFirstMatchInDocumentOrder) {
  CSiteStructure site;
  site.Parse(_T("<s><f name=\"a\"><p name=\"dup\" id=\"1\"/><p name=\"A\" id=\"2\"/></f><p name=\"dup\" id=\"3\"/></s>"));
  EXPECT_EQ(CString(), site.FindByName(_T("a"))->GetAttribute(_T("id")));  // the folder, before its pages
  EXPECT_EQ(CString(_T("1")), site.FindByName(_T("DUP"))->GetAttribute(_T("id")));
  CSiteNode* folder = site.FindByName(_T("a"));
  EXPECT_EQ(CString(_T("2")), site.FindByName(_T("a"), folder)->GetAttribute(_T("id")));
  site.Parse(Text("<s><p name=\"\xC3\x9C" "ber\"/></s>"));
  EXPECT_NE(nullptr, site.FindByName(Text("\xC3\xBC" "BER")));
}

TEST(SiteStructureTest, ChildCursorsOfParentAndChildAreIndependent) {
  CSiteStructure site;
  site.Parse(_T("<s><f name=\"1\"><p name=\"1a\"/><p name=\"1b\"/></f><f name=\"2\"><p name=\"2a\"/></f></s>"));
  std::string walk;
  for (CSiteNode* f = site.GetFirstChild(&site.m_root); f; f = site.GetNextChild(&site.m_root)) {
    walk += U8(f->GetAttribute(_T("name"))) + "(";
    for (CSiteNode* p = site.GetFirstChild(f); p; p = site.GetNextChild(f)) walk += U8(p->GetAttribute(_T("name"))) + " ";
    walk += ")";
  }
  EXPECT_EQ("1(1a 1b )2(2a )", walk);
  EXPECT_EQ(nullptr, site.m_root.m_posNextChild);
  EXPECT_EQ(nullptr, site.GetNextChild(&site.m_root));  // stays past the end
}

TEST(SiteStructureTest, ParseReplacesTheWholeTreeAndNullIsEmpty) {
  CZentaraExtension object;
  EXPECT_EQ("~", Shape(object.m_siteStructure.m_root));  // never given a text
  object.SetSiteStructure(Text(kProducts));
  EXPECT_EQ(kProductsShape, Shape(object.m_siteStructure.m_root));
  object.SetSiteStructure(_T("<other><page name=\"x\"/></other>"));
  EXPECT_EQ("other[page{name=x}]", Shape(object.m_siteStructure.m_root));
  object.SetSiteStructure(nullptr);
  EXPECT_EQ("~", Shape(object.m_siteStructure.m_root));
  EXPECT_TRUE(object.m_siteStructure.m_strSource.IsEmpty());
  EXPECT_TRUE(object.m_siteStructure.m_root.m_strAttributeText.IsEmpty());
  EXPECT_EQ(nullptr, object.m_siteStructure.FindByName(_T("x")));
  EXPECT_EQ(&object.m_siteStructure.m_root, object.m_siteStructure.m_pCurrent);
}

// The root's attributes are those of the last text: a root of fewer attributes keeps none of the
// text before.
TEST(SiteStructureTest, TheRootKeepsNoAttributeOfTheTextBefore) {
  CSiteStructure site;
  site.Parse(_T("<site lang=\"en\" name=\"old\"><page name=\"a\"/></site>"));
  site.Parse(_T("<site name=\"new\"><page name=\"b\"/></site>"));
  EXPECT_EQ("site{name=new}[page{name=b}]", Shape(site.m_root));
}

// The nodes below the root keep their strings in the tree's arena; what the tree hands out is a
// copy on the ordinary heap, which outlives the next Parse (the slide editor keeps the values).
TEST(SiteStructureTest, WhatTheTreeHandsOutIsNotInItsArena) {
  std::pmr::memory_resource* heap = std::pmr::get_default_resource();
  CSiteStructure site;
  site.Parse(_T("<site><folder name=\"A folder with a long name\"><page name=\"page-with-a-long-name\" ")
             _T("url=\"./a-folder-with-a-long-name/page-with-a-long-name.html\"/></folder></site>"));
  CSiteNode* page = site.FindByName(_T("page-with-a-long-name"));
  ASSERT_NE(nullptr, page);
  const CString* stored = page->m_mapAttributes.PLookup(_T("url"));
  ASSERT_NE(nullptr, stored);
  EXPECT_NE(heap, stored->Str().get_allocator().resource());
  EXPECT_NE(heap, page->m_strAttributeText.Str().get_allocator().resource());

  CString url = page->GetAttribute(_T("url"));
  CString copied = page->m_strAttributeText;
  CString key, value;
  POSITION pos = page->m_mapAttributes.GetStartPosition();
  page->m_mapAttributes.GetNextAssoc(pos, key, value);
  for (const CString* s : {&url, &copied, &key, &value}) EXPECT_EQ(heap, s->Str().get_allocator().resource());

  site.Parse(_T("<other><page name=\"x\" url=\"./ttttttttttttttttttttttttttttttttttttttttttttttttt.html\"/></other>"));
  EXPECT_EQ("./a-folder-with-a-long-name/page-with-a-long-name.html", U8(url));
  EXPECT_EQ("name=\"page-with-a-long-name\" url=\"./a-folder-with-a-long-name/page-with-a-long-name.html\"", U8(copied));
}

// A node that notes when its memory goes back, which is after its own and its base's
// destructors have run: the order in which whole nodes are gone.
struct NotingNode : CSiteNode {
  explicit NotingNode(const char* name) { Names().emplace_back(this, name); }
  static void* operator new(size_t size) { return std::malloc(size); }
  static void operator delete(void* p, size_t) {
    for (const auto& entry : Names())
      if (entry.first == p) Log() += entry.second + " ";
    std::free(p);
  }
  static std::vector<std::pair<void*, std::string>>& Names() { static std::vector<std::pair<void*, std::string>> names; return names; }
  static std::string& Log() { static std::string log; return log; }
};

TEST(SiteStructureTest, DestructionTakesEachHeadChildWithItsSubtreeFirst) {
  NotingNode* a = new NotingNode("a");
  NotingNode* b = new NotingNode("b");
  NotingNode* c = new NotingNode("c");
  NotingNode* d = new NotingNode("d");
  NotingNode* e = new NotingNode("e");
  NotingNode* f = new NotingNode("f");
  NotingNode* g = new NotingNode("g");
  // a[b[d[g],e],c[f]]; the parent links are left null: destruction does not rely on them.
  a->m_listChildren.AddTail(b);
  a->m_listChildren.AddTail(c);
  b->m_listChildren.AddTail(d);
  b->m_listChildren.AddTail(e);
  d->m_listChildren.AddTail(g);
  c->m_listChildren.AddTail(f);
  delete a;
  EXPECT_EQ("g d e b f c a ", NotingNode::Log());
}

TEST(SiteStructureTest, AMillionNestedTagsBuildSearchWalkAndGo) {
  const int depth = 1000000;
  CString text = _T("<site>");
  text.Preallocate(depth * 8 + 64);
  for (int i = 0; i < depth; ++i) text += _T("<f>");
  text += _T("<page name=\"deep\"/>");
  for (int i = 0; i < depth; ++i) text += _T("</f>");
  text += _T("<page name=\"top\"/>");
  {
    CSiteStructure site;
    site.Parse(text);
    CSiteNode* deep = site.FindByName(_T("DEEP"));
    ASSERT_NE(nullptr, deep);
    int levels = 0;
    for (CSiteNode* n = deep; n->m_pParent; n = n->m_pParent) ++levels;
    EXPECT_EQ(depth + 1, levels);
    // Down the first children to the bottom, and the root's second child.
    levels = 0;
    for (CSiteNode* n = site.GetFirstChild(&site.m_root); n; n = site.GetFirstChild(n)) ++levels;
    EXPECT_EQ(depth + 1, levels);
    CSiteNode* top = site.FindByName(_T("top"));
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(&site.m_root, top->m_pParent);
    EXPECT_EQ(nullptr, site.FindByName(_T("nowhere")));
    site.Parse(text);  // replacing the tree deletes the old one
    EXPECT_EQ(2, site.m_root.m_listChildren.GetCount());
  }  // and so does the end of the structure
  // A text that is only opening tags never closes anything.
  CZentaraExtension object;
  object.SetSiteStructure(CString(text.Left(6 + 3 * depth)));
  EXPECT_EQ(nullptr, object.m_siteStructure.FindByName(_T("deep")));
  int levels = 0;
  for (CSiteNode* n = object.m_siteStructure.m_pCurrent; n->m_pParent; n = n->m_pParent) ++levels;
  EXPECT_EQ(depth, levels);
}

}  // namespace
