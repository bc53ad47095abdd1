// The published name of a slide's picture: the markup's address and the copy both take it.
#include <gtest/gtest.h>

#include "output/picture_name.h"
#include "output/tests/output_test_support.h"

TEST(PictureNameTest, Tables) {
  struct Case {
    const WCHAR* picture;
    bool web;
    const char* name;
  };
  const Case cases[] = {
      {_T("a.png"), false, "a.png"},
      {_T("C:\\My Pictures\\Photo.PNG"), false, "Photo.PNG"},
      {_T("my pics/sunset one.png"), false, "sunset one.png"},
      {_T("/home/me/a.png"), false, "a.png"},
      {_T("C:/pics/a.png"), false, "a.png"},
      {_T("C:\\x/y\\z/b.png"), false, "b.png"},
      {_T("pics/"), false, ""},
      {_T("pics/.."), false, ".."},
      {_T(""), false, ""},
      // A web address by its scheme anywhere, in any letter case, keeps its slashes; a backslash
      // still cuts it.
      {_T("https://example.com/dir/c.png"), true, "https://example.com/dir/c.png"},
      {_T("HTTP://example.com/c.png"), true, "HTTP://example.com/c.png"},
      {_T("see http:x/c.png"), true, "see http:x/c.png"},
      {_T("http://example.com/dir\\b/c.png"), false, "c.png"},
      {_T("C:\\x\\https://example.com/c.png"), true, "https://example.com/c.png"},
  };
  for (const Case& c : cases) {
    const CString afterBackslash = CString(c.picture).Mid(CString(c.picture).ReverseFind('\\') + 1);
    EXPECT_EQ(c.web, IsWebAddress(afterBackslash)) << Utf8FromString(c.picture);
    EXPECT_EQ(c.name, Utf8FromString(PublishedPictureName(c.picture))) << Utf8FromString(c.picture);
  }
}
