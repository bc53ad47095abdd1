// The escapes of values typed by the designer: only the characters that would break the page
// change, so every value that worked before is written as it was.
#include <gtest/gtest.h>

#include "output/page_text_escapes.h"
#include "output/tests/output_test_support.h"

TEST(PageTextEscapesTest, Tables) {
  struct Case {
    CString (*escape)(const CString&);
    const WCHAR* in;
    const char* out;
  };
  const Case cases[] = {
      {EscapeCssUrl, _T("images/a-b_c.d~e/f.png?x=1&y=%20#z"), "images/a-b_c.d~e/f.png?x=1&y=%20#z"},
      {EscapeCssUrl, _T("my photo (1).png"), "my%20photo%20%281%29.png"},
      {EscapeCssUrl, _T("o'neil\"\\.png"), "o%27neil%22%5C.png"},
      {EscapeCssUrl, _T("tab\there\r\n\x7F"), "tab%09here%0D%0A%7F"},
      {EscapeCssUrl, _T("\u00e9\u20ac\U0001F600"), "%C3%A9%E2%82%AC%F0%9F%98%80"},
      {EscapeCssUrl, _T("lone\xD800!"), "lone%EF%BF%BD!"},
      {EscapeCssUrl, _T(""), ""},
      {EscapeAttribute, _T("page.html?a=1&b=\"2\""), "page.html?a=1&amp;b=&quot;2&quot;"},
      {EscapeAttribute, _T("<b>'ok'</b>"), "<b>'ok'</b>"},
      {EscapeStyleValue, _T("calc(1px < 2px)</style>"), "calc(1px \\3c  2px)\\3c /style>"},
      {EscapeStyleValue, _T("100vh"), "100vh"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, Utf8FromString(c.escape(c.in))) << Utf8FromString(c.in);
}
