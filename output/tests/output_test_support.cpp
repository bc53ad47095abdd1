// Helpers of the output tests.
#include "output/tests/output_test_support.h"

#ifndef _WIN32
#include "module/native_resources.h"
#endif

#include <algorithm>
#include <cctype>
#include <functional>

#ifdef _WIN32
#include <direct.h>
#else
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Turns generated text into string lists that a test can compare, and gives tests real folders and
// files to work on. Lines cuts a text at each CR LF and puts a marker in place of an unfinished
// tail, so "a\r\nb" gives "a" and "<no CR LF>". Rule, Selectors and LeakingDeclarations work on
// that list, the last one handing the lines inside a rule to DeclarationLeak. The folder helpers
// exist twice, on Win32 calls and on POSIX calls, where Native first turns a Windows path into a
// local one; ReadFileBytes and WriteFileBytes serve both builds through CFile.
std::vector<std::string> Lines(const CString& text) {
  std::string s = Utf8FromString(text);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF>");
      break;
    }
    lines.push_back(s.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The selector must equal a whole line, and only its first match counts. If no "}" follows, the
// result runs to the end of the text.
std::vector<std::string> Rule(const CString& css, const std::string& selector) {
  std::vector<std::string> lines = Lines(css);
  auto first = std::find(lines.begin(), lines.end(), selector);
  if (first == lines.end()) return {};
  auto last = std::find(first, lines.end(), std::string("}"));
  return std::vector<std::string>(first, last == lines.end() ? last : last + 1);
}

std::vector<std::string> Selectors(const CString& css) {
  std::vector<std::string> lines = Lines(css), selectors;
  // Starts at 1 because the selector is read from the line before the brace; a "{" on the very
  // first line has none.
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i] == "{") selectors.push_back(lines[i - 1]);
  return selectors;
}

// Scans from left to right and names the first problem it meets, so a line with several gives only
// one.
std::string DeclarationLeak(const std::string& line) {
  if (line.size() < 4 || line.compare(0, 3, "   ") != 0 || line.back() != ';') return "not a declaration line";
  // A stack of the brackets still open. In "calc([1px)]" the ")" meets "[" on top, which gives "an
  // unpaired )".
  std::string open;
  for (size_t i = 3; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '{' || c == '}' || c == '<' || c == '"' || c == '\'') return std::string("a raw ") + c;
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') return "a comment";
    if (c == '(' || c == '[') open += c;
    if (c == ')' || c == ']') {
      if (open.empty() || open.back() != (c == ')' ? '(' : '[')) return std::string("an unpaired ") + c;
      open.pop_back();
    }
    if (c == '\\') {
      // Counts the hex digits after the backslash: one to six, then a blank, without which a
      // following hex digit would join the escape. For "\7d body" digits is 2, and i moves by 3
      // onto the blank, which the loop then steps over.
      size_t digits = 0;
      while (i + 1 + digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + 1 + digits]))) ++digits;
      if (digits == 0 || digits > 6 || i + 1 + digits >= line.size() || line[i + 1 + digits] != ' ') return "a bare backslash";
      i += digits + 1;
    }
  }
  // Reports the innermost bracket still open, the last one pushed.
  return open.empty() ? "" : "an unclosed " + open.substr(open.size() - 1);
}

std::vector<std::string> LeakingDeclarations(const CString& css) {
  std::vector<std::string> leaks;
  bool inRule = false;
  for (const std::string& line : Lines(css)) {
    if (line == "{" || line == "}") {
      inRule = line == "{";
    } else if (inRule) {
      const std::string leak = DeclarationLeak(line);
      if (!leak.empty()) leaks.push_back(line + " (" + leak + ")");
    }
  }
  return leaks;
}

const std::vector<const WCHAR*>& HostileLengths() {
  // Static, so the list is built once and the returned reference stays valid after the call.
  static const std::vector<const WCHAR*> lengths = {
      _T("1px}body{background:red"), _T("calc(100vh - 20px"), _T("1px/*"), _T("1px\\"), _T("20px)"),
      _T("calc([1px)]"), _T("(')'"), _T("1px\"x"), _T("1px</style>"), _T("1px;}\\")};
  return lengths;
}

namespace {
int g_scratchCount = 0;

#ifndef _WIN32
// The test program's own resources (fixtures/), under the null handle that stands for the
// program itself, as on Windows.
struct RegisterTestResources {
  // Runs while globals are initialised, so no test has to register the resources itself.
  RegisterTestResources() { LvRegisterNativeResources(nullptr, LvModuleResources(), LvModuleResourceCount()); }
} g_registerTestResources;
#endif
}  // namespace

#ifdef _WIN32

ScratchFolder::ScratchFolder() {
  WCHAR temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  CString base(temp);
  if (base.IsEmpty() || base[base.GetLength() - 1] != '\\') base += _T("\\");
  // CreateDirectoryW fails for a name that exists, so success means the folder is new. Process
  // 1234 tries lv-output-1234-1 first, then -2; the process id keeps parallel runs apart.
  for (;;) {
    CString candidate;
    candidate.Format(_T("%slv-output-%lu-%d"), base.GetString(), GetCurrentProcessId(), ++g_scratchCount);
    if (CreateDirectoryW(candidate, nullptr)) {
      m_path = candidate + _T("\\");
      return;
    }
  }
}

namespace {
// Empties the folder before removing it, because RemoveDirectoryW only takes empty folders.
void RemoveTree(const CString& folder) {
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(folder + _T("\\*"), &data);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      CString name(data.cFileName);
      // Following "." or ".." would recurse into this folder again or climb out of it.
      if (name == _T(".") || name == _T("..")) continue;
      CString path = folder + _T("\\") + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
      else DeleteFileW(path);
    } while (FindNextFileW(h, &data));
    // Closed before the removal below, as an open search handle can keep the folder from going.
    FindClose(h);
  }
  RemoveDirectoryW(folder);
}

// Adds entries in the order the system lists them; Tree sorts the result afterwards.
void Walk(const CString& folder, const std::string& prefix, std::vector<std::string>& out) {
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(folder + _T("\\*"), &data);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    CString name(data.cFileName);
    if (name == _T(".") || name == _T("..")) continue;
    std::string rel = prefix + Utf8FromString(name);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out.push_back(rel + "/");
      Walk(folder + _T("\\") + name, rel + "/", out);
    } else {
      out.push_back(rel);
    }
  } while (FindNextFileW(h, &data));
  FindClose(h);
}

CString WithoutTrailingBackslash(const CString& path) {
  CString p = path;
  while (p.GetLength() > 1 && p[p.GetLength() - 1] == '\\') p = p.Left(p.GetLength() - 1);
  return p;
}
}  // namespace

ScratchFolder::~ScratchFolder() { RemoveTree(WithoutTrailingBackslash(m_path)); }

bool FileExists(const CString& path) {
  DWORD a = GetFileAttributesW(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const CString& path) {
  DWORD a = GetFileAttributesW(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would pass
  // as a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> Tree(const CString& folder) {
  std::vector<std::string> out;
  Walk(WithoutTrailingBackslash(folder), "", out);
  std::sort(out.begin(), out.end());
  return out;
}

CurrentFolder::CurrentFolder(const CString& folder) {
  WCHAR buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, buf);
  m_previous = Utf8FromString(CString(buf, static_cast<int>(n)));
  SetCurrentDirectoryW(folder);
}

CurrentFolder::~CurrentFolder() { SetCurrentDirectoryW(StringFromUtf8(m_previous)); }

#else

namespace {
std::string Native(const CString& path) {
  std::string native;
  LvMapWindowsPath(path, native);
  return native;
}

void Walk(const std::string& folder, const std::string& prefix, std::vector<std::string>& out) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string full = folder + "/" + name;
    struct stat st;
    // lstat does not follow links, so a link to a folder is listed as a plain entry and a circular
    // link cannot trap the recursion.
    if (lstat(full.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      out.push_back(prefix + name + "/");
      Walk(full, prefix + name + "/", out);
    } else {
      out.push_back(prefix + name);
    }
  }
  closedir(dir);
}
}  // namespace

ScratchFolder::ScratchFolder() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lv-output-XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable copy ending with a zero.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back(0);
  char* made = mkdtemp(buf.data());
  std::string path = made ? made : "/nonexistent";
  // Gives the Windows form that the tests expect: "/tmp/lv-output-ab12cd" becomes
  // "Z:\tmp\lv-output-ab12cd\".
  CString windows = CString(_T("Z:")) + StringFromUtf8(path) + _T("/");
  windows.Replace('/', '\\');
  m_path = windows;
  ++g_scratchCount;
}

ScratchFolder::~ScratchFolder() {
  std::string root = Native(m_path);
  // FTW_DEPTH visits the contents before their folder, which remove needs since it only takes
  // empty folders. FTW_PHYS makes it delete a link itself and not what the link points to.
  nftw(root.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
       FTW_DEPTH | FTW_PHYS);
}

bool FileExists(const CString& path) {
  struct stat st;
  return stat(Native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const CString& path) {
  struct stat st;
  return stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> Tree(const CString& folder) {
  std::vector<std::string> out;
  // Trailing slashes are cut next because Walk adds its own; a root of "/" alone is kept.
  std::string root = Native(folder);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  Walk(root, "", out);
  std::sort(out.begin(), out.end());
  return out;
}

CurrentFolder::CurrentFolder(const CString& folder) {
  char buf[4096];
  m_previous = getcwd(buf, sizeof buf) ? buf : ".";
  // An empty m_previous tells the destructor that the folder was never changed and nothing needs
  // restoring.
  if (chdir(Native(folder).c_str()) != 0) m_previous.clear();
}

CurrentFolder::~CurrentFolder() {
  if (!m_previous.empty()) (void)!chdir(m_previous.c_str());
}

#endif

std::string ReadFileBytes(const CString& path) {
  CFile file;
  // The marker keeps a missing file distinct from an empty one, which gives "".
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return "<missing>";
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  // Cuts the string to the count actually read, and skips the read for an empty file, which has no
  // first byte to point at.
  if (!bytes.empty()) bytes.resize(file.Read(&bytes[0], static_cast<UINT>(bytes.size())));
  file.Close();
  return bytes;
}

void WriteFileBytes(const CString& path, const std::string& bytes) {
  // modeCreate empties an existing file, so the old content never remains behind shorter new
  // bytes.
  CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
  if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  file.Close();
}
