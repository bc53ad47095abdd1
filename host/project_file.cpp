// Storing and loading the object's record for the stand-in host's verbs.
#include "host/project_file.h"

#include <string>

#include "host/host_io.h"

// Both functions run the object's own Serialize through an archive on a memory file, one storing
// and one loading, so the record's layout is decided there alone.
std::vector<BYTE> StoreObject(CZentaraExtension& object) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  object.Serialize(ar);
  ar.Close();
  return file.Data();
}

std::vector<BYTE> LoadProjectInto(CZentaraExtension& object, const CString& userPath) {
  std::vector<BYTE> bytes = ReadWholeFile(userPath);
  try {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
  } catch (CArchiveException* e) {
    std::string text = U8(userPath) + ": not a valid project record: " + U8(e->GetMessageText()) +
                       " (archive error " + std::to_string(e->m_cause) + ")";
    // The message is built before this, since e must not be read once it is deleted.
    e->Delete();
    Fail(text);
  }
  return bytes;
}
