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

// A picture's place stays inside the publish folder: a plain name, below a sub-folder that does
// not climb out.
TEST(PictureNameTest, PlacesStayInsideThePublishFolder) {
  struct Case {
    const WCHAR* text;
    bool plainName;
    bool staysBelow;  // as a sub-folder
  };
  const Case cases[] = {
      {_T("images"), true, true},     {_T(""), false, true},           {_T("."), false, true},
      {_T(".."), false, false},       {_T("a/b"), false, true},        {_T("a\\..\\b"), true, true},
      {_T("a\\..\\.."), true, false}, {_T("..\\images"), true, false}, {_T("x/../../y"), false, false},
      {_T(".\\.\\img"), true, true},  {_T("..."), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.plainName, IsPlainFileName(c.text)) << Utf8FromString(c.text);
    EXPECT_EQ(c.staysBelow, StaysBelow(c.text)) << Utf8FromString(c.text);
  }
}
