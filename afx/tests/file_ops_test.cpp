// Whole files replaced only when complete, folders made level by level, and what paths name.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "afx/afx.h"
#include "afx/file_ops.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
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
    EXPECT_NE(std::string::npos, temporary.find(".~")) << temporary;
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_EQ(name.substr(0, 10), temporary.substr(1, 10));
    EXPECT_EQ(std::set<std::string>{name}, scratch.Names());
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
