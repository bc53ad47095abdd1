// The project record: its bytes, a round trip, and damaged records that change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "afx/memory_archive.h"

#include "extension/tests/testable_extension.h"

namespace {
// Checks the stored record in four ways: the exact bytes of a default object, a round trip with
// awkward values, a changed version number, and damaged input. Store and Load carry an object to
// bytes and back. AppendInt and AppendString build the expected bytes by hand, so the first test
// does not lean on the storing code it checks.
std::vector<BYTE> Store(CZentaraExtension& e) { return StoreToBytes(e); }
void Load(CZentaraExtension& e, const std::vector<BYTE>& bytes) { LoadFromBytes(e, bytes); }

// Writes the lowest byte first. Shifting an unsigned value keeps the bit pattern of a negative
// number: -1 becomes FF FF FF FF, and 200 becomes C8 00 00 00.
void AppendInt(std::vector<BYTE>& b, int v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(static_cast<unsigned>(v) >> (8 * i)));
}
// A marker, the length in one byte, then two bytes per character, low byte first: "0" becomes FF
// FE FF 01 30 00. The one-byte length limits this helper to texts shorter than 255 characters.
void AppendString(std::vector<BYTE>& b, const char* ascii) {
  b.insert(b.end(), {0xFF, 0xFE, 0xFF, static_cast<BYTE>(strlen(ascii))});
  for (const char* p = ascii; *p; ++p) b.insert(b.end(), {static_cast<BYTE>(*p), 0});
}
}  // namespace

TEST(PersistenceTest, DefaultRecordBytes) {
  TestableExtension e;
  std::vector<BYTE> expected;
  AppendInt(expected, 100);
  for (int v : {0, 4, 6}) AppendInt(expected, v);
  for (const char* s : {"100vh", "20px", "350px", "250px"}) AppendString(expected, s);
  AppendInt(expected, 0xFFFFFF);
  AppendInt(expected, 200);
  for (const char* s : {"", "", "Arial"}) AppendString(expected, s);
  for (int v : {48, 36, 1, 1, 20, 20, 0}) AppendInt(expected, v);
  AppendString(expected, "1,-1,1,-1");
  for (int v : {-1, 3, 25, 70, 4}) AppendInt(expected, v);
  expected.insert(expected.end(), {0x00, 0x00});  // no slides
  for (int v : {0, 0, 0, 0, 2}) AppendInt(expected, v);
  expected.insert(expected.end(), {0x01, 0x00});
  AppendString(expected, "0");
  // The same six values stand earlier in the record, 48 and 36 as integers and the four lengths as
  // strings.
  AppendString(expected, "48|36|100vh|20px|350px|250px");
  EXPECT_EQ(expected, Store(e));
}

TEST(PersistenceTest, RoundTripKeepsEverySettingAndMergesBreakpoints) {
  TestableExtension a;
  a.m_nID = 12;
  a.m_nRows = 99;
  // The literal is split before the "e" because a hex escape takes every hex digit that follows;
  // unsplit, the "e" would become part of the escape.
  a.m_strTitle = _T("Gr\x00FC\x00DF" "e \xD83C\xDF0A");  // non-ASCII and a pair outside the BMP
  a.m_strSubtitle = CString(static_cast<WCHAR>(0x4E2D), 300);  // longer than 255 code units
  a.m_strFontFamily = _T("\x00C9lan");
  a.m_nEasing = 11;
  a.m_crBackground = LV_NO_COLOR;
  // The slides have from one to seven fields, and each must come back as the same text, with no
  // fields added or dropped.
  for (const WCHAR* s : {_T("a.png"), _T("b.png|link"), _T("c.png|l|_top"), _T("d|1|2|3"), _T("e|1|2|3|4"),
                         _T("f|1|2|3|4|5"), _T("g|1|2|3|4|5|6")})
    a.m_arrSlides.Add(s);
  a.m_mapBreakpoints.SetAt(_T("768"), _T("24|18|50vh|10px|200px|150px"));
  std::vector<BYTE> bytes = Store(a);

  TestableExtension b;
  RECT r = {5, 6, 7, 8};
  b.Move(&r);
  // Makes 1024 the current breakpoint, so that the next call files its entry under that key.
  b.LoadBreakpointData(1024, 0);
  b.StoreBreakpointData();  // an entry the record does not hold
  b.SetRootFolder(_T("R\\"));
  Load(b, bytes);
  EXPECT_EQ(12, b.m_nID);
  EXPECT_EQ(99, b.m_nRows);
  EXPECT_EQ(a.m_strTitle, b.m_strTitle);
  EXPECT_EQ(a.m_strSubtitle, b.m_strSubtitle);
  EXPECT_EQ(a.m_strFontFamily, b.m_strFontFamily);
  EXPECT_EQ(11, b.m_nEasing);
  EXPECT_EQ(LV_NO_COLOR, b.m_crBackground);
  ASSERT_EQ(7, b.m_arrSlides.GetSize());
  for (int i = 0; i < 7; ++i) EXPECT_EQ(a.m_arrSlides[i], b.m_arrSlides[i]);
  EXPECT_EQ(3, b.m_mapBreakpoints.GetCount());  // "0", "768" loaded; "1024" kept
  EXPECT_EQ(CString(_T("24|18|50vh|10px|200px|150px")), MapValue(b.m_mapBreakpoints, _T("768")));
  EXPECT_FALSE(MapValue(b.m_mapBreakpoints, _T("1024")).IsEmpty());
  // Not part of the record: untouched.
  EXPECT_EQ(7, b.m_rcPosition.right);
  EXPECT_EQ(1024, b.m_nCurrentBreakpoint);
  EXPECT_EQ(CString(_T("R\\")), b.m_strRootFolder);
}

TEST(PersistenceTest, AnyVersionValueLoads) {
  TestableExtension a;
  a.m_nRows = 3;
  std::vector<BYTE> bytes = Store(a);
  // The version is the first integer. Its default, 100, has zeros in the upper three bytes, so
  // changing the lowest one is enough.
  bytes[0] = 7;  // version 7
  TestableExtension b;
  Load(b, bytes);
  EXPECT_EQ(3, b.m_nRows);
}

TEST(PersistenceTest, DamagedRecordLeavesTheObjectAsItWas) {
  TestableExtension a;
  a.m_nRows = 11;
  a.m_strTitle = _T("stored");
  a.m_arrSlides.Add(_T("x.png||"));
  std::vector<BYTE> good = Store(a);

  TestableExtension b;
  b.m_strTitle = _T("before");
  const std::vector<BYTE> before = Store(b);
  // Every cut of the record, and a slide count of two billion.
  std::vector<std::vector<BYTE>> damaged;
  // The cuts are 0, 3, 6 and so on, always below the full size, so the empty record is tried and
  // the complete one is not.
  for (size_t n = 0; n < good.size(); n += 3) damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
  // The slide count stands before the slide (18 bytes), five ints (20) and the map (68).
  std::vector<BYTE> huge = good;
  size_t slides = good.size() - 68 - 20 - 18 - 2;
  ASSERT_EQ(0x01, huge[slides]);
  ASSERT_EQ(0x00, huge[slides + 1]);
  // A count of FF FF says that the real count follows in four bytes, here 0x77359400, which is
  // 2,000,000,000.
  huge[slides] = 0xFF;
  huge[slides + 1] = 0xFF;
  huge.insert(huge.begin() + static_cast<long>(slides) + 2, {0x00, 0x94, 0x35, 0x77});
  damaged.push_back(huge);
  for (const auto& bytes : damaged) {
    // The same object takes every damaged record in turn, and each load must throw. MFC exceptions
    // are thrown as pointers, so the handler releases them with Delete.
    try {
      Load(b, bytes);
      ADD_FAILURE() << "a damaged record of " << bytes.size() << " bytes loaded";
    } catch (CArchiveException* e) {
      EXPECT_EQ(CArchiveException::endOfFile, e->m_cause);
      e->Delete();
    }
    // Comparing stored bytes checks all the recorded settings at once; a title already changed to
    // "stored" would show here.
    EXPECT_EQ(before, Store(b)) << bytes.size();
  }
}
