// The stand-in host's command line: the arguments after the verb, with options taken out as they
// are asked for, and the positional arguments left.
#pragma once

#include <string>
#include <vector>

#include "afx/afx.h"

class HostArgs {
 public:
  // usage: the program's or the verb's usage text, whose first line the errors of Positional show.
  explicit HostArgs(std::vector<CString> args, const char* usage = "") : m_args(std::move(args)), m_usage(usage) {}
  // Removes "--name VALUE" and gives VALUE; false when absent. A missing value is an error.
  bool TakeOption(const char* name, CString& value);
  // TakeOption for an option that names a file or folder: an empty VALUE is an error (an unset
  // shell variable would otherwise name the current folder or the top of the drive).
  bool TakePathOption(const char* name, CString& value);
  // Takes "--name N" with N a whole number into value; false when absent, an error when N is not
  // a whole number within an int.
  bool TakeIntOption(const char* name, int& value);
  // Removes "--name"; whether it was there.
  bool TakeFlag(const char* name);
  // The positional arguments left after the options were taken; unknown options are an error, and
  // so is an empty one (each names a file, a folder or a choice).
  std::vector<CString> Positional(size_t minimum, size_t maximum);
  // The first line of the usage text given when made (the arguments, without the notes on the
  // options), for a verb's own errors about its arguments, which are one line.
  std::string Synopsis() const;
  // The first positional argument (the file a verb works on), once Positional was asked; else "".
  const CString& Subject() const { return m_subject; }

 private:
  std::vector<CString> m_args;
  const char* m_usage;
  CString m_subject;
};
