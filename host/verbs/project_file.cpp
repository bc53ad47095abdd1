// Loading the object's record for the stand-in host's verbs.
#include "host/verbs/project_file.h"

#include <string>

#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"

std::vector<BYTE> LoadProjectInto(CZentaraExtension& object, const CString& userPath) {
  std::vector<BYTE> bytes = ReadWholeFile(userPath);
  size_t used = 0;
  try {
    used = ReadingFile(userPath, [&] { return LoadFromBytes(object, bytes); });
  } catch (CArchiveException* e) {
    std::string text = U8(userPath) + ": not a valid project record: " + U8(e->GetMessageText()) +
                       " (archive error " + std::to_string(e->m_cause) + ")";
    e->Delete();
    Fail(text);
  }
  if (used != bytes.size()) {
    const size_t extra = bytes.size() - used;
    Fail(U8(userPath) + ": not a valid project record: " + std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
         " the record (a project file holds one record only)");
  }
  return bytes;
}

void ApplySettings(CZentaraExtension& object, const Json& settings) {
  int version = 0;
  std::vector<BYTE> record = RecordFromJson(MergeSettings(RecordToJson(StoreToBytes(object), version), settings));
  LoadFromBytes(object, record);
}
