// Publishing helpers of the tile wall: folders made level by level, and a named resource of the
// module written out as a file.
#pragma once

#include "afx/afx.h"

// Creates path and every folder above it (each backslash after the first character ends one);
// failures on the way, such as folders that exist already, are ignored. Whether the last
// creation succeeded.
int CreateFolderPath(LPCWSTR lpszPath);

// Writes the module's resource lpszName of type lpszType into lpszFolder under the name itself,
// the whole path in lower case. 1 when written or when the module has no such resource; 0 when
// the file could not be created or written.
int WriteResourceFile(LPCWSTR lpszName, LPCWSTR lpszType, LPCWSTR lpszFolder);
