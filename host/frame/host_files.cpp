// Reading and writing whole files for the stand-in host, in the same plain words in both builds.
#include "host/frame/host_files.h"

#include "afx/file_ops.h"
#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"

namespace {

std::string FileErrorText(const CString& userPath, CFileException& e) {
  return U8(userPath) + ": " + U8(e.GetMessageText());
}

// What stands in the way of reading or writing a regular file at path, in the same plain words
// in both builds (the systems' own errors differ for folders and missing folders); "" for
// nothing. A missing file is only an obstacle to reading it.
std::string Obstacle(const CString& path, bool reading) {
  switch (AfxGetPathKind(path)) {
    case LvPathKind::file: return "";
    case LvPathKind::folder: return "is a folder";
    case LvPathKind::other: return "is not a regular file";
    case LvPathKind::missing: break;
  }
  const CString parent = AfxParentFolder(path);
  if (!parent.IsEmpty() && AfxGetPathKind(parent) != LvPathKind::folder) return "folder not found";
  return reading ? "file not found" : "";
}

}  // namespace

std::vector<BYTE> ReadWholeFile(const CString& userPath) {
  const CString path = HostPath(userPath);
  std::string obstacle = Obstacle(path, true);
  if (!obstacle.empty()) Fail(U8(userPath) + ": " + obstacle);
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) Fail(FileErrorText(userPath, error));
  ULONGLONG length = file.GetLength();
  if (length > 256u * 1024 * 1024) Fail(U8(userPath) + ": the file is too large");
  std::vector<BYTE> bytes = ReadingFile(userPath, [&] { return std::vector<BYTE>(static_cast<size_t>(length)); });
  try {
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
      Fail(U8(userPath) + ": the file could not be read whole");
    file.Close();
  } catch (CFileException* e) {
    std::string text = FileErrorText(userPath, *e);
    e->Delete();
    Fail(text);
  }
  return bytes;
}

namespace {
void WriteBytes(const CString& userPath, const void* data, size_t size) {
  const CString path = HostPath(userPath);
  std::string obstacle = Obstacle(path, false);
  if (!obstacle.empty()) Fail(U8(userPath) + ": " + obstacle);
  try {
    AfxReplaceFile(path, data, size);
  } catch (CFileException* e) {
    std::string text = FileErrorText(userPath, *e);
    e->Delete();
    Fail(text);
  }
}
}  // namespace

void WriteWholeFile(const CString& userPath, const std::string& bytes) { WriteBytes(userPath, bytes.data(), bytes.size()); }
void WriteWholeFile(const CString& userPath, const std::vector<BYTE>& bytes) { WriteBytes(userPath, bytes.data(), bytes.size()); }
