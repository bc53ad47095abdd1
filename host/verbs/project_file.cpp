// Loading the object's record for the stand-in host's verbs.
#include "host/verbs/project_file.h"

#include <string>

#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"

std::vector<BYTE> LoadProjectInto(CZentaraExtension& object, const CString& userPath) {
  std::vector<BYTE> bytes = ReadWholeFile(HostFile::Named(userPath));
  LoadProjectBytesInto(object, bytes, userPath);
  return bytes;
}

void LoadProjectBytesInto(CZentaraExtension& object, const std::vector<BYTE>& bytes, const CString& userPath) {
  size_t used = 0;
  try {
    used = ReadingFile(U8(userPath), [&] { return LoadFromBytes(object, bytes); });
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
}

void ReloadProjectInto(LoadedModule& module, CZentaraExtension& object, const std::vector<BYTE>& bytes,
                       const CString& userPath) {
  // Loaded into a new object first: a file that does not load leaves object as it was.
  LoadedModule::Object fresh = module.Create();
  LoadProjectBytesInto(*fresh, bytes, userPath);
  // A load sets every field but adds the stored breakpoints to those the map holds: the map is
  // emptied and given a new object's entries first, as a new object holds them when it loads.
  object.m_mapBreakpoints.RemoveAll();
  LoadFromBytes(object, StoreToBytes(*module.Create()));
  LoadFromBytes(object, bytes);
}

void ApplySettings(CZentaraExtension& object, const Json& settings) {
  int version = 0;
  std::vector<BYTE> record = RecordFromJson(MergeSettings(RecordToJson(StoreToBytes(object), version), settings));
  LoadFromBytes(object, record);
}
