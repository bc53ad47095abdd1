// Whole files replaced only when complete, folders made level by level, what paths name and
// which file they reach, and copies that keep their source.
#include "afx/file_ops.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "afx/afx.h"
#include "afx/platform_io.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#endif

namespace {

// A folder of its own below the current one, removed with what it holds at the end.
class Scratch {
 public:
  Scratch() : m_folder(_T("lv-file-ops-test")) {
    Remove();
    EXPECT_TRUE(AfxCreateFolderPath(m_folder));
  }
  ~Scratch() { Remove(); }
  CString Path(const char* name) const { return m_folder + _T("\\") + StringFromUtf8(name); }

  // The names in the folder (one level).
  std::set<std::string> Names() const {
    std::set<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(m_folder + _T("\\*"), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      std::string name = Utf8FromString(found.cFileName);
      if (name != "." && name != "..") names.insert(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
#else
    std::string native;
    LvMapWindowsPath(m_folder, native);
    if (DIR* dir = opendir(native.c_str())) {
      while (dirent* entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.insert(entry->d_name);
      closedir(dir);
    }
#endif
    return names;
  }

 private:
  void Remove() {
    for (int pass = 0; pass < 3; ++pass) RemoveBelow(m_folder);
  }
  void RemoveBelow(const CString& folder) {
    std::vector<CString> entries;
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(folder + _T("\\*"), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        CString name(found.cFileName);
        if (name != _T(".") && name != _T("..")) entries.push_back(folder + _T("\\") + name);
      } while (FindNextFileW(h, &found));
      FindClose(h);
    }
    for (const CString& e : entries) {
      if (AfxGetPathKind(e) == LvPathKind::folder) RemoveBelow(e);
      else DeleteFileW(e);
    }
    RemoveDirectoryW(folder);
#else
    std::string native;
    LvMapWindowsPath(folder, native);
    if (DIR* dir = opendir(native.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") entries.push_back(folder + _T("\\") + StringFromUtf8(name));
      }
      closedir(dir);
    }
    for (const CString& e : entries) {
      if (AfxGetPathKind(e) == LvPathKind::folder) RemoveBelow(e);
      std::string path;
      LvMapWindowsPath(e, path);
      std::remove(path.c_str());
    }
    std::remove(native.c_str());
#endif
  }
  CString m_folder;
};

std::string Contents(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return "<none>";
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  if (!bytes.empty()) file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
  return bytes;
}

int FailureCause(const CString& path, const std::function<void(CFile&)>& write) {
  try {
    AfxReplaceFile(path, write);
  } catch (CFileException* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return CFileException::none;
}

int CopyFailureCause(const CString& from, const CString& to) {
  try {
    AfxCopyFile(from, to);
  } catch (CFileException* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return CFileException::none;
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The path of the system for a Windows path, as a program of the system (or Wine) reads it.
std::string SystemPathOf(const CString& path) {
#ifdef _WIN32
  WCHAR full[MAX_PATH];
  const DWORD n = GetFullPathNameW(path, MAX_PATH, full, nullptr);
  CString unix(full, static_cast<int>(n));
  unix = unix.Mid(2);  // the test's folder lies on Z:, which Wine maps to the system's root
  unix.Replace('\\', '/');
  return Utf8FromString(unix);
#else
  std::string native;
  LvMapWindowsPath(path, native);
  return native;
#endif
}

// Runs a program of the system and waits until done() holds. Under Wine, whose Windows programs
// cannot make or remove a symbolic link, the system's ln and rm do it: Wine starts the system's
// programs as it starts its own, but does not wait for them to end.
#ifdef _WIN32
void RunSystemProgram(const wchar_t* program, const CString& commandLine, const std::function<bool()>& done) {
  std::vector<WCHAR> line(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  ASSERT_TRUE(CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int wait = 0; wait < 1000 && !done(); ++wait) Sleep(10);
  ASSERT_TRUE(done()) << Utf8FromString(commandLine);
}

bool Listed(const CString& path) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(path, &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

CString Quoted(const std::string& text) { return _T("\"") + StringFromUtf8(text) + _T("\""); }
#endif

// Symbolic links a test plants, each holding a path (of the system, or relative to the link's
// folder), removed when it ends, before the folder that holds them.
class PlantedLinks {
 public:
  ~PlantedLinks() {
    for (const CString& link : m_links) {
#ifdef _WIN32
      RunSystemProgram(L"Z:\\usr\\bin\\rm", _T("rm ") + Quoted(SystemPathOf(link)), [&] { return !Listed(link); });
#else
      unlink(SystemPathOf(link).c_str());
#endif
    }
  }
  void Plant(const std::string& target, const CString& link) {
    m_links.push_back(link);
#ifdef _WIN32
    RunSystemProgram(L"Z:\\usr\\bin\\ln", _T("ln -s ") + Quoted(target) + _T(" ") + Quoted(SystemPathOf(link)),
                     [&] { return Listed(link); });
#else
    ASSERT_EQ(0, symlink(target.c_str(), SystemPathOf(link).c_str())) << Utf8FromString(link);
#endif
  }

 private:
  std::vector<CString> m_links;
};

// A second name for the file at existing.
void HardLink(const CString& existing, const CString& link) {
#ifdef _WIN32
  ASSERT_TRUE(CreateHardLinkW(link, existing, nullptr)) << GetLastError();
#else
  ASSERT_EQ(0, ::link(SystemPathOf(existing).c_str(), SystemPathOf(link).c_str()));
#endif
}

LvFileIdentity IdentityOf(const CString& path) {
  LvFileIdentity identity = {0, 0};
  EXPECT_TRUE(AfxGetFileIdentity(path, identity)) << Utf8FromString(path);
  return identity;
}

// The time of a file's last change, in seconds since 1970 (whole seconds: both systems keep them).
long long ModifiedAt(const CString& path) {
#ifdef _WIN32
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return -1;
  const unsigned long long ticks =
      (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return static_cast<long long>(ticks / 10000000ULL) - 11644473600LL;
#else
  struct stat st;
  return stat(SystemPathOf(path).c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
#endif
}

void SetModifiedAt(const CString& path, long long seconds) {
#ifdef _WIN32
  HANDLE h =
      CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  const unsigned long long ticks = static_cast<unsigned long long>(seconds + 11644473600LL) * 10000000ULL;
  FILETIME time = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  EXPECT_TRUE(SetFileTime(h, nullptr, &time, &time));
  CloseHandle(h);
#else
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, SystemPathOf(path).c_str(), times, 0));
#endif
}

// The names a test's replacements draw, in turn: 1, 2, 3 ... as sixteen hexadecimal digits.
unsigned long long g_nextName = 0;
unsigned long long CountedNames() { return ++g_nextName; }

// While it lives, new files take the counted names, starting again from 1.
class ForeseenNames {
 public:
  ForeseenNames() {
    g_nextName = 0;
    AfxSetTemporaryNameSource(CountedNames);
  }
  ~ForeseenNames() { AfxSetTemporaryNameSource(nullptr); }
  // The name of the new file that draw number `draw` gives for a file of that name.
  static std::string Name(const std::string& file, unsigned long long draw) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", draw);
    return "." + file + ".~" + digits + ".tmp";
  }
};

}  // namespace

TEST(FileOpsTest, ReplaceFileWritesWholeAndReplaces) {
  Scratch scratch;
  const CString path = scratch.Path("page.html");
  AfxReplaceFile(path, "old page", 8);
  EXPECT_EQ("old page", Contents(path));
  AfxReplaceFile(path, "the new page", 12);
  EXPECT_EQ("the new page", Contents(path));
  AfxReplaceFile(path, "", 0);
  EXPECT_EQ("", Contents(path));
  EXPECT_EQ(std::set<std::string>{"page.html"}, scratch.Names());
}

// A write that fails part way (as on a full disk) leaves the old file as it was, and nothing else.
TEST(FileOpsTest, FailedWriteLeavesTheOldFile) {
  Scratch scratch;
  const CString path = scratch.Path("project.lvp");
  AfxReplaceFile(path, "old record", 10);
  int cause = FailureCause(path, [](CFile& file) {
    file.Write("half a new rec", 14);
    AfxThrowFileException(CFileException::diskFull);
  });
  EXPECT_EQ(CFileException::diskFull, cause);
  EXPECT_EQ("old record", Contents(path));
  EXPECT_EQ(std::set<std::string>{"project.lvp"}, scratch.Names());
  // Any exception, not only the file's own.
  EXPECT_THROW(AfxReplaceFile(path, [](CFile& file) {
    file.Write("x", 1);
    throw std::runtime_error("stopped");
  }), std::runtime_error);
  EXPECT_EQ("old record", Contents(path));
  EXPECT_EQ(std::set<std::string>{"project.lvp"}, scratch.Names());
}

// A folder in the file's place, or a missing folder, is refused and left alone.
TEST(FileOpsTest, ReplaceFileRefusesFoldersAndMissingFolders) {
  Scratch scratch;
  const CString folder = scratch.Path("taken");
  ASSERT_TRUE(AfxCreateFolderPath(folder));
  EXPECT_NE(CFileException::none, FailureCause(folder, [](CFile& file) { file.Write("x", 1); }));
  EXPECT_EQ(LvPathKind::folder, AfxGetPathKind(folder));
  EXPECT_NE(CFileException::none, FailureCause(scratch.Path("missing\\file.txt"), [](CFile&) {}));
  EXPECT_EQ(std::set<std::string>{"taken"}, scratch.Names());
}

TEST(FileOpsTest, PathKindsAndFolders) {
  Scratch scratch;
  EXPECT_EQ(LvPathKind::missing, AfxGetPathKind(scratch.Path("nothing")));
  EXPECT_EQ(LvPathKind::missing, AfxGetPathKind(scratch.Path("nothing\\below")));
  EXPECT_TRUE(AfxCreateFolderPath(scratch.Path("a\\b\\c")));
  EXPECT_EQ(LvPathKind::folder, AfxGetPathKind(scratch.Path("a\\b\\c")));
  EXPECT_FALSE(AfxCreateFolderPath(scratch.Path("a\\b\\c")));  // exists already
  AfxReplaceFile(scratch.Path("a\\f"), "f", 1);
  EXPECT_EQ(LvPathKind::file, AfxGetPathKind(scratch.Path("a\\f")));
  EXPECT_FALSE(AfxCreateFolderPath(scratch.Path("a\\f\\g")));
  EXPECT_EQ(LvPathKind::file, AfxGetPathKind(scratch.Path("a\\f")));
#ifdef _WIN32
  EXPECT_EQ(LvPathKind::other, AfxGetPathKind(_T("nul")));
#else
  EXPECT_EQ(LvPathKind::other, AfxGetPathKind(_T("Z:\\dev\\null")));
#endif

  struct Case {
    const WCHAR* path;
    const WCHAR* parent;
  };
  const Case cases[] = {{_T("a\\b\\c.txt"), _T("a\\b")}, {_T("c.txt"), _T("")}, {_T("C:\\c.txt"), _T("C:\\")},
                        {_T("\\c.txt"), _T("\\")},       {_T("C:c.txt"), _T("C:")}, {_T("Z:\\a\\"), _T("Z:\\a")}};
  for (const Case& c : cases) EXPECT_EQ(CString(c.parent), AfxParentFolder(c.path)) << Utf8FromString(c.path);
}

// Names up to the longest a file system takes (255 bytes of UTF-8): the temporary name beside the
// file is cut to fit too, never in the middle of a character.
TEST(FileOpsTest, ReplaceFileTakesNamesUpToTheLongest) {
  const std::string names[] = {
      Repeated("n", 242), Repeated("n", 250), Repeated("n", 251) + ".lvp", Repeated("n", 255),
      Repeated("\xC3\xA9", 127) + "a",                     // 255 bytes in 128 characters
      Repeated("a", 231) + Repeated("\xF0\x9F\x98\x80", 6),  // four-byte characters where it is cut
      "short.lvp",
  };
  for (const std::string& name : names) {
    Scratch scratch;
    const CString path = scratch.Path(name.c_str());
    AfxReplaceFile(path, "first", 5);
    AfxReplaceFile(path, "second", 6);
    EXPECT_EQ("second", Contents(path)) << name.size() << " bytes";
    EXPECT_EQ(std::set<std::string>{name}, scratch.Names()) << name.size() << " bytes";
  }
}

// While it is written, the new file is a hidden one beside the old, within the longest name.
TEST(FileOpsTest, NewFileIsHiddenBesideTheOld) {
  for (const std::string& name : {std::string("index.html"), Repeated("x", 255)}) {
    Scratch scratch;
    const CString path = scratch.Path(name.c_str());
    AfxReplaceFile(path, "old", 3);
    std::set<std::string> during;
    AfxReplaceFile(path, [&](CFile& file) {
      file.Write("new", 3);
      during = scratch.Names();
    });
    ASSERT_EQ(2u, during.size());
    during.erase(name);
    const std::string temporary = *during.begin();
    EXPECT_EQ('.', temporary[0]) << temporary;
    EXPECT_EQ(".tmp", temporary.substr(temporary.size() - 4)) << temporary;
    // Sixteen hexadecimal digits from the system's random source, and nothing a writer could foresee.
    EXPECT_TRUE(std::regex_search(temporary, std::regex("\\.~[0-9a-f]{16}\\.tmp$"))) << temporary;
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_EQ(name.substr(0, 10), temporary.substr(1, 10));
    EXPECT_EQ(std::set<std::string>{name}, scratch.Names());
    // The next replacement of the same file, by the same process, draws another name.
    std::set<std::string> next;
    AfxReplaceFile(path, [&](CFile&) { next = scratch.Names(); });
    next.erase(name);
    ASSERT_EQ(1u, next.size());
    EXPECT_NE(temporary, *next.begin());
  }
}

// Anyone who can write into the folder may plant a file or a symbolic link at the name the new
// file will have. Neither is followed, emptied or moved: the new file is made only where nothing
// has its name, and another name is drawn. Through the link, the old way wrote over the file it
// names (natively) or moved that file away (the Windows host).
TEST(FileOpsTest, NewFileNeverTakesAPlantedName) {
  struct Writer {
    const char* what;
    std::function<void(const CString& path, const CString& source)> write;
  };
  const Writer writers[] = {
      {"a replacement", [](const CString& path, const CString&) { AfxReplaceFile(path, "new page", 8); }},
      {"a copy", [](const CString& path, const CString& source) { AfxCopyFile(source, path); }},
  };
  for (const Writer& writer : writers) {
    Scratch scratch;
    const CString path = scratch.Path("page.html"), source = scratch.Path("source.html");
    AfxReplaceFile(path, "old page", 8);
    AfxReplaceFile(source, "new page", 8);
    AfxReplaceFile(scratch.Path("victim.txt"), "victim", 6);
    const ForeseenNames names;
    const std::string linked = ForeseenNames::Name("page.html", 1), planted = ForeseenNames::Name("page.html", 2);
    PlantedLinks links;
    links.Plant("victim.txt", scratch.Path(linked.c_str()));
    AfxReplaceFile(scratch.Path(planted.c_str()), "planted", 7);
    g_nextName = 0;  // the planted file took a name of its own
    writer.write(path, source);
    EXPECT_EQ("new page", Contents(path)) << writer.what;
    EXPECT_EQ("victim", Contents(scratch.Path("victim.txt"))) << writer.what;
    EXPECT_EQ("victim", Contents(scratch.Path(linked.c_str()))) << writer.what << ": the link was moved or replaced";
    EXPECT_EQ("planted", Contents(scratch.Path(planted.c_str()))) << writer.what;
    EXPECT_EQ((std::set<std::string>{linked, planted, "page.html", "source.html", "victim.txt"}), scratch.Names())
        << writer.what;
  }
}

// A copy replaces the old file only once it is complete; a copy that cannot be made leaves it.
TEST(FileOpsTest, CopyFileReplacesWhole) {
  Scratch scratch;
  const CString from = scratch.Path("from.png"), to = scratch.Path("to.png");
  const std::string big(200000, 'b');
  struct Case {
    std::string source;
    std::string old;
  };
  const Case cases[] = {{"picture", "<none>"}, {big, "a smaller old picture"}, {"", big}, {"small", big}};
  for (const Case& c : cases) {
    AfxReplaceFile(from, c.source.data(), c.source.size());
    if (c.old != "<none>") AfxReplaceFile(to, c.old.data(), c.old.size());
    AfxCopyFile(from, to);
    EXPECT_EQ(c.source, Contents(to)) << c.source.size() << " bytes over " << c.old.size();
  }
  AfxCopyFile(to, to);  // onto itself
  EXPECT_EQ("small", Contents(to));

  EXPECT_EQ(CFileException::fileNotFound, CopyFailureCause(scratch.Path("missing.png"), to));
  ASSERT_TRUE(AfxCreateFolderPath(scratch.Path("folder.png")));
  EXPECT_NE(CFileException::none, CopyFailureCause(scratch.Path("folder.png"), to));
  EXPECT_NE(CFileException::none, CopyFailureCause(from, scratch.Path("no folder\\to.png")));
  EXPECT_EQ("small", Contents(to));
  EXPECT_EQ((std::set<std::string>{"folder.png", "from.png", "to.png"}), scratch.Names());
}

// A copy is its source's picture: it keeps the source's time of last change, where a file written
// anew has the time it was written.
TEST(FileOpsTest, CopyKeepsTheSourcesTime) {
  Scratch scratch;
  const CString from = scratch.Path("photo.jpg"), to = scratch.Path("copy.jpg"), written = scratch.Path("written.jpg");
  const long long kThen = 1500000000;  // July 2017
  for (const char* old : {"", "an older copy"}) {
    if (*old) AfxReplaceFile(to, old, strlen(old));
    AfxReplaceFile(from, "photograph", 10);
    SetModifiedAt(from, kThen);
    AfxCopyFile(from, to);
    EXPECT_EQ("photograph", Contents(to));
    EXPECT_EQ(kThen, ModifiedAt(to)) << (*old ? "over an old copy" : "a new copy");
    EXPECT_EQ(kThen, ModifiedAt(from));
  }
  AfxReplaceFile(written, "photograph", 10);
  EXPECT_GT(ModifiedAt(written), kThen);
}

// A copy onto its own source under another spelling leaves the file as it is, its identity and
// its other names too: replacing it by a copy of itself would give it a new identity and cut a
// hard link from it.
TEST(FileOpsTest, CopyOntoItselfLeavesTheFile) {
  Scratch scratch;
  ASSERT_TRUE(AfxCreateFolderPath(scratch.Path("pics")));
  const CString source = scratch.Path("pics\\a.png");
  AfxReplaceFile(source, "original", 8);
  HardLink(source, scratch.Path("other-name.png"));
  PlantedLinks links;
  links.Plant("pics", scratch.Path("linked"));
  const LvFileIdentity identity = IdentityOf(source);
  const char* spellings[] = {"pics\\a.png", "PICS\\A.PNG", "linked\\a.png", "other-name.png"};
  for (const char* spelling : spellings) {
    AfxCopyFile(source, scratch.Path(spelling));
    EXPECT_EQ(identity, IdentityOf(source)) << spelling;
    EXPECT_EQ(identity, IdentityOf(scratch.Path("other-name.png"))) << spelling;
    EXPECT_EQ("original", Contents(source)) << spelling;
  }
  EXPECT_EQ((std::set<std::string>{"linked", "other-name.png", "pics"}), scratch.Names());
}

// Files are told apart by identity, not by name.
TEST(FileOpsTest, IdentityTellsFilesApart) {
  Scratch scratch;
  AfxReplaceFile(scratch.Path("a.txt"), "same", 4);
  AfxReplaceFile(scratch.Path("b.txt"), "same", 4);
  HardLink(scratch.Path("a.txt"), scratch.Path("c.txt"));
  EXPECT_EQ(IdentityOf(scratch.Path("a.txt")), IdentityOf(scratch.Path("A.TXT")));
  EXPECT_EQ(IdentityOf(scratch.Path("a.txt")), IdentityOf(scratch.Path("c.txt")));
  EXPECT_NE(IdentityOf(scratch.Path("a.txt")), IdentityOf(scratch.Path("b.txt")));
  // A replaced file is a new file.
  const LvFileIdentity before = IdentityOf(scratch.Path("b.txt"));
  AfxReplaceFile(scratch.Path("b.txt"), "new", 3);
  EXPECT_NE(before, IdentityOf(scratch.Path("b.txt")));
  LvFileIdentity none;
  EXPECT_FALSE(AfxGetFileIdentity(scratch.Path("missing.txt"), none));
  EXPECT_FALSE(AfxGetFileIdentity(_T(""), none));
}

// A folder's names come as the system stores them, in their letter case; a file's size comes in
// the same look as its kind.
TEST(FileOpsTest, FolderNamesAndSizesAsStored) {
  Scratch scratch;
  AfxReplaceFile(scratch.Path("Photo.PNG"), "12345", 5);
  ASSERT_TRUE(AfxCreateFolderPath(scratch.Path("Sub")));
  std::vector<CString> names;
  ASSERT_TRUE(AfxGetFolderNames(scratch.Path(""), names));
  std::set<std::string> listed;
  for (const CString& name : names) listed.insert(Utf8FromString(name));
  EXPECT_EQ((std::set<std::string>{"Photo.PNG", "Sub"}), listed);
  EXPECT_FALSE(AfxGetFolderNames(scratch.Path("missing"), names));
  ULONGLONG size = 0;
  LvFileIdentity identity = {0, 0};
  EXPECT_EQ(LvPathKind::file, AfxGetPathKind(scratch.Path("photo.png"), &size, &identity));
  EXPECT_EQ(5u, size);
  EXPECT_EQ(IdentityOf(scratch.Path("Photo.PNG")), identity);
  EXPECT_EQ(LvPathKind::folder, AfxGetPathKind(scratch.Path("sub"), &size));
}

// Another holder of the old file (a reader, another writer's own move) lets go after a moment:
// the replacement waits for it instead of failing (Wine refuses to move a file over an open one).
TEST(FileOpsTest, ReplaceFileWaitsForAHolderToLetGo) {
  Scratch scratch;
  const CString path = scratch.Path("held.lvp");
  AfxReplaceFile(path, "old record", 10);
  CFile reader(path, CFile::modeRead | CFile::typeBinary);
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    reader.Close();
  });
  int cause = FailureCause(path, [](CFile& file) { file.Write("new record", 10); });
  letGo.join();
  EXPECT_EQ(CFileException::none, cause);
  EXPECT_EQ("new record", Contents(path));
  EXPECT_EQ(std::set<std::string>{"held.lvp"}, scratch.Names());
}

#ifndef _WIN32
namespace {

std::string NativePath(const CString& path) {
  std::string native;
  LvMapWindowsPath(path, native);
  return native;
}

}  // namespace

// A Windows path reaches the file Wine would reach: each step that is not there as written is
// found in another letter case, and a step found nowhere stays as written.
TEST(FileOpsTest, PathsFindFilesInAnyLetterCase) {
  Scratch scratch;
  ASSERT_TRUE(AfxCreateFolderPath(scratch.Path("Pics\\sub")));
  ASSERT_TRUE(AfxCreateFolderPath(scratch.Path("lower")));
  AfxReplaceFile(scratch.Path("Pics\\Photo.PNG"), "p", 1);
  AfxReplaceFile(scratch.Path("Pics\\sub\\a.txt"), "a", 1);
  AfxReplaceFile(scratch.Path("lower\\x.txt"), "x", 1);
  struct Case {
    const char* windows;
    const char* native;
  };
  const Case cases[] = {
      {"Pics\\Photo.PNG", "Pics/Photo.PNG"},           {"pics\\photo.png", "Pics/Photo.PNG"},
      {"PICS\\SUB\\A.TXT", "Pics/sub/a.txt"},         {"LOWER\\X.TXT", "lower/x.txt"},
      {"pics\\new.png", "Pics/new.png"},               {"none\\deeper\\x.png", "none/deeper/x.png"},
      {"pics\\", "Pics/"},                             {"pics\\sub\\..\\photo.png", "Pics/sub/../Photo.PNG"},
      {"pics\\.\\PHOTO.png", "Pics/./Photo.PNG"},     {"Pics\\Photo.PNG\\x", "Pics/Photo.PNG/x"},
  };
  for (const Case& c : cases) {
    std::string native;
    ASSERT_TRUE(LvMapWindowsPath(scratch.Path(c.windows), native));
    EXPECT_EQ(std::string("lv-file-ops-test/") + c.native, native) << c.windows;
  }
}

// The old file's permissions stay, whatever the mode of a new file would be.
TEST(FileOpsTest, ReplaceFileKeepsTheMode) {
  Scratch scratch;
  const CString path = scratch.Path("private.lvp");
  for (mode_t mode : {0600, 0640, 0755, 0444}) {
    AfxReplaceFile(path, "old", 3);
    ASSERT_EQ(0, chmod(NativePath(path).c_str(), mode));
    AfxReplaceFile(path, "new", 3);
    struct stat st;
    ASSERT_EQ(0, stat(NativePath(path).c_str(), &st));
    EXPECT_EQ(mode, st.st_mode & 07777) << std::oct << mode;
    EXPECT_EQ("new", Contents(path));
    chmod(NativePath(path).c_str(), 0644);
  }
}

// The new file's permissions are set through the open file, never by its name: a link put in its
// place while it is written (by anyone who can write into the folder) does not pass them on to the
// file the link names.
TEST(FileOpsTest, ModeIsSetThroughTheOpenFile) {
  Scratch scratch;
  const CString path = scratch.Path("page.html"), victim = scratch.Path("victim.txt");
  AfxReplaceFile(path, "old", 3);
  ASSERT_EQ(0, chmod(NativePath(path).c_str(), 0640));
  AfxReplaceFile(victim, "victim", 6);
  ASSERT_EQ(0, chmod(NativePath(victim).c_str(), 0600));
  AfxReplaceFile(path, [&](CFile& file) {
    file.Write("new", 3);
    const std::string temporary = NativePath(file.GetFilePath());
    ASSERT_EQ(0, std::remove(temporary.c_str()));
    ASSERT_EQ(0, symlink("victim.txt", temporary.c_str()));
  });
  struct stat st;
  ASSERT_EQ(0, stat(NativePath(victim).c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);
  EXPECT_EQ("victim", Contents(victim));
}

// A file whose size the system does not tell (those of /proc say 0) is copied whole all the same,
// and so is one on another file system.
TEST(FileOpsTest, CopyReadsWhatTheKernelDoesNotCopy) {
  Scratch scratch;
  const CString to = scratch.Path("copy.txt");
  AfxCopyFile(_T("Z:\\proc\\version"), to);
  std::string version(4096, '\0');
  FILE* proc = std::fopen("/proc/version", "rb");
  ASSERT_TRUE(proc);
  version.resize(std::fread(&version[0], 1, version.size(), proc));
  std::fclose(proc);
  EXPECT_NE("", version);
  EXPECT_EQ(version, Contents(to));
  struct stat st;
  if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) {
    const CString other = _T("Z:\\dev\\shm\\lv-file-ops-test.txt");
    AfxReplaceFile(other, "on another file system", 22);
    AfxCopyFile(other, to);
    EXPECT_EQ("on another file system", Contents(to));
    std::remove("/dev/shm/lv-file-ops-test.txt");
  }
}

// A symbolic link stays a link: the file it names (through other links, relative or not, or not
// yet there) gets the new contents, and is replaced beside itself.
TEST(FileOpsTest, ReplaceFileWritesThroughSymbolicLinks) {
  Scratch scratch;
  ASSERT_TRUE(AfxCreateFolderPath(scratch.Path("real")));
  AfxReplaceFile(scratch.Path("real\\project.lvp"), "old", 3);
  ASSERT_EQ(0, symlink("real/project.lvp", NativePath(scratch.Path("relative.lvp")).c_str()));
  ASSERT_EQ(0, symlink("relative.lvp", NativePath(scratch.Path("chain.lvp")).c_str()));
  char folder[4096];
  ASSERT_TRUE(getcwd(folder, sizeof folder));
  const std::string absolute = std::string(folder) + "/" + NativePath(scratch.Path("real/project.lvp"));
  ASSERT_EQ(0, symlink(absolute.c_str(), NativePath(scratch.Path("absolute.lvp")).c_str()));
  ASSERT_EQ(0, symlink("real/later.lvp", NativePath(scratch.Path("dangling.lvp")).c_str()));

  for (const char* link : {"relative.lvp", "chain.lvp", "absolute.lvp", "dangling.lvp"}) {
    const std::string contents = std::string("through ") + link;
    AfxReplaceFile(scratch.Path(link), contents.data(), contents.size());
    struct stat st;
    ASSERT_EQ(0, lstat(NativePath(scratch.Path(link)).c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    EXPECT_EQ(contents, Contents(scratch.Path(link)));
  }
  EXPECT_EQ("through absolute.lvp", Contents(scratch.Path("real\\project.lvp")));
  EXPECT_EQ("through dangling.lvp", Contents(scratch.Path("real\\later.lvp")));
  EXPECT_EQ((std::set<std::string>{"absolute.lvp", "chain.lvp", "dangling.lvp", "real", "relative.lvp"}), scratch.Names());
}

// A process stopped while it writes (Ctrl+C, a request to end, a closed terminal) removes its
// new file and still ends by that signal; the old file stays.
TEST(FileOpsDeathTest, StoppedWriteLeavesNoNewFile) {
  // Each in a fresh process, which finds the signals as a terminal's program does (a script's
  // background job finds SIGINT ignored, and then is not stopped by it) before it writes a file.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int signal : signals) std::signal(signal, SIG_DFL);
  for (int signal : signals) {
    Scratch scratch;
    const CString path = scratch.Path("page.html");
    AfxReplaceFile(path, "old page", 8);
    EXPECT_EXIT(AfxReplaceFile(path, [&](CFile& file) {
                  file.Write("half a", 6);
                  raise(signal);
                }),
                testing::KilledBySignal(signal), "")
        << signal;
    EXPECT_EQ(std::set<std::string>{"page.html"}, scratch.Names()) << signal;
    EXPECT_EQ("old page", Contents(path));
  }
}
#endif

#ifndef _WIN32
// Makes a new file at path and takes it on for removal, a stop (SIGTERM) coming in between; the
// stop is carried out as the deferral ends. Exits 3 when the file cannot be made, 4 when the stop
// was lost.
[[noreturn]] void MakeAndTakeOnWithAStopBetween(const CString& path) {
  {
    const lvplatform::InterruptionsDeferred deferred;
    const lvplatform::OpenMode kNewFile = {false, true, lvplatform::OpenMode::createNew,
                                           lvplatform::OpenMode::shareAll};
    lvplatform::FileHandle file = nullptr;
    if (lvplatform::OpenFile(path, kNewFile, file) != ERROR_SUCCESS) std::_Exit(3);
    std::raise(SIGTERM);
    lvplatform::RemoveOnInterruption(path);
  }
  std::_Exit(4);
}

// A stop that comes after a new file is made and before it is taken on for removal waits until it
// is taken on, then removes it and ends the process by its signal. A Ctrl+C at that moment, which
// a test from outside hit now and then, left the new file behind.
TEST(FileOpsDeathTest, AStopBetweenMakingAFileAndTakingItOnRemovesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Scratch scratch;
  const CString path = scratch.Path("made.tmp");
  EXPECT_EXIT(MakeAndTakeOnWithAStopBetween(path), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(std::set<std::string>{}, scratch.Names());
}
#endif
