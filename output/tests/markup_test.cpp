// The wall's markup and the publish-folder rule, exact to the character.
#include <gtest/gtest.h>

#include <functional>

#include "extension/tests/testable_extension.h"
#include "output/layout.h"
#include "output/style_values.h"
#include "output/tests/output_test_support.h"

namespace {

// Checks GetHtml's markup line by line, and the folder lookup that image addresses depend on. A
// test fills a fresh object with slides and folders, asks for the markup and compares it whole or
// through TilesPerLine, ImageAddresses and AttributeOfLines. Two of these helpers rely on the
// markup starting each row, column and tile on a line of its own. Fresh objects matter because
// both calls can change what is stored: an empty speed list is replaced for good, and a folder
// lookup can rewrite the stored entries in lower case.
void SetFolders(CZentaraExtension& e, std::initializer_list<const WCHAR*> entries) {
  CStringArray list;
  for (const WCHAR* entry : entries) list.Add(entry);
  e.SetPublishFolders(list);
}

// Replaces the slides already there. A slide is "image|link|target", and the last two fields may
// be missing.
void SetSlides(CZentaraExtension& e, std::initializer_list<const WCHAR*> slides) {
  e.m_arrSlides.RemoveAll();
  for (const WCHAR* slide : slides) e.m_arrSlides.Add(slide);
}

// The text between every "url(" and the ")" after it, in order.
std::vector<std::string> ImageAddresses(const CString& html) {
  // The address runs from behind the four characters of "url(" to the next ")". A bracket in a
  // file name does not cut it short, because it is written as %29.
  std::string s = Utf8FromString(html);
  std::vector<std::string> out;
  for (size_t at = s.find("url("); at != std::string::npos; at = s.find("url(", at + 1))
    out.push_back(s.substr(at + 4, s.find(')', at) - at - 4));
  return out;
}

// Per line of the wall, the addresses of its tiles.
std::vector<std::vector<std::string>> TilesPerLine(const CString& html) {
  std::vector<std::vector<std::string>> lines;
  for (const std::string& line : Lines(html)) {
    // Searching backwards from position 0 can match at the start of the line alone. A row or
    // column opens a new group, and the tiles after it join that group; a tile before the first
    // group is ignored.
    if (line.rfind("<div class=\"tile-column\"", 0) == 0 || line.rfind("<div class=\"tile-row\"", 0) == 0)
      lines.emplace_back();
    else if (!lines.empty() && line.rfind("<div class=\"tile-image\"", 0) == 0)
      lines.back().push_back(ImageAddresses(StringFromUtf8(line))[0]);
  }
  return lines;
}

// The value of attribute name in every line that starts with prefix.
std::vector<std::string> AttributeOfLines(const CString& html, const std::string& prefix, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(html)) {
    if (line.rfind(prefix, 0) != 0) continue;
    size_t at = line.find(name + "=\"");
    // Lines without the attribute are passed over, so a missing one shows as a shorter list.
    if (at == std::string::npos) continue;
    at += name.size() + 2;
    // The value ends at the next quote. Quotes inside a value are written as entities, so they do
    // not end it early.
    out.push_back(line.substr(at, line.find('"', at) - at));
  }
  return out;
}

}  // namespace

// The wrapper appears from two slides on; with fewer, the outer element holds the texts alone, or
// nothing. A title is written as it stands, markup included.
TEST(MarkupTest, ExactTexts) {
  struct Case {
    const char* name;
    std::function<void(TestableExtension&)> setup;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no slide, no text", [](TestableExtension&) {}, {"<div class=\"tiles\" id=\"$ID$\">", "</div>"}},
      {"a single slide is not enough for a wall",
       [](TestableExtension& e) { SetSlides(e, {_T("a.png")}); },
       {"<div class=\"tiles\" id=\"$ID$\">", "</div>"}},
      {"a single slide with a title: only the text overlay",
       [](TestableExtension& e) {
         SetSlides(e, {_T("a.png")});
         e.m_strTitle = _T("Hello <b>world</b>");
       },
       {"<div class=\"tiles\" id=\"$ID$\">", "<div class=\"tiles-content\">",
        "<div class=\"tiles-title\" data-scroll data-scroll-direction=\"horizontal\" data-scroll-speed=\"3\">Hello "
        "<b>world</b></div>",
        "</div>", "</div>"}},
      {"a subtitle alone",
       [](TestableExtension& e) {
         e.m_strSubtitle = _T("Grüße");
         e.m_nSubtitleSpeed = -7;
       },
       {"<div class=\"tiles\" id=\"$ID$\">", "<div class=\"tiles-content\">",
        "<div class=\"tiles-description\" data-scroll data-scroll-direction=\"horizontal\" data-scroll-speed=\"-7\">"
        "Grüße</div>",
        "</div>", "</div>"}},
      {"horizontal 2 x 2 wall with a shared folder, sub-folders, a link and both texts",
       [](TestableExtension& e) {
         // Orientation 1 at angle 0 is mode 1, so the lines are rows. Two slides on four tiles
         // come out as a, b in both rows.
         e.m_nOrientation = 1;
         e.m_nAngle = 0;
         e.m_nRows = 2;
         e.m_nColumns = 2;
         // Blanks and quotes around an entry are dropped: the first row gets 5, the second -2.
         e.m_strParallaxSpeeds = _T("5, '-2'");
         e.m_strTitle = _T("T");
         e.m_strSubtitle = _T("S");
         e.SetSharedFolder(_T("../shared/"));
         // The lookup ignores case and yields "images" for a.png; jpg has no folder, so b.jpg lies
         // directly in the shared one.
         SetFolders(e, {_T("PNG|Images")});
         SetSlides(e, {_T("Z:\\pics\\a.png"), _T("b.jpg|http://x.org|_blank")});
       },
       {"<div class=\"tiles\" id=\"$ID$\">",
        "<div class=\"tiles-wrapper\">",
        "<div class=\"tile-row\" data-scroll data-scroll-speed=\"5\" data-scroll-target=\"#$ID$\" "
        "data-scroll-direction=\"horizontal\">",
        "<div class=\"tile-image\" style=\"background-image:url(../shared/images/a.png)\"></div>",
        "<div class=\"tile-image\" style=\"background-image:url(../shared/b.jpg)\">",
        "<a href=\"http://x.org\" target=\"_blank\" aria-label=\"http://x.org\"></a>",
        "</div>",
        "</div>",
        "<div class=\"tile-row\" data-scroll data-scroll-speed=\"-2\" data-scroll-target=\"#$ID$\" "
        "data-scroll-direction=\"horizontal\">",
        "<div class=\"tile-image\" style=\"background-image:url(../shared/images/a.png)\"></div>",
        "<div class=\"tile-image\" style=\"background-image:url(../shared/b.jpg)\">",
        "<a href=\"http://x.org\" target=\"_blank\" aria-label=\"http://x.org\"></a>",
        "</div>",
        "</div>",
        "</div>",
        "<div class=\"tiles-content\">",
        "<div class=\"tiles-title\" data-scroll data-scroll-direction=\"horizontal\" data-scroll-speed=\"3\">T</div>",
        "<div class=\"tiles-description\" data-scroll data-scroll-direction=\"horizontal\" data-scroll-speed=\"-1\">S</div>",
        "</div>",
        "</div>"}},
      {"rows of 0 tiles: column lines without tiles",
       [](TestableExtension& e) {
         // GetHtml takes the counts as they are, where GetCSS raises them to 1: no rows leave two
         // columns without tiles.
         e.m_nRows = 0;
         e.m_nColumns = 2;
         SetSlides(e, {_T("a.png"), _T("b.png")});
       },
       {"<div class=\"tiles\" id=\"$ID$\">", "<div class=\"tiles-wrapper\">",
        "<div class=\"tile-column\" data-scroll data-scroll-speed=\"1\" data-scroll-target=\"#$ID$\" "
        "data-scroll-direction=\"vertical\">",
        "</div>",
        "<div class=\"tile-column\" data-scroll data-scroll-speed=\"-1\" data-scroll-target=\"#$ID$\" "
        "data-scroll-direction=\"vertical\">",
        "</div>", "</div>", "</div>"}},
      {"columns below 1: the wrapper without lines",
       [](TestableExtension& e) {
         // A negative count gives no lines, yet the wrapper is still written because there are two
         // slides.
         e.m_nColumns = -3;
         SetSlides(e, {_T("a.png"), _T("b.png")});
       },
       {"<div class=\"tiles\" id=\"$ID$\">", "<div class=\"tiles-wrapper\">", "</div>", "</div>"}},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    c.setup(e);
    // The page name given here turns up in none of the expected texts of this table.
    EXPECT_EQ(c.lines, Lines(e.GetHtml(_T("page.html")))) << c.name;
  }
}

// Slides are dealt out by one running count over the whole wall, not afresh for each line. With 3
// slides and 4 rows the first column ends on 1.png, so the second starts with 2.png. With 2 slides
// the 4 rows come out even and the columns are alike.
TEST(MarkupTest, SlidesFollowEachOtherThroughTheWholeWall) {
  struct Case {
    int slides;
    std::vector<std::vector<std::string>> lines;
  };
  const std::vector<std::string> twoSlides = {"1.png", "2.png", "1.png", "2.png"};
  const Case cases[] = {
      {2, {twoSlides, twoSlides, twoSlides, twoSlides, twoSlides, twoSlides}},
      {3,
       {{"1.png", "2.png", "3.png", "1.png"},
        {"2.png", "3.png", "1.png", "2.png"},
        {"3.png", "1.png", "2.png", "3.png"},
        {"1.png", "2.png", "3.png", "1.png"},
        {"2.png", "3.png", "1.png", "2.png"},
        {"3.png", "1.png", "2.png", "3.png"}}},
  };
  for (const Case& c : cases) {
    TestableExtension e;  // orientation 0, 6 columns of 4 rows
    for (int s = 1; s <= c.slides; ++s) e.m_arrSlides.Add(FormatInt(s) + _T(".png"));
    EXPECT_EQ(c.lines, TilesPerLine(e.GetHtml(nullptr))) << c.slides << " slides";
  }
}

// Modes 0 and 2 write columns, the other modes here rows. The scroll direction does not follow
// from the kind of line alone: the rows of modes 1 and 3 scroll horizontally, those of mode 7
// vertically. An angle of -360 counts as turned and gives mode 2.
TEST(MarkupTest, LinesFollowTheLayoutMode) {
  struct Case {
    int orientation, angle;
    int mode;
    const char* linePrefix;
    const char* direction;
    size_t lines;
  };
  // 4 rows and 6 columns: columns are 6 lines, rows are 4.
  const Case cases[] = {
      {0, 0, 0, "<div class=\"tile-column\"", "vertical", 6},  {0, 25, 2, "<div class=\"tile-column\"", "vertical", 6},
      {0, -360, 2, "<div class=\"tile-column\"", "vertical", 6}, {1, 0, 1, "<div class=\"tile-row\"", "horizontal", 4},
      {1, 90, 3, "<div class=\"tile-row\"", "horizontal", 4},   {2, 25, 2, "<div class=\"tile-column\"", "vertical", 6},
      {7, 0, 7, "<div class=\"tile-row\"", "vertical", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mode, LayoutMode(c.orientation, c.angle)) << c.orientation << "/" << c.angle;
    TestableExtension e;
    e.m_nOrientation = c.orientation;
    e.m_nAngle = c.angle;
    SetSlides(e, {_T("a.png"), _T("b.png")});
    std::vector<std::string> directions = AttributeOfLines(e.GetHtml(nullptr), c.linePrefix, "data-scroll-direction");
    // The expected list repeats one direction per line, so it checks the number of lines as well;
    // with the other kind of line the result would be empty.
    EXPECT_EQ(std::vector<std::string>(c.lines, c.direction), directions) << c.orientation << "/" << c.angle;
  }
}

// Lines take the entries in turn: with three entries the fourth column starts again at the first,
// and entries beyond the sixth go unused. An empty entry keeps its turn, so "1,,2" gives 1,
// nothing, 2. Blanks are stripped before quotes and not again afterwards, which is why the quoted
// 5 keeps its blanks.
TEST(MarkupTest, SpeedsAreUsedInTurn) {
  struct Case {
    const WCHAR* speeds;
    std::vector<std::string> lineSpeeds;  // for the six column lines of the default wall
  };
  const Case cases[] = {
      {_T("1,-1,1,-1"), {"1", "-1", "1", "-1", "1", "-1"}},
      {_T("3"), {"3", "3", "3", "3", "3", "3"}},
      {_T("1,2,3,4,5,6,7,8"), {"1", "2", "3", "4", "5", "6"}},
      {_T(" 2 , 'x' ,'-4'"), {"2", "x", "-4", "2", "x", "-4"}},
      {_T("1,,2"), {"1", "", "2", "1", "", "2"}},
      {_T("'' 5 ''"), {" 5 ", " 5 ", " 5 ", " 5 ", " 5 ", " 5 "}},
      {_T(","), {"", "", "", "", "", ""}},
      // A quote cannot end the speed's attribute.
      {_T("2\" onclick=\"x,1"), {"2&quot; onclick=&quot;x", "1", "2&quot; onclick=&quot;x", "1", "2&quot; onclick=&quot;x", "1"}},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    e.m_strParallaxSpeeds = c.speeds;
    SetSlides(e, {_T("a.png"), _T("b.png")});
    const CString html = e.GetHtml(nullptr);
    EXPECT_EQ(c.lineSpeeds, AttributeOfLines(html, "<div class=\"tile-column\"", "data-scroll-speed"))
        << Utf8FromString(c.speeds);
    // Splitting the list must leave the setting as typed.
    EXPECT_EQ(CString(c.speeds), e.m_strParallaxSpeeds);
  }
}

// Writing the markup stores the default list in the object, so a setting that was empty before the
// call is not empty after it. The six columns run through the default like a typed list.
TEST(MarkupTest, AnEmptySpeedListTakesTheDefaultForGood) {
  TestableExtension e;
  e.m_strParallaxSpeeds = _T("");
  SetSlides(e, {_T("a.png"), _T("b.png")});
  const CString html = e.GetHtml(nullptr);
  EXPECT_EQ(CString(_T("1,-1,1,-1")), e.m_strParallaxSpeeds);
  EXPECT_EQ((std::vector<std::string>{"1", "-1", "1", "-1", "1", "-1"}),
            AttributeOfLines(html, "<div class=\"tile-column\"", "data-scroll-speed"));
}

TEST(MarkupTest, ImageAddressesAndLinks) {
  struct Case {
    const WCHAR* slide;
    const char* address;
    const char* link;  // the anchor line, or "" for a tile without one
  };
  // Shared folder "shared/"; the host puts png into "images" and pdf into "docs".
  const Case cases[] = {
      {_T("C:\\My Pictures\\Photo.PNG"), "shared/images/Photo.PNG", ""},
      {_T("photo.gif"), "shared/photo.gif", ""},
      {_T("HTTPS://example.com/a.png"), "HTTPS://example.com/a.png", ""},
      {_T("see http:x.png"), "see%20http:x.png", ""},
      // Characters that would end an unquoted url() or break its address are percent-encoded.
      {_T("C:\\Pics\\my photo (1).png"), "shared/images/my%20photo%20%281%29.png", ""},
      {_T("o'neil \u00e9\U0001F600.png"), "shared/images/o%27neil%20%C3%A9%F0%9F%98%80.png", ""},
      // A file's "%", "#" and "?" are its name's; a web address keeps them as its own syntax.
      {_T("photo #1.png"), "shared/images/photo%20%231.png", ""},
      {_T("C:\\x\\q?.png"), "shared/images/q%3F.png", ""},
      {_T("100%41.png"), "shared/images/100%2541.png", ""},
      {_T("my%20photo.png"), "shared/images/my%2520photo.png", ""},
      {_T("http://example.com/a%20b.png?size=2&x=1#top"), "http://example.com/a%20b.png?size=2&amp;x=1#top", ""},
      // The url() stands in a style attribute: "&" is written as attribute values are.
      {_T("R&D.png"), "shared/images/R&amp;D.png", ""},
      {_T("x&#41;;background-color:red;&#40;.png"), "shared/images/x&amp;%2341;;background-color:red;&amp;%2340;.png", ""},
      // A file given with forward slashes is published under the name after the last one.
      {_T("my pics/sunset one.png"), "shared/images/sunset%20one.png", ""},
      {_T("/home/me/a.png"), "shared/images/a.png", ""},
      {_T("C:/pics/a.png"), "shared/images/a.png", ""},
      {_T("D:\\mixed/dir\\deeper/b.png"), "shared/images/b.png", ""},
      {_T("https://example.com/dir/c.png"), "https://example.com/dir/c.png", ""},
      // A quote or ampersand in a link or target stays inside its attribute; the anchor is named
      // by the link's address, exactly as its href holds it.
      {_T("a.png|page.html?q=\"x\"&n=1|_\"top"), "shared/images/a.png",
       "<a href=\"page.html?q=&quot;x&quot;&amp;n=1\" target=\"_&quot;top\" "
       "aria-label=\"page.html?q=&quot;x&quot;&amp;n=1\"></a>"},
      {_T("http://example.com/dir\\b.png"), "shared/images/b.png", ""},
      {_T("a.png|file:///C:\\Docs\\Report.pdf|_self"), "shared/images/a.png",
       "<a href=\"./docs/Report.pdf\" target=\"_self\" aria-label=\"./docs/Report.pdf\"></a>"},
      {_T("a.png|see file://C:\\x\\notes.txt|"), "shared/images/a.png",
       "<a href=\"see ./notes.txt\" target=\"\" aria-label=\"see ./notes.txt\"></a>"},
      {_T("a.png|file://C:/docs/x.pdf|_top"), "shared/images/a.png",
       "<a href=\"file://C:/docs/x.pdf\" target=\"_top\" aria-label=\"file://C:/docs/x.pdf\"></a>"},
      {_T("a.png|C:\\docs\\x.pdf|_top"), "shared/images/a.png",
       "<a href=\"C:\\docs\\x.pdf\" target=\"_top\" aria-label=\"C:\\docs\\x.pdf\"></a>"},
      {_T("a.png|C:\\a\\file://b|"), "shared/images/a.png",
       "<a href=\"C:\\a\\file://b\" target=\"\" aria-label=\"C:\\a\\file://b\"></a>"},
      {_T("a.png|page.html"), "shared/images/a.png", "<a href=\"page.html\" target=\"\" aria-label=\"page.html\"></a>"},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    // A single tile puts the lines at known places: outer element 0, wrapper 1, column 2, tile 3.
    e.m_nColumns = 1;
    e.m_nRows = 1;
    e.SetSharedFolder(_T("shared/"));
    SetFolders(e, {_T("png|images"), _T("pdf|docs")});
    // The slide goes in twice because a wall needs two; the one tile shows the first.
    SetSlides(e, {c.slide, c.slide});
    std::vector<std::string> lines = Lines(e.GetHtml(nullptr));
    ASSERT_GE(lines.size(), 5u) << Utf8FromString(c.slide);
    EXPECT_EQ("<div class=\"tile-image\" style=\"background-image:url(" + std::string(c.address) + ")\">" +
                  (*c.link ? "" : "</div>"),
              lines[3])
        << Utf8FromString(c.slide);
    if (*c.link) {
      EXPECT_EQ(c.link, lines[4]) << Utf8FromString(c.slide);
      EXPECT_EQ("</div>", lines[5]) << Utf8FromString(c.slide);
    } else {
      EXPECT_EQ("</div>", lines[4]) << Utf8FromString(c.slide);
    }
  }
}

TEST(MarkupTest, TheSharedFolderKeepsItsOwnAddressSyntax) {
  // The host's shared folder is an address prefix: its "%", "#" and "?" stay, as before; the
  // sub-folder and the file name are a file's path, whose "%", "#" and "?" are encoded.
  struct Case {
    const WCHAR* shared;
    const WCHAR* folder;
    const char* address;
  };
  // The same file name, a%b.png, stands behind each shared folder, so its encoded "%" can be
  // compared with the untouched one of the first case. A blank in the shared folder is encoded all
  // the same, and "&" becomes an entity in both parts.
  const Case cases[] = {
      {_T("../my%20site/"), _T("png|images"), "../my%20site/images/a%25b.png"},
      {_T("/s?v=1#x/"), _T("png|im#g"), "/s?v=1#x/im%23g/a%25b.png"},
      {_T("my shared/"), _T("png|pics?"), "my%20shared/pics%3F/a%25b.png"},
      {_T("R&D/"), _T("png|A&B"), "R&amp;D/a&amp;b/a%25b.png"},
  };
  for (const Case& c : cases) {
    TestableExtension e;
    e.m_nColumns = 1;
    e.m_nRows = 1;
    e.SetSharedFolder(c.shared);
    SetFolders(e, {c.folder});
    // The wall has one tile, so one address is expected; b.png just makes up the second slide.
    SetSlides(e, {_T("C:\\p\\a%b.png"), _T("b.png")});
    EXPECT_EQ(std::vector<std::string>{c.address}, ImageAddresses(e.GetHtml(nullptr))) << Utf8FromString(c.shared);
  }
}

// 99 columns of 99 rows are 9801 tiles. That is 1400 rounds of the 7 slides and one tile more, so
// the last tile shows 1.png.
TEST(MarkupTest, LargestWallIsComplete) {
  TestableExtension e;
  e.m_nRows = 99;
  e.m_nColumns = 99;
  for (int s = 1; s <= 7; ++s) e.m_arrSlides.Add(FormatInt(s) + _T(".png|l") + FormatInt(s));
  std::vector<std::vector<std::string>> lines = TilesPerLine(e.GetHtml(nullptr));
  ASSERT_EQ(99u, lines.size());
  int k = 0;
  for (const auto& line : lines) {
    ASSERT_EQ(99u, line.size());
    // k runs on from column to column, so a skipped or doubled tile shifts the addresses after it
    // and shows up.
    for (const std::string& address : line) EXPECT_EQ(std::to_string(k++ % 7 + 1) + ".png", address);
  }
}

TEST(MarkupTest, AWallNoPublishCanHoldIsWrittenWithoutItsTiles) {
  // Rows and columns of a damaged project: billions of tiles would exhaust memory, so the wall
  // keeps its outer element and its texts and leaves the tiles out.
  struct Case { int rows, columns; };
  // The first product, 4 * 10^18, does not fit in a 32-bit int. The last pair has no tiles at all
  // but far too many columns, so the number of lines has to be limited as well as the product.
  const Case cases[] = {{2000000000, 2000000000}, {INT32_MAX, 2}, {0, INT32_MAX}};
  for (const Case& c : cases) {
    TestableExtension e;
    e.m_nRows = c.rows;
    e.m_nColumns = c.columns;
    e.m_nAngle = 0;
    e.m_arrSlides.Add(_T("a.png||"));
    e.m_arrSlides.Add(_T("b.png||"));
    e.m_strTitle = _T("T");
    CString html = e.GetHtml(nullptr);
    EXPECT_EQ(-1, html.Find(_T("tiles-wrapper"))) << c.rows << " x " << c.columns;
    // The text overlay must follow the outer element directly, at the very start of the markup.
    EXPECT_EQ(0, html.Find(_T("<div class=\"tiles\" id=\"$ID$\">\r\n<div class=\"tiles-content\">"))) << c.rows;
  }
}

// The extension is what follows the last dot behind the last slash of either kind, so dir.v2/noext
// has none. When two entries name the same extension, the last one wins. The stored list is
// checked too: a lookup puts its entries in lower case, those that do not match included, while a
// name without an extension leaves them as they are.
TEST(PublishSubFolderTest, FindsTheFolderOfTheExtension) {
  struct Case {
    const WCHAR* name;
    std::vector<const WCHAR*> folders;
    const char* sub;
    std::vector<std::string> foldersAfter;
  };
  const Case cases[] = {
      {_T("Photo.PNG"), {_T("PNG|Images"), _T("css|Styles")}, "images", {"png|images", "css|styles"}},
      {_T("C:\\dir.v2\\noext"), {_T("PNG|Images")}, "", {"PNG|Images"}},
      {_T("dir.v2/noext"), {_T("PNG|Images")}, "", {"PNG|Images"}},
      {_T("a.b.JPG"), {_T("jpg|pics")}, "pics", {"jpg|pics"}},
      {_T("x.png"), {_T("png|first"), _T("png|second")}, "second", {"png|first", "png|second"}},
      {_T("x.webp"), {_T("png|images")}, "", {"png|images"}},
      {_T("x.png"), {}, "", {}},
      {_T("http://host/a\\b/c.Css"), {_T("css|css")}, "css", {"css|css"}},
  };
  for (const Case& c : cases) {
    // The lookup can rewrite the stored list, so each case needs its own object.
    TestableExtension e;
    CStringArray list;
    for (const WCHAR* f : c.folders) list.Add(f);
    e.SetPublishFolders(list);
    EXPECT_EQ(c.sub, Utf8FromString(e.GetPublishSubFolder(c.name))) << Utf8FromString(c.name);
    std::vector<std::string> after;
    for (int i = 0; i < e.m_arrPublishFolders.GetSize(); ++i) after.push_back(Utf8FromString(e.m_arrPublishFolders[i]));
    EXPECT_EQ(c.foldersAfter, after) << Utf8FromString(c.name);
  }
}

// The host fills every "$ID$" of the markup with the object's element id ("lumivane-" and the
// id, up to twenty characters): the largest wall's markup has room for that in its own buffer.
TEST(MarkupTest, LeavesRoomForTheElementIds) {
  TestableExtension e;
  e.m_nRows = 99;
  e.m_nColumns = 99;
  SetSlides(e, {_T("a.png"), _T("b.png|page.html|_self"), _T("c.png")});
  e.m_strTitle = _T("Title");
  const CString html = e.GetHtml(nullptr);
  int ids = 0;
  for (int at = html.Find(_T("$ID$")); at >= 0; at = html.Find(_T("$ID$"), at + 4)) ++ids;
  // One id stands on the outer element and one in the scroll target of each of the 99 columns; the
  // title adds none.
  EXPECT_EQ(100, ids);
  // An id of 20 characters replaces 4, which is 16 more for each place and 1600 for this wall.
  EXPECT_GE(html.GetAllocLength() - html.GetLength(), ids * 16);
}
