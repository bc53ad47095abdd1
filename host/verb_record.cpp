// new and show: project files of the stand-in host hold exactly one object's archive record.
#include "host/project_file.h"
#include "host/record_json.h"
#include "host/verbs.h"

namespace {

Json ParseJsonArgument(const CString& text) {
  std::string source;
  if (!text.IsEmpty() && (text[0] == '{' || text[0] == ' ')) {
    source = U8(text);
  } else {
    std::vector<BYTE> bytes = ReadWholeFile(text);
    source.assign(bytes.begin(), bytes.end());
  }
  Json j = Json::parse(source, nullptr, false);
  if (j.is_discarded()) Fail("--from: not valid JSON");
  return j;
}

}  // namespace

int RunNew(LoadedModule& module, HostArgs& args) {
  CString from;
  bool hasFrom = args.TakeOption("--from", from);
  CString path = args.Positional(1, 1, "lumivane new FILE [--from JSON]")[0];
  LoadedModule::Object object = module.Create();
  if (hasFrom) {
    int version = 0;
    Json settings = MergeSettings(RecordToJson(StoreObject(*object), version), ParseJsonArgument(from));
    std::vector<BYTE> record = RecordFromJson(settings);
    CMemFile file(record.data(), static_cast<UINT>(record.size()));
    CArchive ar(&file, CArchive::load);
    object->Serialize(ar);
  }
  WriteWholeFile(path, StoreObject(*object));
  return 0;
}

int RunShow(LoadedModule& module, HostArgs& args) {
  CString path = args.Positional(1, 1, "lumivane show FILE")[0];
  LoadedModule::Object object = module.Create();
  std::vector<BYTE> bytes = LoadProjectInto(*object, path);
  int version = 0;
  Json settings = RecordToJson(StoreObject(*object), version);
  Json j = Json::object();
  j["version"] = static_cast<int>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned>(bytes[3]) << 24));
  for (auto it = settings.begin(); it != settings.end(); ++it) j[it.key()] = it.value();
  WriteOut(j.dump(2) + "\n");
  return 0;
}
