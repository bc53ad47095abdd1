// CArchive: the class library's byte format, and damaged archives refused at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afx/afx.h"

namespace {
// Pins down the bytes CArchive writes and accepts, and the causes and system codes that file calls
// report. The archive tests stay in memory: Stored collects what a callback writes, and LoadCause
// hands bytes to a reading callback and turns a thrown archive exception into a plain number. Both
// take bare function pointers, so the lambdas given to them cannot capture. The file tests work on
// disk in a ScratchFolder, which has to be alive while its paths are used.
std::vector<BYTE> Stored(void (*write)(CArchive&)) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  // Closing comes before the bytes are taken, so that anything the archive still holds reaches the
  // file.
  ar.Close();
  return file.Data();
}

int LoadCause(const std::vector<BYTE>& bytes, void (*read)(CArchive&)) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  try {
    read(ar);
  } catch (CArchiveException* e) {
    // The exception arrives by pointer and belongs to the catcher: the cause is copied out before
    // Delete ends the object.
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return CArchiveException::none;
}

CString Repeat(int n) { return CString(static_cast<WCHAR>('x'), n); }
}  // namespace

// After the mark FF FE FF the length takes the shortest form that fits: one byte up to 254, FF and
// 16 bits up to 0xFFFD, then FF FF FF and 32 bits. The cases sit on both sides of each border,
// because the all-ones values are escapes and cannot be lengths.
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
    // Static, because a lambda without captures can still read it.
    static int length;
    length = c.length;
    std::vector<BYTE> bytes = Stored([](CArchive& ar) { ar << Repeat(length); });
    // Two bytes a unit follow the prefix: length 254 gives 4 + 508 = 512. This is an ASSERT
    // because the next line slices off the prefix and needs that many bytes.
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
  // Numbers are little-endian. 70000 is 0x00011170, too large for a 16-bit count, so FF FF
  // announces the 32-bit form 70 11 01 00, while 3 takes two bytes.
  EXPECT_EQ((std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 0x03, 0x00}), bytes);

  // An 8-bit string of an older archive: a length byte, then Windows-1252 bytes.
  std::vector<BYTE> ansi = {0x03, 'a', 0xE9, 0x80, 0xFF, 0x02, 0x00, 'o', 'k'};
  CMemFile file(ansi.data(), static_cast<UINT>(ansi.size()));
  CArchive ar(&file, CArchive::load);
  CString a, b;
  ar >> a >> b;
  // 0xE9 keeps its value, but 0x80 is the euro sign, U+20AC. The second string announces its
  // length in the longer form, FF and then 02 00.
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
  // FF FF leads to the 32-bit count 0x77359400, with a single byte left for the first string.
  EXPECT_EQ(CArchiveException::endOfFile,
            LoadCause({0xFF, 0xFF, 0x00, 0x94, 0x35, 0x77, 0x00}, [](CArchive& ar) { CStringArray a; a.Serialize(ar); }));
  EXPECT_EQ(CArchiveException::endOfFile,
            LoadCause({0xFF, 0xFF, 0x00, 0x94, 0x35, 0x77}, [](CArchive& ar) { CMapStringToString m; m.Serialize(ar); }));
  EXPECT_EQ(CArchiveException::endOfFile, LoadCause({0x01, 0x02}, [](CArchive& ar) { int i; ar >> i; }));
  // The counterpart of the line above: exactly four bytes are enough for an int.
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
  // "0" was inserted first yet is stored last, so the bytes depend on how the map spreads keys
  // over its buckets; a change of hash or table size changes the stored form.
  EXPECT_EQ(expected, bytes);
}

TEST(CFileTest, OpenFailureReportsTheCause) {
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(_T("no-such-folder\\no-such-file.bin"), CFile::modeRead, &error));
  // Both the folder and the file are absent, and either may be named as the cause.
  EXPECT_TRUE(error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath);
  try {
    CFile thrown(_T("no-such-folder\\no-such-file.bin"), CFile::modeRead);
    // The constructor has no result to return, so it throws where Open returns FALSE; reaching
    // this line means it did not.
    ADD_FAILURE() << "no exception";
  } catch (CFileException* e) {
    EXPECT_NE(CFileException::none, e->m_cause);
    e->Delete();
  }
}

namespace {
// A folder of its own below the test's working folder, removed with what it holds.
class ScratchFolder {
 public:
  // Clearing first removes what a run that was cut short may have left behind.
  ScratchFolder() : m_path(std::filesystem::current_path() / "lv_file_test") {
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directory(m_path);
  }
  ~ScratchFolder() { std::filesystem::remove_all(m_path); }
  // The path is relative, so it matches m_path only while the working folder stays the same.
  CString operator/(const char* name) const { return CString(_T("lv_file_test\\")) + StringFromUtf8(name); }

 private:
  std::filesystem::path m_path;
};

void WriteFile(const CString& path, const char* text) {
  // Without modeNoTruncate an existing file is emptied, which lets a shorter text replace a longer
  // one whole.
  CFile file(path, CFile::modeCreate | CFile::modeWrite);
  file.Write(text, static_cast<UINT>(std::char_traits<char>::length(text)));
  file.Close();
}

std::string ReadFile(const CString& path) {
  CFile file(path, CFile::modeRead);
  std::string text(static_cast<size_t>(file.GetLength()), '\0');
  if (!text.empty()) {
    EXPECT_EQ(text.size(), file.Read(&text[0], static_cast<UINT>(text.size())));
  }
  return text;
}
}  // namespace

TEST(CFileTest, FailuresGiveTheCauseAndTheErrorCodeOfWindows) {
  ScratchFolder scratch;
  WriteFile(scratch / "there.txt", "there");
  CreateDirectoryW(scratch / "folder", nullptr);
  struct Case {
    const char* name;
    UINT flags;
    int cause;
    LONG error;
  };
  // A missing last name is fileNotFound, a missing folder on the way is badPath even when
  // creating, and opening a folder as a file is accessDenied.
  const Case cases[] = {
      {"missing.txt", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {"missing\\file.txt", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {"missing\\file.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {"folder", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(scratch / c.name, c.flags, &error)) << c.name;
    EXPECT_EQ(c.cause, error.m_cause) << c.name;
    EXPECT_EQ(c.error, error.m_lOsError) << c.name;
    EXPECT_EQ(scratch / c.name, error.m_strFileName);
  }
  EXPECT_EQ("there", ReadFile(scratch / "there.txt"));
}

TEST(CFileTest, OpenModesCreateTruncateKeepAndSeek) {
  ScratchFolder scratch;
  CString path = scratch / "file.bin";
  WriteFile(path, "0123456789");
  {
    // modeNoTruncate keeps the ten bytes that modeCreate alone would drop. The block closes the
    // file before it is read again by name.
    CFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(10u, file.GetLength());
    EXPECT_EQ(4u, file.Seek(4, CFile::begin));
    file.Write("ab", 2);
    EXPECT_EQ(6u, file.GetPosition());
    EXPECT_EQ(8u, file.Seek(-2, CFile::end));
    char tail[4] = {};
    EXPECT_EQ(2u, file.Read(tail, 4));  // fewer at the end of the file
    EXPECT_EQ(std::string("89"), std::string(tail, 2));
    try {
      // The read ended at position 10, so 20 back would land before the start of the file.
      file.Seek(-20, CFile::current);
      ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
      EXPECT_EQ(CFileException::badSeek, e->m_cause);
      e->Delete();
    }
  }
  EXPECT_EQ("0123ab6789", ReadFile(path));
  WriteFile(path, "new");
  EXPECT_EQ("new", ReadFile(path));
}

TEST(CFileTest, CopyingAndMakingFoldersReportAsWindowsDoes) {
  ScratchFolder scratch;
  WriteFile(scratch / "a.txt", "a");
  WriteFile(scratch / "b.txt", "b");
  struct Case {
    const char* what;
    BOOL ok;
    DWORD error;
  };
  auto copy = [&](const char* from, const char* to, BOOL failIfExists) {
    BOOL ok = CopyFileW(scratch / from, scratch / to, failIfExists);
    // The error code is read only after a failure, since a call that succeeds need not reset it.
    return Case{from, ok, ok ? 0 : GetLastError()};
  };
  auto folder = [&](const char* name) {
    BOOL ok = CreateDirectoryW(scratch / name, nullptr);
    return Case{name, ok, ok ? 0 : GetLastError()};
  };
  const Case expected[] = {
      {"a.txt", TRUE, 0},
      {"a.txt", FALSE, ERROR_FILE_EXISTS},
      {"a.txt", FALSE, ERROR_SHARING_VIOLATION},
      {"missing.txt", FALSE, ERROR_FILE_NOT_FOUND},
      {"a.txt", FALSE, ERROR_PATH_NOT_FOUND},
      {"sub", TRUE, 0},
      {"sub", FALSE, ERROR_ALREADY_EXISTS},
      {"none\\sub", FALSE, ERROR_PATH_NOT_FOUND},
  };
  // A braced list is evaluated from left to right, so the first "sub" makes the folder that the
  // second one finds. The order has to match expected, as the loop compares by index.
  const Case actual[] = {
      copy("a.txt", "c.txt", TRUE),
      copy("a.txt", "b.txt", TRUE),
      copy("a.txt", "a.txt", FALSE),
      copy("missing.txt", "d.txt", FALSE),
      copy("a.txt", "none\\d.txt", FALSE),
      folder("sub"),
      folder("sub"),
      folder("none\\sub"),
  };
  for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
    EXPECT_EQ(expected[i].ok, actual[i].ok) << i << " " << actual[i].what;
    EXPECT_EQ(expected[i].error, actual[i].error) << i << " " << actual[i].what;
  }
  EXPECT_EQ("a", ReadFile(scratch / "c.txt"));
  EXPECT_EQ("b", ReadFile(scratch / "b.txt"));
  EXPECT_EQ("a", ReadFile(scratch / "a.txt"));  // not emptied by the copy onto itself
}
