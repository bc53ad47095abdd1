// new and show: project files of the stand-in host hold exactly one object's archive record;
// show --keys lists the settings' keys.
#include <algorithm>
#include <cstring>

#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/verbs/project_file.h"
#include "host/verbs/publish_page.h"
#include "host/verbs/record_json.h"
#include "host/verbs/record_keys.h"
#include "host/verbs/verbs.h"

namespace {

// Where a JSON text stops being valid, as a person counts: "at line L, column C (what was
// wrong)", lines from 1 at each line feed, columns in characters from 1.
std::string ErrorPlace(const std::string& text, const Json::parse_error& e) {
  const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;  // a character's first byte
    }
  }
  // The library's reason, without its echo of the text read.
  std::string reason = e.what();
  const size_t dash = reason.find(" - ");
  reason = dash == std::string::npos ? "syntax error" : reason.substr(dash + 3);
  reason = reason.substr(0, reason.find("; last read"));
  return "at line " + std::to_string(line) + ", column " + std::to_string(column) + " (" + reason + ")";
}

// The JSON text parsed; a text that is no JSON Fail()s as "NAME: not valid JSON at line L, column C
// (...)" when mustParse, and gives a discarded value otherwise.
template <class Bytes>
Json ParseJson(const CString& name, const Bytes& text, bool mustParse) {
  return ReadingFile(U8(name), [&] {
    try {
      return Json::parse(text);
    } catch (const Json::parse_error& e) {
      if (!mustParse) return Json(Json::value_t::discarded);
      Fail(U8(name) + ": not valid JSON " + ErrorPlace(std::string(text.begin(), text.end()), e));
    }
  });
}

// The settings of --from: a text that is JSON is the settings themselves; any other text names
// a file that holds them. Either way they must be a JSON object.
Json ParseSettingsArgument(const CString& text) {
  const std::string source = U8(text);
  const size_t first = source.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) Fail("--from: the settings must be a JSON object");
  // Something that begins like JSON, or with white space, was meant as JSON: it is no file name.
  const bool meantAsJson = first != 0 || std::strchr("{[\"", source[first]);
  Json j = ParseJson(_T("--from"), source, meantAsJson);
  if (j.is_discarded()) {
    std::vector<BYTE> bytes = ReadWholeFile(HostFile::Named(text));
    j = ParseJson(text, bytes, true);
    if (!j.is_object()) Fail(U8(text) + ": the settings must be a JSON object");
  }
  if (!j.is_object()) Fail("--from: the settings must be a JSON object");
  return j;
}

}  // namespace

int RunNew(LoadedModule& module, HostArgs& args) {
  CString from;
  bool hasFrom = args.TakeOption("--from", from);
  CString path = args.Positional(1, 1)[0];
  LoadedModule::Object object = module.Create();
  if (hasFrom) ApplySettings(*object, ParseSettingsArgument(from));
  const std::vector<BYTE> record = StoreToBytes(*object);
  const HostFile file = HostFile::Named(path);
  WriteWholeFile(file, record);
  const int slides = static_cast<int>(object->m_arrSlides.GetSize());
  WriteOut("Wrote " + DisplayPath(file.Path()) + ": a tile wall of " + std::to_string(slides) +
           (slides == 1 ? " slide" : " slides") + " (" + std::to_string(record.size()) + " bytes)\n");
  return 0;
}

int RunShow(LoadedModule& module, HostArgs& args) {
  if (args.TakeFlag("--keys")) {
    args.Positional(0, 0);
    WriteOut(RecordKeysTable());
    return 0;
  }
  CString path = args.Positional(1, 1)[0];
  LoadedModule::Object object = module.Create();
  std::vector<BYTE> bytes = LoadProjectInto(*object, path);
  ReadingFile(U8(path), [&] {
    std::vector<BYTE> record = StoreToBytes(*object);
    object.reset();  // the record holds every setting now; its strings need not be held twice
    const int version = static_cast<int>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned>(bytes[3]) << 24));
    bytes = std::vector<BYTE>();
    WriteRecordJson(record, version, WriteOut);
  });
  return 0;
}
