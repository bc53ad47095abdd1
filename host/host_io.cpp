// Arguments, output and paths of the stand-in host.
#include "host/host_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "afx/file_ops.h"

#ifndef _WIN32
#include <climits>
#include <unistd.h>
#endif

namespace {

// Takes a verb's arguments apart, turns paths between the user's form and the Windows form, and
// reads and writes whole files. Errors leave through Fail as a thrown HostError, so callers get a
// result or an exception, not an error code. File paths go through HostPath and then Obstacle
// before a file is opened, while messages keep the path as the user typed it. The two globals here
// serve memory failures: the reserve must be installed before it can help, and the subject gives
// the name to print.
char* g_memoryReserve = nullptr;
std::string g_memorySubject;  // in UTF-8, "" for none

void WriteOutOfMemoryLine() {
  // No allocation here: the line is written from what exists.
  std::fputs("lumivane: ", stderr);
  if (!g_memorySubject.empty()) {
    std::fputs(g_memorySubject.c_str(), stderr);
    std::fputs(": ", stderr);
  }
  std::fputs("not enough memory\n", stderr);
  std::fflush(stderr);
}

// Runs inside operator new once InstallMemoryReserve has set it. The first failure frees the
// reserve and throws, so handlers have room to unwind; with the reserve gone, a second failure
// prints the line and ends the process at once, without running destructors.
void OnAllocationFailure() {
  if (g_memoryReserve) {
    delete[] g_memoryReserve;
    g_memoryReserve = nullptr;
    throw std::bad_alloc();
  }
  WriteOutOfMemoryLine();
  std::_Exit(1);
}

}  // namespace

// Takes the first match and leaves value untouched when there is none. From "f --color 0xFF" it
// gives "0xFF" and leaves "f"; a repeated option stays behind, for Positional to refuse as
// unknown.
bool HostArgs::TakeOption(const char* name, CString& value) {
  CString wanted = StringFromUtf8(name);
  for (size_t i = 0; i < m_args.size(); ++i) {
    if (m_args[i] != wanted) continue;
    if (i + 1 >= m_args.size()) Fail(std::string("option ") + name + " needs a value");
    value = m_args[i + 1];
    m_args.erase(m_args.begin() + static_cast<long>(i), m_args.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return false;
}

bool HostArgs::TakePathOption(const char* name, CString& value) {
  if (!TakeOption(name, value)) return false;
  if (value.IsEmpty()) Fail(std::string("option ") + name + " needs a value that is not empty: an empty name is no file or folder");
  return true;
}

bool HostArgs::TakeFlag(const char* name) {
  CString wanted = StringFromUtf8(name);
  for (size_t i = 0; i < m_args.size(); ++i) {
    if (m_args[i] == wanted) {
      m_args.erase(m_args.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

// Call this after every Take call, since an option still present counts as unknown. Options are
// checked before the count, so a mistyped one is named instead of giving the bare usage line. A
// lone "--" is two characters long and passes as a positional argument.
std::vector<CString> HostArgs::Positional(size_t minimum, size_t maximum, const char* usage) {
  for (const CString& a : m_args)
    if (a.GetLength() > 2 && a.Left(2) == _T("--")) Fail("unknown option " + U8(a) + "\nusage: " + usage);
  if (m_args.size() < minimum || m_args.size() > maximum) Fail(std::string("usage: ") + usage);
  for (const CString& a : m_args)
    if (a.IsEmpty()) Fail(std::string("an empty argument is no file or folder\nusage: ") + usage);
  if (!m_args.empty()) {
    m_subject = m_args[0];
    // A name set by an enclosing MemorySubject is kept.
    if (g_memorySubject.empty()) g_memorySubject = U8(m_subject);
  }
  return m_args;
}

void Fail(const std::string& message) { throw HostError{message}; }

// The 32 MiB are allocated before the handler is set, so the handler finds a reserve to give back
// on its first call.
void InstallMemoryReserve() {
  const size_t kReserve = 32u << 20;
  g_memoryReserve = new char[kReserve];
  std::set_new_handler(OnAllocationFailure);
}

// Saves the name in force and puts it back on destruction, so nested subjects restore in reverse
// order. The destructor swaps rather than copies, which needs no memory while a failure is
// unwinding.
MemorySubject::MemorySubject(const CString& userPath) : m_previous(g_memorySubject) { g_memorySubject = U8(userPath); }
MemorySubject::~MemorySubject() { g_memorySubject.swap(m_previous); }

void FailOutOfMemory(const CString& userPath) { Fail(U8(userPath) + ": not enough memory"); }

namespace {

// Output is buffered, so a full disk may show up only at the flush; the count from fwrite alone
// would miss it. The error flag is cleared before Fail, so that later output is not blamed for
// this failure.
void EndOfOutput(bool whole) {
  if (fflush(stdout) != 0 || !whole || ferror(stdout)) {
    clearerr(stdout);
    Fail("the standard output could not be written whole");
  }
}

}  // namespace

void WriteOut(const std::string& utf8) { EndOfOutput(fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size()); }

bool WriteUtf8(const CString& text, FILE* out) {
  std::vector<char> block(64 * 1024);
  // The loop has no step of its own: Utf8Block moves from past the characters it converted.
  for (size_t from = 0; from < static_cast<size_t>(text.GetLength());) {
    const size_t bytes = Utf8Block(text, from, block.data(), block.size());
    if (fwrite(block.data(), 1, bytes, out) != bytes) return false;
  }
  return true;
}

void WriteOutText(const CString& text) { EndOfOutput(WriteUtf8(text, stdout)); }

void WriteErr(const std::string& utf8) {
  fwrite(utf8.data(), 1, utf8.size(), stderr);
  fflush(stderr);
}

CString HostPath(const CString& userPath) {
  CString path = userPath;
  // A path with a drive, such as "C:/a/b", keeps it and has just its separators turned, giving
  // "C:\a\b"; an empty path stays empty.
  bool isWindowsForm = path.GetLength() >= 2 && path[1] == ':';
  if (!isWindowsForm && path.GetLength() > 0 && path[0] == '/') path = CString(_T("Z:")) + path;
  path.Replace('/', '\\');
  return path;
}

std::string DisplayPath(const CString& windowsPath) {
  CString path = windowsPath;
#ifdef _WIN32
  WCHAR buf[32768];
  DWORD n = GetFullPathNameW(path, 32768, buf, nullptr);
  // A result of 32768 or more is the size needed, not a length written, so the path is then shown
  // as it was given.
  if (n > 0 && n < 32768) path = CString(buf, static_cast<int>(n));
  // Drive Z: stands for the system's root: "Z:\a\b\" becomes "/a/b", and the root itself keeps its
  // single "/". Paths on other drives stay in Windows form.
  if (path.GetLength() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') {
    path = path.Mid(2);
    path.Replace('\\', '/');
    // A folder is written without a closing separator, as the native build writes it.
    while (path.GetLength() > 1 && path[path.GetLength() - 1] == '/') path = path.Left(path.GetLength() - 1);
  }
  return U8(path);
#else
  std::string native;
  if (!LvMapWindowsPath(path, native)) return U8(path);
  if (!native.empty() && native[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) native = std::string(cwd) + "/" + native;
  }
  // Tidy "a/./b" and "a/b/../c" the way the user would write the path.
  std::vector<std::string> steps;
  size_t start = 1;
  while (start <= native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    std::string step = native.substr(start, end - start);
    // Steps are resolved by text alone, without following links: "/a/./b/../c" gives "/a/c", and
    // ".." at the root is dropped.
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  std::string tidy;
  for (const std::string& s : steps) tidy += "/" + s;
  return tidy.empty() ? "/" : tidy;
#endif
}

std::string FileAddress(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  for (unsigned char c : path) {
    // The test for zero comes first because strchr also finds the terminating zero. Bytes are
    // taken unsigned, so those above 127 index kHex correctly: "/a b" ends as "/a%20b", and "é"
    // becomes "%C3%A9".
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c && std::strchr("-._~/", c));
    if (plain) address += static_cast<char>(c);
    else address += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  return address;
}

namespace {

std::string FileErrorText(const CString& userPath, CFileException& e) {
  return U8(userPath) + ": " + U8(e.GetMessageText());
}

// What stands in the way of reading or writing a regular file at path, in the same plain words
// in both builds (the systems' own errors differ for folders and missing folders); "" for
// nothing. A missing file is only an obstacle to reading it.
std::string Obstacle(const CString& path, bool reading) {
  switch (AfxGetPathKind(path)) {
    case LvPathKind::file: return "";
    case LvPathKind::folder: return "is a folder";
    case LvPathKind::other: return "is not a regular file";
    case LvPathKind::missing: break;
  }
  // An empty parent is not looked up, so a path without one goes straight to the last line.
  const CString parent = AfxParentFolder(path);
  if (!parent.IsEmpty() && AfxGetPathKind(parent) != LvPathKind::folder) return "folder not found";
  return reading ? "file not found" : "";
}

}  // namespace

std::vector<BYTE> ReadWholeFile(const CString& userPath) {
  const CString path = HostPath(userPath);
  std::string obstacle = Obstacle(path, true);
  if (!obstacle.empty()) Fail(U8(userPath) + ": " + obstacle);
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) Fail(FileErrorText(userPath, error));
  ULONGLONG length = file.GetLength();
  // Exactly 256 MiB still passes. The limit also keeps the size within the UINT that Read takes.
  if (length > 256u * 1024 * 1024) Fail(U8(userPath) + ": the file is too large");
  // The buffer is allocated under ReadingFile, so a failure here is reported with the file's name.
  std::vector<BYTE> bytes = ReadingFile(userPath, [&] { return std::vector<BYTE>(static_cast<size_t>(length)); });
  try {
    // An empty file skips the read and returns no bytes. The Fail for a short read throws
    // HostError, which passes by the handler below.
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
      Fail(U8(userPath) + ": the file could not be read whole");
    file.Close();
  } catch (CFileException* e) {
    // The text is copied out before Delete frees the exception it comes from.
    std::string text = FileErrorText(userPath, *e);
    e->Delete();
    Fail(text);
  }
  return bytes;
}

namespace {
// Shared by both WriteWholeFile overloads. A missing file is no obstacle here, but a missing
// parent folder is.
void WriteBytes(const CString& userPath, const void* data, size_t size) {
  const CString path = HostPath(userPath);
  std::string obstacle = Obstacle(path, false);
  if (!obstacle.empty()) Fail(U8(userPath) + ": " + obstacle);
  try {
    AfxReplaceFile(path, data, size);
  } catch (CFileException* e) {
    std::string text = FileErrorText(userPath, *e);
    e->Delete();
    Fail(text);
  }
}
}  // namespace

void WriteWholeFile(const CString& userPath, const std::string& bytes) { WriteBytes(userPath, bytes.data(), bytes.size()); }
void WriteWholeFile(const CString& userPath, const std::vector<BYTE>& bytes) { WriteBytes(userPath, bytes.data(), bytes.size()); }
