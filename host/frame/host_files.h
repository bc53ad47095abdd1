// Whole files read and written by the stand-in host's verbs, with one line naming the file when
// that fails.
#pragma once

#include <string>
#include <vector>

#include "afx/afx.h"
#include "host/frame/host_paths.h"

// The bytes of a regular file. A folder, a device or a pipe, a missing file or folder Fail()s
// with one line naming the file: "is a folder", "is not a regular file", "file not found",
// "folder not found".
std::vector<BYTE> ReadWholeFile(const HostFile& file);
// Writes a regular file whole, in place of the one there only once it is complete: on any
// failure the old file stays as it was. The same refusals as ReadWholeFile.
void WriteWholeFile(const HostFile& file, const std::vector<BYTE>& bytes);
void WriteWholeFile(const HostFile& file, const std::string& bytes);
