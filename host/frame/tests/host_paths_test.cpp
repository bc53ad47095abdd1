// The host's paths: a file's Windows form made full, as messages show it, the name a file is given
// in messages, and the file:// address of a path, which the demo verb prints.
#include <gtest/gtest.h>

#include "host/frame/host_paths.h"

namespace {

TEST(FullPath, IsTheShownPathInTheWindowsForm) {
  // Relative to the current folder, which lies on the system's drive in both builds.
  const CString kPaths[] = {_T("b.png"), _T("a\\b.png"), _T("a\\.\\b.png"),    _T("a\\x\\..\\b.png"),     _T(".\\"),
                            _T("a\\"),   _T("a\\\\"),    _T("Z:\\tmp\\out\\"), _T("Z:\\tmp\\x\\..\\out"), _T("Z:\\")};
  for (const CString& path : kPaths) {
    SCOPED_TRACE(Utf8FromString(path));
    const CString full = FullPath(path);
    EXPECT_EQ(0, full.Left(3).CompareNoCase(_T("Z:\\")));
    // A full path must be a fixed point, or two spellings of one file could not be compared as
    // text.
    EXPECT_EQ(full, FullPath(full)) << "already full";
    EXPECT_EQ(DisplayPath(path), DisplayPath(full)) << "the same file shown";
    // Mid(2) drops only the drive: Z:\tmp\out gives \tmp\out, then /tmp/out. This holds FullPath
    // and DisplayPath to the same resolved path.
    std::string shown = Utf8FromString(full.Mid(2));
    for (char& c : shown) c = c == '\\' ? '/' : c;
    EXPECT_EQ(shown, DisplayPath(path)) << "shown as it is, in this system's form";
  }
  EXPECT_EQ(FullPath(_T("a\\b.png")), FullPath(_T("a\\x\\..\\b.png")));
  EXPECT_EQ(FullPath(_T("a")), FullPath(_T("a\\"))) << "a folder named without its closing separator";
  EXPECT_EQ(CString(_T("Z:\\tmp\\out")), FullPath(_T("Z:\\tmp\\out\\")));
  // The root keeps its separator: the Windows build stops trimming at three characters, and the
  // native one turns an empty list of steps into "/".
  EXPECT_EQ(CString(_T("Z:\\")), FullPath(_T("Z:\\")));
  EXPECT_EQ("/", DisplayPath(_T("Z:\\")));
}

TEST(HostFile, IsReachedByItsWindowsFormAndNamedAsTheUserKnowsIt) {
  const HostFile named = HostFile::Named(_T("my pics/wall.lvp"));
  EXPECT_EQ(CString(_T("my pics\\wall.lvp")), named.Path());
  EXPECT_EQ("my pics/wall.lvp", named.Name()) << "as typed";
  // The leading slash is what brings in the drive: HostPath puts Z: before it, while the relative
  // path above only has its slashes turned.
  const HostFile absolute = HostFile::Named(_T("/tmp/x.png"));
  EXPECT_EQ(CString(_T("Z:\\tmp\\x.png")), absolute.Path());
  EXPECT_EQ("/tmp/x.png", absolute.Name());
  // At leaves the typed name empty, so Name falls back to DisplayPath, which resolves the "."
  // step, while Path returns the text untouched.
  const HostFile made = HostFile::At(_T("Z:\\tmp\\site\\.\\index.html"));
  EXPECT_EQ(CString(_T("Z:\\tmp\\site\\.\\index.html")), made.Path()) << "reached as it was made";
  EXPECT_EQ("/tmp/site/index.html", made.Name()) << "named by its full path";
}

TEST(FileAddress, PercentEncodesEveryByteButTheUnreservedAndSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/me/site/index.html", "file:///home/me/site/index.html"},
      {"/a b/c", "file:///a%20b/c"},
      {"/AZaz09-._~/x", "file:///AZaz09-._~/x"},
      {"/100%/#?&+=:;,@!$'()*[]\\", "file:///100%25/%23%3F%26%2B%3D%3A%3B%2C%40%21%24%27%28%29%2A%5B%5D%5C"},
      {"/caf\xc3\xa9 \xf0\x9f\x8c\x8a", "file:///caf%C3%A9%20%F0%9F%8C%8A"},
      {"/t\tn\n\x7f", "file:///t%09n%0A%7F"},
  };
  // Encoding goes by byte, not by character: the bytes C3 A9 are one letter in UTF-8 and give
  // %C3%A9. FileAddress reads them as unsigned, since a negative value would index its hex digits
  // below zero.
  for (const auto& c : cases) EXPECT_EQ(c.second, FileAddress(c.first)) << c.first;
}

}  // namespace
