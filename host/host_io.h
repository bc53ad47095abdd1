// The stand-in host's edges: command-line arguments, exact UTF-8 output, errors, user paths.
#pragma once

#include <string>
#include <vector>

#include "afx/afx.h"

// The arguments after the program name, with options taken out as they are asked for.
class HostArgs {
 public:
  explicit HostArgs(std::vector<CString> args) : m_args(std::move(args)) {}
  // Removes "--name VALUE" and gives VALUE; false when absent. A missing value is an error.
  bool TakeOption(const char* name, CString& value);
  // Removes "--name"; whether it was there.
  bool TakeFlag(const char* name);
  // The positional arguments left after the options were taken; unknown options are an error.
  std::vector<CString> Positional(size_t minimum, size_t maximum, const char* usage);

 private:
  std::vector<CString> m_args;
};

// Raised for anything the user must fix; main prints it and exits with 1.
struct HostError {
  std::string message;
};
[[noreturn]] void Fail(const std::string& message);

void WriteOut(const std::string& utf8);
void WriteErr(const std::string& utf8);
inline std::string U8(const CString& s) { return Utf8FromString(s); }

// A path as the user typed it (this system's form) turned into the Windows form the object and
// the layer's files use: "/a/b" is "Z:\a\b", "a/b" is "a\b".
CString HostPath(const CString& userPath);

std::vector<BYTE> ReadWholeFile(const CString& userPath);
void WriteWholeFile(const CString& userPath, const std::vector<BYTE>& bytes);
