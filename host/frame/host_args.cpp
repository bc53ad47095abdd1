// The stand-in host's arguments, taken out one option at a time.
#include "host/frame/host_args.h"

#include <climits>
#include <string>

#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"

// Picks options out of m_args by name, wherever they stand, and leaves the rest for Positional.
// Options must therefore be taken first, since Positional rejects whatever still starts with "--".
// Errors go to Fail, and the code after it relies on Fail not returning.
bool HostArgs::TakeOption(const char* name, CString& value) {
  CString wanted = StringFromUtf8(name);
  for (size_t i = 0; i < m_args.size(); ++i) {
    if (m_args[i] != wanted) continue;
    if (i + 1 >= m_args.size()) Fail(std::string("option ") + name + " needs a value");
    value = m_args[i + 1];
    // Name and value go together, and only the first match is taken; a repeated option stays
    // behind and Positional reports it as unknown.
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

bool HostArgs::TakeIntOption(const char* name, int& value) {
  CString text;
  if (!TakeOption(name, text)) return false;
  std::string s = U8(text);
  size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(s, &used);
  } catch (...) {
    used = 0;
  }
  // The whole text must be used up: "12x" stops after two of three characters and fails. Text
  // without digits, or too large for long long, throws above and arrives here with used at 0.
  if (s.empty() || used != s.size() || v < INT_MIN || v > INT_MAX) Fail(std::string(name) + ": not a whole number: " + s);
  value = static_cast<int>(v);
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

std::string HostArgs::Synopsis() const {
  const std::string usage = m_usage;
  // Without a line break, find gives npos and substr returns the whole text.
  return usage.substr(0, usage.find('\n'));
}

std::vector<CString> HostArgs::Positional(size_t minimum, size_t maximum) {
  const std::string usage = Synopsis();
  // A bare "--" is only two characters long, so it passes as a positional argument, as does "-x".
  for (const CString& a : m_args)
    if (a.GetLength() > 2 && a.Left(2) == _T("--")) Fail("unknown option " + U8(a) + "\nusage: " + usage);
  if (m_args.size() < minimum || m_args.size() > maximum) Fail(std::string("usage: ") + usage);
  for (const CString& a : m_args)
    if (a.IsEmpty()) Fail(std::string("an empty argument is no file or folder\nusage: ") + usage);
  if (!m_args.empty()) {
    m_subject = m_args[0];
    NameMemorySubject(U8(m_subject));
  }
  return m_args;
}
