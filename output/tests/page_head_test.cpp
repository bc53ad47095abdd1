// Head links, the start-up script, and the host's resource and font lists.
#include <gtest/gtest.h>

#include "extension/tests/testable_extension.h"
#include "output/tests/output_test_support.h"

namespace {
// Checks what the extension gives its host for a page: the head links, the start-up script, and
// the entries it adds to the resource and font lists. Each test sets up a TestableExtension, calls
// it and compares the result with literal lines or items. Fill loads a host list from a case and
// Items turns one back into strings for the comparison.
std::vector<std::string> Items(const CStringArray& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetSize(); ++i) items.push_back(Utf8FromString(list[i]));
  return items;
}
// Appends without clearing, and returns the same list so that a call can stand as an argument.
CStringArray& Fill(CStringArray& list, const std::vector<const WCHAR*>& items) {
  for (const WCHAR* item : items) list.Add(item);
  return list;
}
}  // namespace

// An entry is a file type and a folder, parted by "|". A type without an entry gives a link with
// no folder, and the "png" entry changes neither link. "JS|Scripts" shows that the type matches in
// any case and the folder comes out as "scripts/".
TEST(PageHeadTest, LinksPointIntoTheHostsFolders) {
  struct Case {
    std::vector<const WCHAR*> folders;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{}, {"<link rel=\"stylesheet\" href=\"locomotive-scroll.min.css\">",
            "<script type=\"text/javascript\" src=\"locomotive-scroll.min.js\"></script>"}},
      {{_T("css|css"), _T("js|js"), _T("png|images")},
       {"<link rel=\"stylesheet\" href=\"css/locomotive-scroll.min.css\">",
        "<script type=\"text/javascript\" src=\"js/locomotive-scroll.min.js\"></script>"}},
      {{_T("JS|Scripts")}, {"<link rel=\"stylesheet\" href=\"locomotive-scroll.min.css\">",
                            "<script type=\"text/javascript\" src=\"scripts/locomotive-scroll.min.js\"></script>"}},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    CStringArray list;
    e.SetPublishFolders(Fill(list, c.folders));
    e.SetSharedFolder(_T("shared/"));  // the links never carry it
    EXPECT_EQ(c.lines, Lines(e.GetHeaderHtml()));
  }
}

TEST(PageHeadTest, StartUpScriptIsTheSameThirteenLines) {
  const std::vector<std::string> script = {
      "   var scroll = new LocomotiveScroll(",
      "   {",
      "      el: document.querySelector('[data-scroll-container]'),",
      "      smooth: true,",
      "      tablet:",
      "      {",
      "         smooth: true",
      "      },",
      "      smartphone: ",
      "      {",
      "         smooth: true",
      "      }",
      "   });",
  };
  TestableExtension plain, changed;
  // Orientation and title must leave the script untouched, so the two extensions are compared with
  // each other as well.
  changed.m_nOrientation = 1;
  changed.m_strTitle = _T("T");
  EXPECT_EQ(script, Lines(plain.GetDocumentReadyScript()));
  EXPECT_EQ(plain.GetDocumentReadyScript(), changed.GetDocumentReadyScript());
}

TEST(PageHeadTest, ResourceAndFontAreAddedOnce) {
  struct Case {
    // Loaded into both lists, which is why the second case uses the script's name as its font:
    // each list already holds its item.
    std::vector<const WCHAR*> before;
    const WCHAR* font;
    std::vector<std::string> resources, fonts;
  };
  // The comparison is case-sensitive: "arial" does not count as "Arial", so both end up in the
  // list. An empty font name is still added, as one empty item.
  const Case cases[] = {
      {{}, _T("Arial"), {"jquery-1.12.4.min.js"}, {"Arial"}},
      {{_T("jquery-1.12.4.min.js")}, _T("jquery-1.12.4.min.js"), {"jquery-1.12.4.min.js"}, {"jquery-1.12.4.min.js"}},
      {{_T("JQUERY-1.12.4.MIN.JS"), _T("arial")}, _T("Arial"),
       {"JQUERY-1.12.4.MIN.JS", "arial", "jquery-1.12.4.min.js"}, {"JQUERY-1.12.4.MIN.JS", "arial", "Arial"}},
      {{_T("x")}, _T(""), {"x", "jquery-1.12.4.min.js"}, {"x", ""}},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    e.m_strFontFamily = c.font;
    CStringArray resources, fonts;
    Fill(resources, c.before);
    Fill(fonts, c.before);
    e.IncludeResource(resources);
    // The second call must find the item from the first and add nothing; the same goes for the
    // fonts.
    e.IncludeResource(resources);
    e.IncludeFonts(fonts);
    e.IncludeFonts(fonts);
    EXPECT_EQ(c.resources, Items(resources));
    EXPECT_EQ(c.fonts, Items(fonts));
  }
}
