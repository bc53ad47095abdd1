// The stand-in host's edges: command-line arguments, exact UTF-8 output, errors, user paths.
#pragma once

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "afx/afx.h"

// The arguments after the program name, with options taken out as they are asked for.
class HostArgs {
 public:
  explicit HostArgs(std::vector<CString> args) : m_args(std::move(args)) {}
  // Removes "--name VALUE" and gives VALUE; false when absent. A missing value is an error.
  bool TakeOption(const char* name, CString& value);
  // TakeOption for an option that names a file or folder: an empty VALUE is an error (an unset
  // shell variable would otherwise name the current folder or the top of the drive).
  bool TakePathOption(const char* name, CString& value);
  // Removes "--name"; whether it was there.
  bool TakeFlag(const char* name);
  // The positional arguments left after the options were taken; unknown options are an error, and
  // so is an empty one (each names a file, a folder or a choice).
  std::vector<CString> Positional(size_t minimum, size_t maximum, const char* usage);
  // The first positional argument (the file a verb works on), once Positional was asked; else "".
  const CString& Subject() const { return m_subject; }

 private:
  std::vector<CString> m_args;
  CString m_subject;
};

// Raised for anything the user must fix; main prints it and exits with 1.
struct HostError {
  std::string message;
};
[[noreturn]] void Fail(const std::string& message);

// Running out of memory over what a file holds is reported as a damaged file is: one line naming
// the file. The layer throws its CMemoryException; the standard containers throw std::bad_alloc,
// or std::length_error for a size beyond anything they can hold.
//
// Freeing what was built when memory ran out can itself need memory (the JSON library's trees do),
// so the host keeps a reserve: the first allocation that fails gives the reserve back and throws
// std::bad_alloc, and the unwinding has room. Should memory run out again before the error is
// reported, the host writes the same line at once and exits with 1.
void InstallMemoryReserve();
[[noreturn]] void FailOutOfMemory(const CString& userPath);

// The file a memory failure names while work() runs on what it holds.
class MemorySubject {
 public:
  explicit MemorySubject(const CString& userPath);
  ~MemorySubject();
  MemorySubject(const MemorySubject&) = delete;
  MemorySubject& operator=(const MemorySubject&) = delete;

 private:
  std::string m_previous;
};

template <class Work>
auto ReadingFile(const CString& userPath, Work work) -> decltype(work()) {
  try {
    MemorySubject subject(userPath);
    return work();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  } catch (CMemoryException* e) {
    e->Delete();
  }
  FailOutOfMemory(userPath);
}

// Writes to the standard output; a failed or short write Fail()s, so that a verb whose output was
// lost does not end as if it had been read.
void WriteOut(const std::string& utf8);
// The same for a text, in UTF-8, converted and written a block at a time: a long text needs no
// copy of itself in UTF-8.
void WriteOutText(const CString& text);
// Writes text to out in UTF-8, a block at a time; false when a block could not be written whole.
bool WriteUtf8(const CString& text, FILE* out);
void WriteErr(const std::string& utf8);
inline std::string U8(const CString& s) { return Utf8FromString(s); }

// A path as the user typed it (this system's form) turned into the Windows form the object and
// the layer's files use: "/a/b" is "Z:\a\b", "a/b" is "a\b".
CString HostPath(const CString& userPath);
// The other way: a Windows path as the user reads it, absolute, in this system's form.
std::string DisplayPath(const CString& windowsPath);

// The file:// address of an absolute path of this system (UTF-8): every byte but the letters, the
// digits, "-", ".", "_", "~" and "/" written as "%" and two upper-case hex digits.
std::string FileAddress(const std::string& path);

// The bytes of a regular file. A folder, a device or a pipe, a missing file or folder Fail()s
// with one line naming the path: "is a folder", "is not a regular file", "file not found",
// "folder not found".
std::vector<BYTE> ReadWholeFile(const CString& userPath);
// Writes a regular file whole, in place of the one there only once it is complete: on any
// failure the old file stays as it was. The same refusals as ReadWholeFile.
void WriteWholeFile(const CString& userPath, const std::vector<BYTE>& bytes);
void WriteWholeFile(const CString& userPath, const std::string& bytes);
