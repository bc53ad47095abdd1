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
      // A file's path: its "%", "#" and "?" are characters of its name, not the address's syntax.
      {EscapeCssUrlFilePath, _T("images/photo #1.png"), "images/photo%20%231.png"},
      {EscapeCssUrlFilePath, _T("q?.png"), "q%3F.png"},
      {EscapeCssUrlFilePath, _T("100%41.png"), "100%2541.png"},
      {EscapeCssUrlFilePath, _T("my%20photo.png"), "my%2520photo.png"},
      {EscapeCssUrlFilePath, _T("R&D (2) café.png"), "R&D%20%282%29%20caf%C3%A9.png"},
      {EscapeCssUrlFilePath, _T("images/a-b_c.d~e/f.png"), "images/a-b_c.d~e/f.png"},
      {EscapeAttribute, _T("page.html?a=1&b=\"2\""), "page.html?a=1&amp;b=&quot;2&quot;"},
      {EscapeAttribute, _T("<b>'ok'</b>"), "<b>'ok'</b>"},
      {EscapeStyleValue, _T("calc(1px < 2px)</style>"), "calc(1px \\3c  2px)\\3c /style>"},
      {EscapeStyleValue, _T("100vh"), "100vh"},
      // Lengths that work stay as typed, a habitual ";" too.
      {EscapeStyleValue, _T("calc(100% - (2 * 20px))"), "calc(100% - (2 * 20px))"},
      {EscapeStyleValue, _T("min(50vw, 400px) ;"), "min(50vw, 400px) ;"},
      {EscapeStyleValue, _T("calc(100vh / 4 - var(--gap, 2px))"), "calc(100vh / 4 - var(--gap, 2px))"},
      {EscapeStyleValue, _T("10px [a] 20px"), "10px [a] 20px"},
      {EscapeStyleValue, _T("10px */ 2"), "10px */ 2"},
      // The backslash first, so that the escapes written after it stay escapes.
      {EscapeStyleValue, _T("10px\\"), "10px\\5c "},
      {EscapeStyleValue, _T("\\7d 1px"), "\\5c 7d 1px"},
      {EscapeStyleValue, _T("1px}body{background:red"), "1px\\7d body\\7b background:red"},
      {EscapeStyleValue, _T("1px/*"), "1px/\\2a "},
      {EscapeStyleValue, _T("1px//**"), "1px//\\2a *"},
      {EscapeStyleValue, _T("a\"b'c"), "a\\22 b\\27 c"},
      // Brackets that do not nest: every bracket of the value is escaped, so none opens a block.
      {EscapeStyleValue, _T("calc(100vh - 20px"), "calc\\28 100vh - 20px"},
      {EscapeStyleValue, _T("20px)"), "20px\\29 "},
      {EscapeStyleValue, _T("calc((1px) [2px]"), "calc\\28 \\28 1px\\29  \\5b 2px\\5d "},
      {EscapeStyleValue, _T(")("), "\\29 \\28 "},
      {EscapeStyleValue, _T("calc([1px)]"), "calc\\28 \\5b 1px\\29 \\5d "},
      {EscapeStyleValue, _T("[1px"), "\\5b 1px"},
      {EscapeStyleValue, _T(""), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, Utf8FromString(c.escape(c.in))) << Utf8FromString(c.in);
}
