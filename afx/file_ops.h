// Operations on whole files and folders, by Windows path, in both builds: what a path names,
// folders made level by level, and a file replaced only once its new contents are complete.
#pragma once

#include <cstddef>
#include <functional>

#include "afx/file.h"
#include "afx/path_kind.h"

LVAFX_API LvPathKind AfxGetPathKind(LPCWSTR lpszPath);

// The folder part of a path: everything before its last backslash, or "" (the current folder).
LVAFX_API CString AfxParentFolder(LPCWSTR lpszPath);

// Creates lpszPath and every folder above it: each backslash after the first character ends one
// level. Failures on the way (a level that exists already, a drive name) are ignored. Nonzero when
// the last creation succeeded.
LVAFX_API int AfxCreateFolderPath(LPCWSTR lpszPath);

// Writes a file whole: write() fills a new file beside lpszPath (in the same folder), which then
// takes lpszPath's place in one step. On any failure (write() throwing, a short write, a full
// disk, the final rename) the new file is removed, the file at lpszPath is left as it was, and the
// CFileException reaches the caller.
// The new file is named ".NAME.~PID-N.tmp" (NAME cut so that the name stays within 255 bytes of
// UTF-8, whatever NAME's length): a hidden file, which the preview server never serves, removed
// when the process is stopped by Ctrl+C or a request to end while it is written. A symbolic link
// at lpszPath stays a link: the file it names is replaced, beside itself. The replaced file's
// permissions are kept (on systems whose files have a mode).
LVAFX_API void AfxReplaceFile(LPCWSTR lpszPath, const std::function<void(CFile&)>& write);
LVAFX_API void AfxReplaceFile(LPCWSTR lpszPath, const void* lpBuf, size_t nCount);

// Copies the file lpszFrom to lpszTo the way AfxReplaceFile writes: the old file at lpszTo stays
// whole until the copy is complete. Throws the CFileException of the first failure.
LVAFX_API void AfxCopyFile(LPCWSTR lpszFrom, LPCWSTR lpszTo);
