// Whole files replaced only when complete, folders made level by level, and what paths name.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "afx/afx.h"
#include "afx/file_ops.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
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
