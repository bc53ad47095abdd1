// The stand-in host's paths: as the user typed them (this system's form), in the Windows form the
// object and the layer's files use, as the user reads them in messages, and as file:// addresses.
//
// A path changes form once, where it comes in: HostPath (or HostFile::Named, FolderPath) makes the
// Windows form, which every file function of the host takes; the form the user reads is made from
// it only for a message.
#pragma once

#include <string>

#include "afx/afx.h"

// A path as the user typed it (this system's form) turned into the Windows form the object and
// the layer's files use: "/a/b" is "Z:\a\b", "a/b" is "a\b".
CString HostPath(const CString& userPath);
// A Windows path made full, in the same form: taken from the current folder, "." and ".."
// resolved. Two paths of one file are one text (but for letter case); a path this system cannot
// name stays as it is.
CString FullPath(const CString& windowsPath);
// A Windows path as the user reads it, for a message: full, in this system's form.
std::string DisplayPath(const CString& windowsPath);

// A file a verb reads or writes: its Windows form, which the file functions take, and the name
// messages give it.
class HostFile {
 public:
  HostFile() = default;
  // A file the user named (this system's form, as typed): messages name it as typed.
  static HostFile Named(const CString& userPath) { return HostFile(HostPath(userPath), userPath); }
  // A file at a Windows path the host made (in a folder the user named, beside the host):
  // messages name it by its full path as the user reads it.
  static HostFile At(const CString& windowsPath) { return HostFile(windowsPath, CString()); }

  const CString& Path() const { return m_path; }
  // Its name in a message, in UTF-8.
  std::string Name() const;

 private:
  HostFile(const CString& path, const CString& given) : m_path(path), m_given(given) {}

  CString m_path;   // the Windows form
  CString m_given;  // as the user typed it; empty: named by its full path
};

// The file:// address of an absolute path of this system (UTF-8): every byte but the letters, the
// digits, "-", ".", "_", "~" and "/" written as "%" and two upper-case hex digits.
std::string FileAddress(const std::string& path);
