// CString: searching, slicing, trimming, case, formatting and the UTF-8 edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

namespace {

CString Units(std::initializer_list<unsigned> units) {
  CString s;
  for (unsigned u : units) s += static_cast<WCHAR>(u);
  return s;
}

// Each unit as UTF-8 by the rules alone: a high and a low surrogate in a row make one code point,
// any other surrogate is U+FFFD.
std::string Utf8ByRules(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) {
    unsigned c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.GetLength() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00u);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    int extra = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static const unsigned kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(kLead[extra] | (c >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
  }
  return out;
}

}  // namespace

// The conversion reads long ASCII runs in blocks: every kind of unit is placed at every offset of
// a block, in texts long and short, and the bytes must be those of the rules.
TEST(CStringTest, Utf8OfEveryUnitKindAtEveryBlockOffset) {
  const CString kinds[] = {Units({'A'}), Units({0x7F}), Units({0x80}), Units({0x7FF}), Units({0x800}), Units({0xFFFF}),
                           Units({0xD83C, 0xDF0A}), Units({0xD83C}), Units({0xDF0A}), Units({0xDF0A, 0xD83C}),
                           Units({0}), Units({0xFF80})};
  for (const CString& kind : kinds) {
    for (int before = 0; before < 20; ++before) {
      for (int after : {0, 1, 7, 8, 9, 33}) {
        CString text = CString('x', before) + kind + CString('y', after) + kind;
        EXPECT_EQ(Utf8ByRules(text), Utf8FromString(text)) << "unit " << static_cast<unsigned>(kind[0]) << " after " << before;
      }
    }
  }
  // Many units of three bytes after a long ASCII run: the output grows past its first size.
  CString mixed = CString('a', 1000);
  for (int i = 0; i < 3000; ++i) mixed += static_cast<WCHAR>(i % 2 ? 0x20AC : 'b');
  EXPECT_EQ(Utf8ByRules(mixed), Utf8FromString(mixed));
  EXPECT_EQ(std::string(), Utf8FromString(CString()));
}

namespace {

// UTF-8 as UTF-16 by the rules alone, one byte at a time: a byte that cannot lead, or a sequence
// cut short, is U+FFFD for that byte; a whole sequence that is overlong, a surrogate or past
// U+10FFFF is one U+FFFD.
CString UnitsByRules(const std::string& s) {
  CString out;
  auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  for (size_t i = 0; i < s.size();) {
    const unsigned b = static_cast<unsigned char>(s[i]);
    size_t len = 0;  // of the sequence b leads, or 0 for a byte that cannot lead one
    if (b < 0x80) len = 1;
    else if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b >= 0xE0 && b <= 0xEF) len = 3;
    else if (b >= 0xF0 && b <= 0xF4) len = 4;
    bool whole = len > 0;
    for (size_t k = 1; whole && k < len; ++k) whole = cont(i + k);
    unsigned c = 0xFFFD;
    if (whole) {
      c = len == 1 ? b : b & (0x7F >> len);
      for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
      if (c < least[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    }
    if (c >= 0x10000) {
      out += static_cast<WCHAR>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<WCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<WCHAR>(c);
    }
    i += whole ? len : 1;
  }
  return out;
}

}  // namespace

// The reading goes over long ASCII runs in blocks of sixteen and of four bytes: every kind of
// sequence is placed at every offset of a block, in texts long and short, and the units must be
// those of the rules.
TEST(CStringTest, Utf8ReadOfEverySequenceKindAtEveryBlockOffset) {
  const std::string kinds[] = {"A", std::string(1, '\0'), "\x7F", "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x8C\x8A",
                               "\xC3", "\xE2\x82", "\xF0\x9F\x8C", "\x80", "\xBF", "\xC0\xAF", "\xE0\x80\xAF",
                               "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xFF"};
  for (const std::string& kind : kinds) {
    for (int before = 0; before < 40; ++before) {
      for (int after : {0, 1, 3, 4, 5, 15, 16, 17, 33}) {
        const std::string text =
            std::string(static_cast<size_t>(before), 'x') + kind + std::string(static_cast<size_t>(after), 'y') + kind;
        EXPECT_EQ(UnitsByRules(text), StringFromUtf8(text)) << "bytes of " << kind.size() << " after " << before;
        EXPECT_EQ(UnitsByRules(text), StringFromUtf8(text.data(), text.size()));
      }
    }
  }
  EXPECT_EQ(CString(), StringFromUtf8(std::string()));
  EXPECT_EQ(CString(), StringFromUtf8(nullptr, 0));
}

TEST(CStringTest, ReplaceTakesMatchesLeftToRightWithoutOverlap) {
  struct Case {
    const WCHAR* text;
    const WCHAR* oldText;
    const WCHAR* newText;
    const WCHAR* expected;
    int count;
  };
  const Case cases[] = {
      {_T("aaaa"), _T("aa"), _T("b"), _T("bb"), 2},
      {_T("aaa"), _T("aa"), _T("aaaa"), _T("aaaaa"), 1},
      {_T("#$ID$ .x, #$ID$"), _T("$ID$"), _T("lumivane-1"), _T("#lumivane-1 .x, #lumivane-1"), 2},
      {_T("$ID$$ID$"), _T("$ID$"), _T(""), _T(""), 2},
      {_T("$I$ID$"), _T("$ID$"), _T("12"), _T("$I12"), 1},
      {_T("$HEIGHT$px"), _T("$HEIGHT$"), _T("600"), _T("600px"), 1},
      {_T("abcdefghijklmnopqrstuvwxyz$ID"), _T("$ID$"), _T("x"), _T("abcdefghijklmnopqrstuvwxyz$ID"), 0},
      {_T("0123456789abcdef$ID$"), _T("$ID$"), _T("wxyz"), _T("0123456789abcdefwxyz"), 1},
      {_T("ab"), _T("abc"), _T("x"), _T("ab"), 0},
      {_T(""), _T("a"), _T("x"), _T(""), 0},
  };
  // Each case with the string's own room (a longer result needs a new buffer) and with room to
  // spare (the result is made in place).
  for (const Case& c : cases) {
    for (int room : {0, 200}) {
      CString s;
      s.Preallocate(room);
      s = c.text;
      EXPECT_EQ(c.count, s.Replace(c.oldText, c.newText)) << c.text << " room " << room;
      EXPECT_EQ(CString(c.expected), s) << c.text << " room " << room;
    }
  }
  CString s(_T("a-b"));
  EXPECT_EQ(0, s.Replace(_T(""), _T("x")));
  EXPECT_EQ(1, s.Replace(_T("-"), nullptr));
  EXPECT_EQ(CString(_T("ab")), s);
  // The new text may be the string's own buffer.
  CString self(_T("x.y"));
  EXPECT_EQ(1, self.Replace(_T("."), self.GetString()));
  EXPECT_EQ(CString(_T("xx.yy")), self);
  // A match at every offset of a scanned block of a long text.
  for (int offset = 0; offset < 24; ++offset) {
    for (const WCHAR* value : {_T("id"), _T("lumivane-1")}) {
      CString text = CString('-', offset) + _T("$ID$") + CString('-', 40) + _T("$ID$") + _T("+");
      text.Preallocate(200);
      EXPECT_EQ(2, text.Replace(_T("$ID$"), value));
      EXPECT_EQ(CString('-', offset) + value + CString('-', 40) + value + _T("+"), text);
    }
  }
}

// Several replacements at once, some longer and some shorter than what they replace, in any
// order: the same text whether the string has room for the result (then in its own buffer) or not.
TEST(CStringTest, ReplaceRangesInPlaceOrInANewBuffer) {
  struct Case {
    const WCHAR* text;
    std::vector<CString::Edit> edits;
    const WCHAR* expected;
  };
  const WCHAR* longer = _T("LONGER");
  const WCHAR* one = _T("1");
  const Case cases[] = {
      {_T("ab"), {}, _T("ab")},
      {_T("a--b---c"), {{1, 2, longer, 6}, {4, 3, one, 1}}, _T("aLONGERb1c")},
      {_T("a--b---c"), {{1, 2, one, 1}, {4, 3, longer, 6}}, _T("a1bLONGERc")},
      {_T("xxyyzz"), {{0, 2, one, 1}, {2, 2, longer, 6}, {4, 2, _T(""), 0}}, _T("1LONGER")},
      {_T("0123456789"), {{0, 1, longer, 6}, {3, 4, one, 1}, {9, 1, longer, 6}}, _T("LONGER12178LONGER")},
      {_T("0123456789"), {{2, 0, longer, 6}, {5, 5, one, 1}}, _T("01LONGER2341")},
      {_T("0123456789"), {{0, 3, one, 1}, {5, 1, one, 1}, {8, 2, longer, 6}}, _T("134167LONGER")},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const Case& c = cases[i];
    for (int room : {0, 200}) {
      CString s;
      s.Preallocate(room);
      s = c.text;
      const LPCWSTR buffer = s.GetString();
      s.ReplaceRanges(c.edits.data(), c.edits.size());
      EXPECT_EQ(CString(c.expected), s) << "case " << i << " room " << room;
      if (room > 0) {
        EXPECT_EQ(buffer, s.GetString()) << "case " << i << ": the result fits in the string's own buffer";
      }
    }
  }
}

// A text converted block by block gives the bytes of the whole conversion, each block in whole
// characters and within its room, for every room from the least (four bytes) up.
TEST(CStringTest, Utf8BlocksMakeTheWholeConversion) {
  const CString texts[] = {
      CString(),
      CString(_T("plain ASCII, long enough for the wide scans: 0123456789abcdef")),
      CString(_T("caf\x00E9 \x0416\x0436 \x20AC\x20AC tail")),
      CString(_T("pair \xD83D\xDE00 lone high \xD800 lone low \xDC00 end \xD83D")),
      CString(_T("\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9\x00E9")),
  };
  for (const CString& text : texts) {
    const std::string whole = Utf8FromString(text);
    for (size_t room = 4; room <= 12; ++room) {
      std::string joined;
      std::vector<char> block(room);
      size_t from = 0;
      while (from < static_cast<size_t>(text.GetLength())) {
        const size_t before = from;
        const size_t bytes = Utf8Block(text, from, block.data(), room);
        ASSERT_GT(from, before) << "room " << room;
        ASSERT_LE(bytes, room);
        const std::string piece(block.data(), bytes);
        EXPECT_EQ(Utf8FromString(text.Mid(static_cast<int>(before), static_cast<int>(from - before))), piece) << "room " << room;
        joined += piece;
      }
      EXPECT_EQ(whole, joined) << whole << " room " << room;
    }
  }
}

// The UTF-8 of one unit at a time, the reference for the conversions that pack many ASCII units a
// round: a lone surrogate is U+FFFD, a pair one character.
std::string ReferenceUtf8(const std::vector<WCHAR>& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// ASCII runs are packed many units a round: a text of every length around the rounds' sizes with
// one unit that is not ASCII at every place, the units next to the ASCII range among them (0x80,
// one with only its high byte set, one with the sign bit of a 16-bit lane), gives the bytes of one
// unit at a time, whole and block by block.
TEST(CStringTest, Utf8OfAsciiRunsBrokenAnywhere) {
  const WCHAR kBreakers[] = {0x0080, 0x0100, 0x8000, 0x00E9, 0xFFFF, 0xD83D};
  for (size_t n = 0; n <= 70; ++n) {
    for (size_t at = 0; at <= n; ++at) {  // at == n: all ASCII
      for (WCHAR breaker : kBreakers) {
        std::vector<WCHAR> units(n);
        for (size_t i = 0; i < n; ++i) units[i] = static_cast<WCHAR>(0x20 + (i * 11) % 0x5F);
        if (at < n) units[at] = breaker;
        if (at + 1 < n) units[n - 1] = 0x7F;  // the last ASCII unit
        const CString text(units.data(), static_cast<int>(n));
        const std::string expected = ReferenceUtf8(units);
        SCOPED_TRACE(testing::Message() << "length " << n << ", unit " << std::hex << breaker << std::dec << " at "
                                        << at);
        EXPECT_EQ(expected, Utf8FromString(text));
        std::string joined;
        std::vector<char> block(24);
        for (size_t from = 0; from < n;) joined.append(block.data(), Utf8Block(text, from, block.data(), block.size()));
        EXPECT_EQ(expected, joined);
      }
    }
  }
}

// The search for one unit looks at many units a round: a unit at every place of texts up to a few
// rounds long, searched for from the start, from its place and from just after it (then the
// text's last unit, when it is the same, or nothing).
TEST(CStringTest, FindsAUnitAtEveryPlaceOfALongText) {
  for (int length = 1; length <= 100; ++length) {
    for (int at = 0; at < length; ++at) {
      CString text('-', length);
      text.SetAt(at, '$');
      EXPECT_EQ(at, text.Find('$')) << length << " " << at;
      EXPECT_EQ(at, text.Find('$', at)) << length << " " << at;
      EXPECT_EQ(-1, text.Find('$', at + 1)) << length << " " << at;
      text.SetAt(length - 1, '$');
      EXPECT_EQ(at < length - 1 ? length - 1 : -1, text.Find('$', at + 1)) << length << " " << at;
    }
  }
}
