// The layer's seam to the operating system: open, read, write and close a file, copy a file,
// make a folder, tell files apart, read a module's resource and file name, and the rule that
// turns the object's Windows paths into paths of the system. Implemented once for each system
// (platform_windows.cpp, platform_posix.cpp); CFile, and the native build's stand-ins for the
// Win32 functions of the portable core, are written once above it.
//
// Every operation that can fail returns a Win32 error code, 0 when it succeeded, in both builds,
// so that the layer turns a failure into a cause in one place.
#pragma once

#include <string>
#include <vector>

#include "afx/afxstring.h"
#include "afx/file_identity.h"
#include "afx/native_win32.h"  // the Win32 error codes, in the native build
#include "afx/path_kind.h"

namespace lvplatform {

typedef DWORD Error;      // a Win32 error code; ERROR_SUCCESS (0) for none
typedef void* FileHandle;  // an open file; null for none

struct OpenMode {
  // createNew makes a file that is not there yet: ERROR_FILE_EXISTS when anything has the name, a
  // symbolic link included, which is never followed. Its name is taken as written: the folder's
  // other names are not searched for one that differs only in letter case (a name of the
  // caller's own making, such as a temporary's, has none).
  enum Disposition { openExisting, createAlways, openAlways, createNew };
  // Which other openings of the same file may read or write it meanwhile (Windows only).
  enum Share { shareAll, shareNone, shareRead, shareWrite };
  bool read;
  bool write;
  Disposition disposition;
  Share share;
};

Error OpenFile(LPCWSTR path, const OpenMode& mode, FileHandle& rFile);
// Reads up to count bytes; fewer only at the end of the file.
Error ReadFile(FileHandle file, void* buffer, UINT count, UINT& rRead);
// Writes all count bytes, or fails.
Error WriteFile(FileHandle file, const void* buffer, UINT count);
// Hands what was written to the system's storage.
Error FlushFile(FileHandle file);
Error CloseFile(FileHandle file);
Error FileLength(FileHandle file, unsigned long long& rLength);
// from: 0 the beginning, 1 the current position, 2 the end.
Error SeekFile(FileHandle file, long long offset, UINT from, unsigned long long& rPosition);
// Writes every byte of from, read from its start, into to, an empty file open for writing; the
// system copies them itself where it can (sharing the blocks, or a copy inside the kernel), so
// that they need not pass through the process.
Error CopyContents(FileHandle from, FileHandle to);
// Gives the open file to the times of last change and last access of the open file from.
Error CopyTimes(FileHandle from, FileHandle to);

// Copies the file's bytes to newPath, replacing a file there unless failIfExists. Copying a
// file onto itself fails (ERROR_SHARING_VIOLATION) and leaves it whole.
Error CopyOneFile(LPCWSTR existingPath, LPCWSTR newPath, bool failIfExists);
// Makes one folder, whose parent must exist; ERROR_ALREADY_EXISTS when there is one.
Error MakeFolder(LPCWSTR path);
// Moves a file over newPath, replacing a file there in one step of the system's. newPath is taken
// as FinalPath gives it: its letter case is not searched for again. Where the system refuses for
// a moment because another process holds the file at newPath open (Wine does, with
// ERROR_ACCESS_DENIED), the move is tried again for a few seconds before the error stands.
Error MoveReplacing(LPCWSTR existingPath, LPCWSTR newPath);
Error RemoveFile(LPCWSTR path);
// The file that a write to path replaces: path itself, or, when path is a symbolic link, the file
// its links lead to in the end (the last may name a file that does not exist yet); each step in
// the letter case the system holds it in. rExists: whether there is a file there.
CString FinalPath(LPCWSTR path, bool& rExists);
// Gives the open file newFile the permissions of the file at existingPath, where the system's
// files have a mode.
Error CopyPermissions(LPCWSTR existingPath, FileHandle newFile);
// Has the file at path, which an opening with createNew made, removed should the process be
// stopped, by Ctrl+C or a request of the system to end (where the system lets a process know),
// until ForgetOnInterruption(token) is called with what this returned. Callable from any thread.
int RemoveOnInterruption(LPCWSTR path);
void ForgetOnInterruption(int token);
// While one lives, on any thread, a stop of the process that removes the files above waits (it is
// carried out as the last one ends): a file made and then handed to RemoveOnInterruption under
// one is never left behind by a stop that came between the two. Held for those two steps alone.
class InterruptionsDeferred {
 public:
  InterruptionsDeferred();
  ~InterruptionsDeferred();
  InterruptionsDeferred(const InterruptionsDeferred&) = delete;
  InterruptionsDeferred& operator=(const InterruptionsDeferred&) = delete;
};
// What a path names, its symbolic links followed: nothing, a disk file, a folder, or something
// else (a device, a pipe); for a disk file, its size in pSize and its identity in pIdentity (each
// when not null). Two paths name one file exactly when their identities are equal, however they
// are spelled. (Under Wine the identity costs a few hundred microseconds, the volume's serial
// number being asked of its mount manager: ask for it only where it is needed.)
LvPathKind KindOfPath(LPCWSTR path, unsigned long long* pSize = nullptr, LvFileIdentity* pIdentity = nullptr);
// The names of a folder's entries as the system holds them, letter case and all ("." and ".."
// left out).
Error FolderNames(LPCWSTR folder, std::vector<CString>& rNames);
// Fills buffer with bytes from the system's source of random numbers, which nobody can foresee.
Error RandomBytes(void* buffer, UINT count);

// The bytes of a module's resource; FALSE when the module has none of that name and type. Names
// and types are strings or MAKEINTRESOURCEW ids.
bool ReadResource(HMODULE module, LPCWSTR name, LPCWSTR type, const BYTE*& rData, DWORD& rSize);
// The Windows path of the file the module was loaded from; empty when it is not known.
CString ModuleFileName(HMODULE module);

// The path of the system for a Windows path, as Wine maps it in the native build: "Z:\a\b" is
// "/a/b", backslashes are separators, a relative path stays relative, and a step that exists in
// another letter case is found under that name. FALSE for any other drive letter. In UTF-8.
bool SystemPath(LPCWSTR windowsPath, std::string& rPath);

// The part of that rule that is the same on every system (wine_paths.cpp): the drive and the
// separators, without the search for another letter case.
bool WineStylePath(LPCWSTR windowsPath, std::string& rPath);

}  // namespace lvplatform
