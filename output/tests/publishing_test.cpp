// Publishing: pictures and the scroll library's files land where the page's addresses point, on
// Windows paths in both builds, and nothing is written outside the folders given.
#include <gtest/gtest.h>

#include <functional>

#include "afx/file_ops.h"
#include "extension/tests/testable_extension.h"
#include "output/publishing.h"
#include "output/tests/output_test_support.h"

namespace {

// Publishes slides and the library files into scratch folders on disk, then compares the names
// found there, and in places the bytes, with what is expected. Most of the work goes through
// CopyFiles on a fresh extension whose publish folders and slides are set first; the remaining
// tests call the helpers for resources, folder paths and the publish root directly. A listing is a
// sorted vector of paths relative to the scratch folder, with "/" between parts and at the end of
// a folder, so an empty folder shows up too.
typedef std::vector<std::string> Tree_;

// The test program's stand-ins for the library files (fixtures/).
const std::string kCss = "/* the style sheet resource of the output tests */\n";
const std::string kJs = "// the script resource of the output tests\n";

// Each entry reads "extension|sub-folder". A later call replaces the earlier list, which lets a
// case's setup override the five entries that the loop sets first.
void SetFolders(CZentaraExtension& e, std::initializer_list<const WCHAR*> entries) {
  CStringArray list;
  for (const WCHAR* entry : entries) list.Add(entry);
  e.SetPublishFolders(list);
}

// The size test comes first because the subtraction is unsigned and would wrap for a string
// shorter than the ending. The comparison is exact in letter case, so "Photo.PNG" does not match
// "photo.png".
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A scratch folder with two source pictures under src\. The extension of Photo.PNG is in upper
// case, so entries such as "png|images" also show that extensions match in any letter case.
struct Site {
  ScratchFolder scratch;
  CString src() const { return scratch.Path() + _T("src\\"); }
  // The scratch member is built before this body runs, so its path is ready to use. The folder
  // must exist before the two files are written into it.
  Site() {
    CreateDirectoryW(scratch.Path() + _T("src"), nullptr);
    WriteFileBytes(src() + _T("Photo.PNG"), "photo");
    WriteFileBytes(src() + _T("b.jpg"), "b");
  }
};

}  // namespace

TEST(PublishingTest, FilesLandWhereTheAddressesPoint) {
  struct Case {
    const char* name;
    // Runs after the loop has set the default folder entries and before CopyFiles, so it can add
    // slides, replace the entries or prepare folders on disk.
    std::function<void(TestableExtension&, const Site&)> setup;
    const WCHAR* folderText;  // joined to the scratch folder
    Tree_ tree;               // of the scratch folder, less src/
  };
  // What the entries "css|css" and "js|js" give when the folder text is out\. It has to stay in
  // sorted order, since it is also compared as it stands.
  const Tree_ library = {"out/", "out/css/", "out/css/locomotive-scroll.min.css", "out/js/", "out/js/locomotive-scroll.min.js"};
  // Takes the listing by value, so library itself stays unchanged, and sorts again after
  // appending: "out/images/" has to move between the css and js entries to match the order of the
  // listing from disk.
  auto with = [](Tree_ t, std::initializer_list<std::string> more) {
    t.insert(t.end(), more);
    std::sort(t.begin(), t.end());
    return t;
  };
  const Case cases[] = {
      {"no slides: only the library files", [](TestableExtension&, const Site&) {}, _T("out\\"), library},
      {"pictures by extension; a missing one and a web address are passed over",
       [](TestableExtension& e, const Site& s) {
         // Only the text before the first "|" is the picture's path; the page and target after it
         // must not reach the file name, which lands as Photo.PNG.
         e.m_arrSlides.Add(s.src() + _T("Photo.PNG|page.html|_self"));
         e.m_arrSlides.Add(s.src() + _T("missing.png"));
         e.m_arrSlides.Add(_T("https://example.com/web.png"));
         e.m_arrSlides.Add(s.src() + _T("b.jpg"));
       },
       _T("out\\"), with(library, {"out/images/", "out/images/Photo.PNG", "out/pics/", "out/pics/b.jpg"})},
      {"a web address alone still makes the folder of its extension",
       [](TestableExtension& e, const Site&) { e.m_arrSlides.Add(_T("http://example.com/a.png")); }, _T("out\\"),
       with(library, {"out/images/"})},
      {"no folder entries: everything directly in the folder",
       [](TestableExtension& e, const Site& s) {
         // Without entries no extension has a sub-folder, so the picture and both library files
         // land side by side in out\.
         SetFolders(e, {});
         e.m_arrSlides.Add(s.src() + _T("Photo.PNG"));
       },
       _T("out\\"), {"out/", "out/Photo.PNG", "out/locomotive-scroll.min.css", "out/locomotive-scroll.min.js"}},
      {"a root folder takes the pictures, the folder the library",
       [](TestableExtension& e, const Site& s) {
         // The root replaces the given folder for pictures only: images/ appears below root/,
         // while css/ and js/ stay below out/.
         e.SetRootFolder(s.scratch.Path() + _T("root\\"));
         e.m_arrSlides.Add(s.src() + _T("Photo.PNG"));
       },
       _T("out\\"), with(library, {"root/", "root/images/", "root/images/Photo.PNG"})},
      {"pictures given with forward slashes, as Windows takes them too",
       [](TestableExtension& e, const Site& s) {
         CString forward = s.src();
         // Turns the separators of the whole path, not just the last one, so that finding the file
         // and taking its name both have to cope with "/".
         forward.Replace('\\', '/');
         e.m_arrSlides.Add(forward + _T("Photo.PNG"));
         // Mixed separators and a step up in one path: src\../src/b.jpg is still src\b.jpg, and
         // its published name is b.jpg, cut after the last "/".
         e.m_arrSlides.Add(s.src() + _T("../src/b.jpg|l|_top"));
       },
       _T("out\\"), with(library, {"out/images/", "out/images/Photo.PNG", "out/pics/", "out/pics/b.jpg"})},
      {"several trailing backslashes",
       [](TestableExtension& e, const Site& s) { e.m_arrSlides.Add(s.src() + _T("Photo.PNG")); }, _T("out\\\\\\"),
       with(library, {"out/images/", "out/images/Photo.PNG"})},
      {"upper-case folder text: library paths lower-cased into the existing folder, pictures as named",
       [](TestableExtension& e, const Site& s) {
         // The folder exists in upper case beforehand, so the lower-cased library paths open this
         // same folder and the listing keeps the spelling OUT/.
         CreateDirectoryW(s.scratch.Path() + _T("OUT"), nullptr);
         // "CSS" still serves the style sheet, so the extension of an entry matches in any letter
         // case. The sub-folder "Styles" is created as "styles" because the library's path is
         // lower-cased.
         SetFolders(e, {_T("CSS|Styles"), _T("js|js"), _T("png|images")});
         e.m_arrSlides.Add(s.src() + _T("Photo.PNG"));
       },
       _T("OUT\\"),
       {"OUT/", "OUT/images/", "OUT/images/Photo.PNG", "OUT/js/", "OUT/js/locomotive-scroll.min.js", "OUT/styles/",
        "OUT/styles/locomotive-scroll.min.css"}},
  };
  for (const Case& c : cases) {
    Site site;
    TestableExtension e;
    // Set before the case's own setup, which may replace it. "gif|images" and "png|images" share
    // one sub-folder.
    SetFolders(e, {_T("css|css"), _T("js|js"), _T("gif|images"), _T("png|images"), _T("jpg|pics")});
    c.setup(e, site);
    const CString folder = site.scratch.Path() + c.folderText;
    // The result is 1 even in the case with a missing picture and a web address, so it does not
    // tell whether every slide was copied. The listing below has to show that.
    EXPECT_EQ(1, e.CopyFiles(folder, _T("unused"))) << c.name;
    Tree_ tree;
    // Drops the source folder from the listing. Searching backwards from position 0 can match only
    // at the start, so an entry that merely contains "src/" further on would be kept.
    for (const std::string& entry : Tree(site.scratch.Path()))
      if (entry.rfind("src/", 0) != 0) tree.push_back(entry);
    EXPECT_EQ(c.tree, tree) << c.name;
    for (const std::string& entry : tree) {
      // Listings use "/" while the file is read by its Windows path, so the separators are turned
      // back.
      CString path = site.scratch.Path() + StringFromUtf8(entry);
      path.Replace('/', '\\');
      // The expected bytes follow from the end of the name. A folder entry such as "out/images/"
      // ends in "/", matches none of the four endings and gets an empty text, which skips the read
      // below.
      const std::string expected = EndsWith(entry, ".css") ? kCss : EndsWith(entry, ".js") ? kJs
                                   : EndsWith(entry, "Photo.PNG") ? "photo" : EndsWith(entry, "b.jpg") ? "b" : "";
      if (!expected.empty()) {
        EXPECT_EQ(expected, ReadFileBytes(path)) << c.name << ": " << entry;
      }
    }
  }
}

TEST(PublishingTest, PublishingAgainReplacesEveryFile) {
  Site site;
  TestableExtension e;
  SetFolders(e, {_T("css|css"), _T("js|js"), _T("png|images")});
  e.m_arrSlides.Add(site.src() + _T("Photo.PNG"));
  const CString out = site.scratch.Path() + _T("out\\");
  // The first run only puts the files in place, so that the second has something to replace.
  e.CopyFiles(out, nullptr);
  WriteFileBytes(site.src() + _T("Photo.PNG"), "second photo");
  // The stale text is longer than the style sheet, so overwriting without cutting the file to its
  // new length would leave a tail and fail the comparison.
  WriteFileBytes(out + _T("css\\locomotive-scroll.min.css"), "stale, and longer than the resource's bytes ...........");
  EXPECT_EQ(1, e.CopyFiles(out, nullptr));
  EXPECT_EQ("second photo", ReadFileBytes(out + _T("images\\Photo.PNG")));
  EXPECT_EQ(kCss, ReadFileBytes(out + _T("css\\locomotive-scroll.min.css")));
  EXPECT_EQ(kJs, ReadFileBytes(out + _T("js\\locomotive-scroll.min.js")));
}

TEST(PublishingTest, APictureThatIsAlreadyInPlaceKeepsItsBytes) {
  // Publishing into the folder the pictures come from copies each onto itself: the copy fails
  // and the picture stays as it was.
  Site site;
  TestableExtension e;
  SetFolders(e, {_T("css|css"), _T("js|js")});
  e.m_arrSlides.Add(site.src() + _T("b.jpg"));
  EXPECT_EQ(1, e.CopyFiles(site.src(), nullptr));
  EXPECT_EQ("b", ReadFileBytes(site.src() + _T("b.jpg")));
}

// A picture's place that is the picture of a slide, under whatever spelling, is never written: the
// user's own file in the site stays as it is, whichever slide comes first.
TEST(PublishingTest, NoSlidesPictureIsWrittenOver) {
  // Both slides have the same place, out\pics\b.jpg, and one of them already is that file, once
  // spelled in other letters. With src\b.jpg first, the copy would happen before the other slide's
  // turn unless all slides are checked beforehand.
  const std::vector<std::vector<const WCHAR*>> orders = {{_T("src\\b.jpg"), _T("out\\PICS\\B.JPG")},
                                                         {_T("out\\pics\\b.jpg"), _T("src\\b.jpg")}};
  for (const std::vector<const WCHAR*>& slides : orders) {
    Site site;
    TestableExtension e;
    SetFolders(e, {_T("css|css"), _T("js|js"), _T("jpg|pics")});
    const CString out = site.scratch.Path() + _T("out\\");
    CreateDirectoryW(out, nullptr);
    CreateDirectoryW(out + _T("pics"), nullptr);
    WriteFileBytes(out + _T("pics\\b.jpg"), "the user's own photograph");
    // Taken before and after publishing, so the test compares the file's identity as well as its
    // bytes.
    LvFileIdentity before, after;
    ASSERT_TRUE(AfxGetFileIdentity(out + _T("pics\\b.jpg"), before));
    for (const WCHAR* slide : slides) e.m_arrSlides.Add(site.scratch.Path() + slide);
    EXPECT_EQ(1, e.CopyFiles(out, nullptr));
    EXPECT_EQ("the user's own photograph", ReadFileBytes(out + _T("pics\\b.jpg"))) << Utf8FromString(slides[0]);
    ASSERT_TRUE(AfxGetFileIdentity(out + _T("pics\\b.jpg"), after));
    EXPECT_EQ(before, after) << Utf8FromString(slides[0]);
    EXPECT_EQ("b", ReadFileBytes(site.src() + _T("b.jpg")));
  }
}

// The publish folder lies two levels deep, at site\out\, so a sub-folder that climbs two levels
// would end in the scratch folder itself, where the listing would show it as "escaped/".
TEST(PublishingTest, NothingIsWrittenOutsideThePublishRoot) {
  struct Case {
    const char* name;
    const WCHAR* picture;          // below src\ of the scratch folder
    std::vector<const WCHAR*> folders;
    Tree_ tree;                    // of the scratch folder, less src/
  };
  // The entries of these cases name only png, so the library files land directly in site\out\. A
  // refused picture leaves exactly this listing, without an images/ folder: the refusal comes
  // before the folder is made.
  const Tree_ library = {"site/", "site/out/", "site/out/locomotive-scroll.min.css", "site/out/locomotive-scroll.min.js"};
  const Tree_ withImages = {"site/", "site/out/", "site/out/images/", "site/out/locomotive-scroll.min.css",
                            "site/out/locomotive-scroll.min.js"};
  const Tree_ withPhoto = {"site/", "site/out/", "site/out/images/", "site/out/images/Photo.PNG",
                           "site/out/locomotive-scroll.min.css", "site/out/locomotive-scroll.min.js"};
  const Case cases[] = {
      {"a sub-folder that climbs out of the root", _T("Photo.PNG"), {_T("png|..\\..\\escaped")}, library},
      {"a sub-folder that climbs out with slashes", _T("Photo.PNG"), {_T("png|../../escaped")}, library},
      {"a sub-folder that climbs and comes back stays", _T("Photo.PNG"), {_T("png|a\\..\\images")},
       {"site/", "site/out/", "site/out/a/", "site/out/images/", "site/out/images/Photo.PNG", "site/out/locomotive-scroll.min.css",
        "site/out/locomotive-scroll.min.js"}},
      // A "/" separates a file's path as a backslash does: the picture lands under its last part.
      {"a path with a slash", _T("deeper/Photo.PNG"), {_T("png|images")}, withPhoto},
      {"a path with a climbing slash", _T("deeper/../Photo.PNG"), {_T("png|images")}, withPhoto},
      {"a path ending in /..", _T("deeper/.."), {_T("png|images")}, library},
      {"a path ending in /", _T("deeper/"), {_T("png|images")}, library},
      {"the file name ..", _T(".."), {_T("png|images")}, library},
      {"the file name .", _T("."), {_T("png|images")}, library},
      {"an empty file name", _T(""), {_T("png|images")}, library},
  };
  for (const Case& c : cases) {
    Site site;
    // Gives the slash cases a real folder to pass through: "deeper/../Photo.PNG" leads back to
    // src\Photo.PNG, and "deeper/.." names a folder that exists, so it is not refused merely for
    // being missing.
    CreateDirectoryW(site.src() + _T("deeper"), nullptr);
    WriteFileBytes(site.src() + _T("deeper\\Photo.PNG"), "deeper photo");
    CreateDirectoryW(site.scratch.Path() + _T("site"), nullptr);
    TestableExtension e;
    CStringArray list;
    for (const WCHAR* f : c.folders) list.Add(f);
    e.SetPublishFolders(list);
    // src() ends in a backslash, so the empty name yields the path of the folder itself and ".."
    // yields its parent.
    e.m_arrSlides.Add(site.src() + c.picture);
    // A refused picture does not turn the result into 0, and the library files are still written.
    EXPECT_EQ(1, e.CopyFiles(site.scratch.Path() + _T("site\\out\\"), nullptr)) << c.name;
    Tree_ tree;
    for (const std::string& entry : Tree(site.scratch.Path()))
      if (entry.rfind("src/", 0) != 0) tree.push_back(entry);
    EXPECT_EQ(c.tree, tree) << c.name;
  }
}

TEST(PublishingTest, WriteResourceFile) {
  struct Case {
    const WCHAR* name;
    const WCHAR* type;
    const WCHAR* folder;  // below the scratch folder
    // 0 stands for a folder that cannot be written into. A resource that does not exist still
    // gives 1, so 1 alone does not prove that a file was written.
    int result;
    Tree_ tree;
  };
  // Names and types match in any letter case, and the file is written in lower case. The folder
  // may have no trailing backslash or several.
  const Case cases[] = {
      {_T("locomotive-scroll.min.css"), _T("CSS"), _T("lib"), 1, {"lib/", "lib/locomotive-scroll.min.css"}},
      {_T("LOCOMOTIVE-SCROLL.MIN.JS"), _T("js"), _T("lib\\\\"), 1, {"lib/", "lib/locomotive-scroll.min.js"}},
      {_T("locomotive-scroll.min.css"), _T("JS"), _T("lib"), 1, {"lib/"}},  // no such resource: nothing written
      {_T("missing.css"), _T("CSS"), _T("lib"), 1, {"lib/"}},
      {_T("locomotive-scroll.min.css"), _T("CSS"), _T("lib\\no such folder"), 0, {"lib/"}},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    CreateDirectoryW(scratch.Path() + _T("lib"), nullptr);
    EXPECT_EQ(c.result, WriteResourceFile(c.name, c.type, scratch.Path() + c.folder)) << Utf8FromString(c.folder);
    EXPECT_EQ(c.tree, Tree(scratch.Path())) << Utf8FromString(c.name);
  }
}

TEST(PublishingTest, AnEmptyFolderTextWritesIntoTheCurrentFolder) {
  ScratchFolder scratch;
  // An empty folder text leaves bare file names, which resolve against the current folder. Being
  // declared after scratch, this object is destroyed before it.
  CurrentFolder here(scratch.Path());
  TestableExtension e;
  SetFolders(e, {});
  EXPECT_EQ(1, e.CopyFiles(_T(""), nullptr));
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Tree_{"locomotive-scroll.min.css", "locomotive-scroll.min.js"}), Tree(scratch.Path()));
}

TEST(PublishingTest, CreateFolderPathMakesEveryLevel) {
  ScratchFolder scratch;
  // The result is 1 when something had to be made, be it three levels here or only the last one
  // for a\d, and 0 when the whole path was already there.
  EXPECT_EQ(1, CreateFolderPath(scratch.Path() + _T("a\\b\\c")));
  EXPECT_EQ(0, CreateFolderPath(scratch.Path() + _T("a\\b\\c")));  // there already
  EXPECT_EQ(1, CreateFolderPath(scratch.Path() + _T("a\\d")));
  EXPECT_EQ((Tree_{"a/", "a/b/", "a/b/c/", "a/d/"}), Tree(scratch.Path()));
  CurrentFolder here(scratch.Path());
  EXPECT_EQ(1, CreateFolderPath(_T("r\\s")));
  EXPECT_TRUE(FolderExists(scratch.Path() + _T("r\\s")));
}

TEST(PublishingTest, RootAndImagesFolder) {
  ScratchFolder scratch;
  TestableExtension e;
  SetFolders(e, {_T("png|Images")});
  // Without a root folder the given text comes back unchanged; once one is set, it wins over the
  // given text.
  EXPECT_EQ(CString(_T("Z:\\given\\")), e.GetPublishRoot(_T("Z:\\given\\")));
  e.SetRootFolder(_T("Z:\\root\\"));
  EXPECT_EQ(CString(_T("Z:\\root\\")), e.GetPublishRoot(_T("Z:\\given\\")));

  // The sub-folder comes back in lower case with a trailing backslash, ready to be put before a
  // file name, and is created on the way.
  EXPECT_EQ(CString(_T("images\\")), e.PrepareImagesFolder(scratch.Path(), _T("C:\\x\\a.PNG")));
  EXPECT_TRUE(FolderExists(scratch.Path() + _T("images")));
  // An extension without an entry gives an empty sub-folder, but the folder passed in is still
  // created.
  EXPECT_EQ(CString(), e.PrepareImagesFolder(scratch.Path() + _T("plain"), _T("a.txt")));
  EXPECT_TRUE(FolderExists(scratch.Path() + _T("plain")));
}
