// The stand-in host's paths: as the user typed them (this system's form), in the Windows form the
// object and the layer's files use, as the user reads them in messages, and as file:// addresses.
#pragma once

#include <string>

#include "afx/afx.h"

// A path as the user typed it (this system's form) turned into the Windows form the object and
// the layer's files use: "/a/b" is "Z:\a\b", "a/b" is "a\b".
CString HostPath(const CString& userPath);
// The other way: a Windows path as the user reads it, absolute, in this system's form.
std::string DisplayPath(const CString& windowsPath);

// The file:// address of an absolute path of this system (UTF-8): every byte but the letters, the
// digits, "-", ".", "_", "~" and "/" written as "%" and two upper-case hex digits.
std::string FileAddress(const std::string& path);
