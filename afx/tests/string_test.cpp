// CString: searching, slicing, trimming, case, formatting and the UTF-8 edges.
#include <gtest/gtest.h>

#include "afx/afx.h"

TEST(CStringTest, SearchAndSlice) {
  CString s(_T("a|b||c"));
  EXPECT_EQ(1, s.Find('|'));
  EXPECT_EQ(3, s.Find('|', 2));
  EXPECT_EQ(4, s.ReverseFind('|'));
  EXPECT_EQ(3, s.Find(_T("||")));
  EXPECT_EQ(-1, s.Find(_T("x")));
  EXPECT_EQ(-1, s.Find('a', 99));
  EXPECT_EQ(CString(_T("b||c")), s.Mid(2));
  EXPECT_EQ(CString(_T("b|")), s.Mid(2, 2));
  EXPECT_EQ(CString(_T("a|")), s.Left(2));
  EXPECT_EQ(CString(_T("|c")), s.Right(2));
  EXPECT_EQ(CString(_T("a|b||c")), s.Left(100));
  EXPECT_EQ(CString(), s.Mid(100));
  EXPECT_EQ(CString(), s.Left(-1));
}

TEST(CStringTest, TrimAndCase) {
  CString s(_T(" \t 'x y' \r\n"));
  s.Trim();
  EXPECT_EQ(CString(_T("'x y'")), s);
  s.TrimLeft('\'').TrimRight('\'');
  EXPECT_EQ(CString(_T("x y")), s);
  CString mixed(_T("HTTPS://A.png \x00C9\x0416"));
  mixed.MakeLower();
  EXPECT_EQ(CString(_T("https://a.png \x00E9\x0436")), mixed);
  EXPECT_EQ(0, CString(_T("Home")).CompareNoCase(_T("HOME")));
  EXPECT_NE(0, CString(_T("Home")).CompareNoCase(_T("Homer")));
}

TEST(CStringTest, ReplaceRemoveInsertDelete) {
  CString s(_T("a.b.c"));
  EXPECT_EQ(2, s.Replace(_T("."), _T("::")));
  EXPECT_EQ(CString(_T("a::b::c")), s);
  EXPECT_EQ(4, s.Remove(':'));
  EXPECT_EQ(CString(_T("abc")), s);
  s.Insert(1, _T("-"));
  s.Delete(0);
  EXPECT_EQ(CString(_T("-bc")), s);
}

TEST(CStringTest, FormatMatchesPrintf) {
  CString s;
  s.Format(_T("%d|%5.2f|%02X%02X|%s|%c|%-3s|%%"), -42, 3.14159, 10, 255, _T("wide"), 'z', _T("a"));
  EXPECT_EQ(CString(_T("-42| 3.14|0AFF|wide|z|a  |%")), s);
  s.AppendFormat(_T("%u"), 7u);
  EXPECT_EQ(CString(_T("-42| 3.14|0AFF|wide|z|a  |%7")), s);
}

TEST(CStringTest, Utf8RoundTripKeepsSurrogatePairs) {
  std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8C\x8A \xE2\x82\xAC";  // Grüße 🌊 €
  CString s = StringFromUtf8(text);
  EXPECT_EQ(10, s.GetLength());  // the wave is two code units
  EXPECT_EQ(0xD83C, s[6]);
  EXPECT_EQ(text, Utf8FromString(s));
  EXPECT_EQ(CString(_T("\xFFFD")), StringFromUtf8("\xC3"));  // a cut sequence
}

TEST(CStringTest, AnsiUsesWindows1252) {
  const char bytes[] = "\x80\xE9\x9F";
  EXPECT_EQ(CString(_T("\x20AC\x00E9\x0178")), StringFromAnsi(bytes, 3));
}
