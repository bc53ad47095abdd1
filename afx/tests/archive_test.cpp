// CArchive: the class library's byte format, and damaged archives refused at once.
#include <gtest/gtest.h>

#include <vector>

#include "afx/afx.h"

namespace {
std::vector<BYTE> Stored(void (*write)(CArchive&)) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  ar.Close();
  return file.Data();
}

int LoadCause(const std::vector<BYTE>& bytes, void (*read)(CArchive&)) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  try {
    read(ar);
  } catch (CArchiveException* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return CArchiveException::none;
}

CString Repeat(int n) { return CString(static_cast<WCHAR>('x'), n); }
}  // namespace

TEST(CArchiveTest, StringLengthForms) {
  struct Case { int length; std::vector<BYTE> prefix; };
  const Case cases[] = {
      {0, {0xFF, 0xFE, 0xFF, 0x00}},
      {254, {0xFF, 0xFE, 0xFF, 0xFE}},
      {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    static int length;
    length = c.length;
    std::vector<BYTE> bytes = Stored([](CArchive& ar) { ar << Repeat(length); });
    ASSERT_EQ(c.prefix.size() + 2u * c.length, bytes.size()) << c.length;
    EXPECT_EQ(c.prefix, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size()))) << c.length;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_EQ(Repeat(c.length), back);
  }
  std::vector<BYTE> year = Stored([](CArchive& ar) { ar << CString(_T("2010")); });
  EXPECT_EQ((std::vector<BYTE>{0xFF, 0xFE, 0xFF, 0x04, 0x32, 0x00, 0x30, 0x00, 0x31, 0x00, 0x30, 0x00}), year);
}

TEST(CArchiveTest, IntsCountsAndAnsiStrings) {
  std::vector<BYTE> bytes = Stored([](CArchive& ar) {
    ar << -2 << static_cast<unsigned int>(0x00FF0000u);
    ar.WriteCount(70000);
    ar.WriteCount(3);
  });
  EXPECT_EQ((std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 0x03, 0x00}), bytes);

  // An 8-bit string of an older archive: a length byte, then Windows-1252 bytes.
  std::vector<BYTE> ansi = {0x03, 'a', 0xE9, 0x80, 0xFF, 0x02, 0x00, 'o', 'k'};
  CMemFile file(ansi.data(), static_cast<UINT>(ansi.size()));
  CArchive ar(&file, CArchive::load);
  CString a, b;
  ar >> a >> b;
  EXPECT_EQ(CString(_T("a\x00E9\x20AC")), a);
  EXPECT_EQ(CString(_T("ok")), b);
}

TEST(CArchiveTest, DamagedArchivesFailAtOnce) {
  // A string cut in the middle, a length of four billion, and a count of two billion over a
  // few bytes: each an end-of-file error, none allocating what it announces.
  EXPECT_EQ(CArchiveException::endOfFile,
            LoadCause({0xFF, 0xFE, 0xFF, 0x04, 0x32, 0x00, 0x30}, [](CArchive& ar) { CString s; ar >> s; }));
  EXPECT_EQ(CArchiveException::endOfFile,
            LoadCause({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x00}, [](CArchive& ar) { CString s; ar >> s; }));
  EXPECT_EQ(CArchiveException::endOfFile,
            LoadCause({0xFF, 0xFF, 0x00, 0x94, 0x35, 0x77, 0x00}, [](CArchive& ar) { CStringArray a; a.Serialize(ar); }));
  EXPECT_EQ(CArchiveException::endOfFile,
            LoadCause({0xFF, 0xFF, 0x00, 0x94, 0x35, 0x77}, [](CArchive& ar) { CMapStringToString m; m.Serialize(ar); }));
  EXPECT_EQ(CArchiveException::endOfFile, LoadCause({0x01, 0x02}, [](CArchive& ar) { int i; ar >> i; }));
  EXPECT_EQ(CArchiveException::none, LoadCause({0x01, 0x02, 0x03, 0x04}, [](CArchive& ar) { int i; ar >> i; }));
}

TEST(CArchiveTest, MapStoresInIterationOrderAndLoadsEveryEntry) {
  std::vector<BYTE> bytes = Stored([](CArchive& ar) {
    CMapStringToString map;
    map.SetAt(_T("0"), _T("x"));
    map.SetAt(_T("1024"), _T("y"));
    map.Serialize(ar);
  });
  // Count 2, then "1024" (bucket 1) before "0" (bucket 14).
  std::vector<BYTE> expected = {0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x04, '1', 0, '0', 0, '2', 0, '4', 0, 0xFF, 0xFE, 0xFF, 0x01, 'y', 0,
                                0xFF, 0xFE, 0xFF, 0x01, '0', 0, 0xFF, 0xFE, 0xFF, 0x01, 'x', 0};
  EXPECT_EQ(expected, bytes);
}

TEST(CFileTest, OpenFailureReportsTheCause) {
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(_T("no-such-folder\\no-such-file.bin"), CFile::modeRead, &error));
  EXPECT_TRUE(error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath);
  try {
    CFile thrown(_T("no-such-folder\\no-such-file.bin"), CFile::modeRead);
    ADD_FAILURE() << "no exception";
  } catch (CFileException* e) {
    EXPECT_NE(CFileException::none, e->m_cause);
    e->Delete();
  }
}
