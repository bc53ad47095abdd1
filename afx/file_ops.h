// Operations on whole files and folders, by Windows path, in both builds: what a path names,
// which file it is, folders made level by level, and a file replaced only once its new contents
// are complete.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "afx/file.h"
#include "afx/file_identity.h"
#include "afx/path_kind.h"

// What lpszPath names (its symbolic links followed); for a disk file, from the same question to
// the system, its size and its identity too (each when not null). Two paths name one file,
// however differently they are spelled, exactly when their identities are equal.
LVAFX_API LvPathKind AfxGetPathKind(LPCWSTR lpszPath, ULONGLONG* pSize = nullptr, LvFileIdentity* pIdentity = nullptr);

// The identity of the disk file that lpszPath names; FALSE when there is none.
LVAFX_API BOOL AfxGetFileIdentity(LPCWSTR lpszPath, LvFileIdentity& rIdentity);

// The names of the entries of the folder lpszFolder as the system holds them, in their letter case
// (a server on a disk that tells letter cases apart finds a file only by its name exactly); FALSE
// when the folder cannot be read.
LVAFX_API BOOL AfxGetFolderNames(LPCWSTR lpszFolder, std::vector<CString>& rNames);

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
// The new file is named ".NAME.~R.tmp", R sixteen hexadecimal digits from the system's random
// source (NAME cut so that the name stays within 255 bytes of UTF-8, whatever NAME's length): a
// hidden file, which the preview server never serves, removed when the process is stopped by
// Ctrl+C or a request to end while it is written. It is created only where nothing has its name
// (a symbolic link planted there is never followed; another name is drawn), and its permissions
// are set through the open file, never by name. A symbolic link at lpszPath stays a link: the
// file it names is replaced, beside itself. The replaced file's permissions are kept (on systems
// whose files have a mode).
LVAFX_API void AfxReplaceFile(LPCWSTR lpszPath, const std::function<void(CFile&)>& write);
LVAFX_API void AfxReplaceFile(LPCWSTR lpszPath, const void* lpBuf, size_t nCount);

// Copies the file lpszFrom to lpszTo the way AfxReplaceFile writes: the old file at lpszTo stays
// whole until the copy is complete. The system copies the bytes itself where it can, and the copy
// keeps the source's time of last change. When lpszTo is the source itself under another
// spelling (another letter case, a link, a hard link), the file is left as it is: replacing it
// would give it a new identity and cut its other links; so is a file that keeps() holds to (the
// sources of other copies, which must not be written over), asked only when a file is at lpszTo.
// Throws the CFileException of the first failure.
LVAFX_API void AfxCopyFile(LPCWSTR lpszFrom, LPCWSTR lpszTo,
                           const std::function<bool(const LvFileIdentity&)>& keeps = nullptr);

// The unpredictable part of the new files' names comes from the system's random source. A test
// gives a source of its own, to know the names that come; nullptr gives the system's back.
LVAFX_API void AfxSetTemporaryNameSource(unsigned long long (*source)());
