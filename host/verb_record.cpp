// new and show: project files of the stand-in host hold exactly one object's archive record.
#include <cstring>

#include "host/project_file.h"
#include "host/record_json.h"
#include "host/verbs.h"

namespace {

// The settings of --from: a text that is JSON is the settings themselves; any other text names
// a file that holds them. Either way they must be a JSON object.
Json ParseSettingsArgument(const CString& text) {
  const std::string source = U8(text);
  Json j = ReadingFile(_T("--from"), [&] { return Json::parse(source, nullptr, false); });
  if (j.is_discarded()) {
    const size_t first = source.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) Fail("--from: the settings must be a JSON object");
    // Something that begins like JSON, or with white space, was meant as JSON: it is no file name.
    if (first != 0 || std::strchr("{[\"", source[first])) Fail("--from: not valid JSON");
    std::vector<BYTE> bytes = ReadWholeFile(text);
    j = ReadingFile(text, [&] { return Json::parse(bytes.begin(), bytes.end(), nullptr, false); });
    if (j.is_discarded()) Fail(U8(text) + ": not valid JSON");
    if (!j.is_object()) Fail(U8(text) + ": the settings must be a JSON object");
  }
  if (!j.is_object()) Fail("--from: the settings must be a JSON object");
  return j;
}

}  // namespace

int RunNew(LoadedModule& module, HostArgs& args) {
  CString from;
  bool hasFrom = args.TakeOption("--from", from);
  CString path = args.Positional(1, 1, "lumivane new FILE [--from JSON]")[0];
  LoadedModule::Object object = module.Create();
  if (hasFrom) ApplySettings(*object, ParseSettingsArgument(from));
  WriteWholeFile(path, StoreToBytes(*object));
  return 0;
}

int RunShow(LoadedModule& module, HostArgs& args) {
  CString path = args.Positional(1, 1, "lumivane show FILE")[0];
  LoadedModule::Object object = module.Create();
  std::vector<BYTE> bytes = LoadProjectInto(*object, path);
  std::string text = ReadingFile(path, [&] {
    int version = 0;
    std::vector<BYTE> record = StoreToBytes(*object);
    object.reset();  // the record holds every setting now; its strings need not be held twice
    Json settings = RecordToJson(record, version);
    record = std::vector<BYTE>();
    Json j = Json::object();
    j["version"] = static_cast<int>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned>(bytes[3]) << 24));
    for (auto it = settings.begin(); it != settings.end(); ++it) j[it.key()] = std::move(it.value());
    return j.dump(2) + "\n";
  });
  WriteOut(text);
  return 0;
}
