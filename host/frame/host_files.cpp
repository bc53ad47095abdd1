// Reading and writing whole files for the stand-in host, in the same plain words in both builds.
#include "host/frame/host_files.h"

#include "afx/file_ops.h"
#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"

namespace {

std::string FileErrorText(const HostFile& file, CFileException& e) {
  return file.Name() + ": " + U8(e.GetMessageText());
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

std::vector<BYTE> ReadWholeFile(const HostFile& file) {
  const CString& path = file.Path();
  std::string obstacle = Obstacle(path, true);
  if (!obstacle.empty()) Fail(file.Name() + ": " + obstacle);
  CFile opened;
  CFileException error;
  if (!opened.Open(path, CFile::modeRead | CFile::typeBinary, &error)) Fail(FileErrorText(file, error));
  ULONGLONG length = opened.GetLength();
  if (length > 256u * 1024 * 1024) Fail(file.Name() + ": the file is too large");
  std::vector<BYTE> bytes = ReadingFile(file.Name(), [&] { return std::vector<BYTE>(static_cast<size_t>(length)); });
  try {
    if (!bytes.empty() && opened.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
      Fail(file.Name() + ": the file could not be read whole");
    opened.Close();
  } catch (CFileException* e) {
    std::string text = FileErrorText(file, *e);
    e->Delete();
    Fail(text);
  }
  return bytes;
}

namespace {
void WriteBytes(const HostFile& file, const void* data, size_t size) {
  std::string obstacle = Obstacle(file.Path(), false);
  if (!obstacle.empty()) Fail(file.Name() + ": " + obstacle);
  try {
    AfxReplaceFile(file.Path(), data, size);
  } catch (CFileException* e) {
    std::string text = FileErrorText(file, *e);
    e->Delete();
    Fail(text);
  }
}
}  // namespace

void WriteWholeFile(const HostFile& file, const std::string& bytes) { WriteBytes(file, bytes.data(), bytes.size()); }
void WriteWholeFile(const HostFile& file, const std::vector<BYTE>& bytes) {
  WriteBytes(file, bytes.data(), bytes.size());
}
