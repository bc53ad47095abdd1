// Conversion between project records and their JSON view.
#include "host/record_json.h"

#include "extension/record_fields.h"
#include "host/host_io.h"

namespace {

enum class Kind { Int, Color, String, StringList, StringMap };

struct FieldInfo {
  const char* name;
  Kind kind;
};

const FieldInfo kFields[] = {
#define LV_FIELD_INFO(kind, member) {#member, Kind::kind},
    LV_RECORD_FIELDS(LV_FIELD_INFO)
#undef LV_FIELD_INFO
};

std::string ReadText(CArchive& ar) {
  CString s;
  ar >> s;
  return U8(s);
}

// Whether v is a whole number from low to high. JSON keeps numbers above the signed 64-bit range
// as unsigned ones, which must not be read as signed (18446744073709551615 would be -1).
bool IntegerWithin(const Json& v, long long low, long long high) {
  if (v.is_number_unsigned()) return v.get<unsigned long long>() <= static_cast<unsigned long long>(high);
  return v.is_number_integer() && v.get<long long>() >= low && v.get<long long>() <= high;
}

}  // namespace

Json RecordToJson(const std::vector<BYTE>& record, int& version) {
  CMemFile file(record.data(), static_cast<UINT>(record.size()));
  CArchive ar(&file, CArchive::load);
  ar >> version;
  Json j = Json::object();
  for (const FieldInfo& f : kFields) {
    switch (f.kind) {
      case Kind::Int: { int v; ar >> v; j[f.name] = v; break; }
      case Kind::Color: { unsigned int v; ar >> v; j[f.name] = v; break; }
      case Kind::String: j[f.name] = ReadText(ar); break;
      case Kind::StringList: {
        // String by string, as CStringArray::Serialize reads them, without a second list of them.
        DWORD n = ar.ReadCount();
        ar.RequireAvailable(n);
        Json a = Json::array();
        for (DWORD i = 0; i < n; ++i) a.push_back(ReadText(ar));
        j[f.name] = std::move(a);
        break;
      }
      case Kind::StringMap: {
        Json m = Json::object();
        for (const auto& entry : LoadMapEntries(ar)) m[U8(entry.first)] = U8(entry.second);
        j[f.name] = std::move(m);
        break;
      }
    }
  }
  return j;
}

std::vector<BYTE> RecordFromJson(const Json& settings) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << static_cast<int>(LV_RECORD_VERSION);
    for (const FieldInfo& f : kFields) {
      const Json& v = settings.at(f.name);
      switch (f.kind) {
        case Kind::Int: ar << v.get<int>(); break;
        case Kind::Color: ar << v.get<unsigned int>(); break;
        case Kind::String: ar << StringFromUtf8(v.get<std::string>()); break;
        case Kind::StringList:
          ar.WriteCount(static_cast<DWORD>(v.size()));
          for (const Json& s : v) ar << StringFromUtf8(s.get<std::string>());
          break;
        case Kind::StringMap:
          // In the listed order, which is the order a loaded map iterates in. Loading puts each
          // new key at the head of its hash bucket, so a load turns the order within a bucket
          // around: this record loads into the map that was stored when the listing was made,
          // and stores the same bytes again.
          ar.WriteCount(static_cast<DWORD>(v.size()));
          for (auto it = v.begin(); it != v.end(); ++it) ar << StringFromUtf8(it.key()) << StringFromUtf8(it.value().get<std::string>());
          break;
      }
    }
    ar.Close();
  }
  return file.Data();
}

Json MergeSettings(const Json& settings, const Json& overrides) {
  if (!overrides.is_object()) Fail("the settings must be a JSON object");
  Json merged = settings;
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "version") continue;  // what show prints; a stored record always carries 100
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : kFields)
      if (key == f.name) field = &f;
    if (!field) Fail("unknown setting \"" + key + "\"");
    bool ok = false;
    const char* expected = "";
    switch (field->kind) {
      case Kind::Int:
        ok = IntegerWithin(v, INT32_MIN, INT32_MAX);
        expected = "a whole number from -2147483648 to 2147483647";
        break;
      case Kind::Color:
        ok = IntegerWithin(v, 0, 0xFFFFFFFFLL);
        expected = "a colour, a whole number from 0 to 4294967295";
        break;
      case Kind::String:
        ok = v.is_string();
        expected = "a string";
        break;
      case Kind::StringList:
        ok = v.is_array();
        for (const Json& s : v) ok = ok && s.is_string();
        expected = "an array of strings";
        break;
      case Kind::StringMap:
        ok = v.is_object();
        for (const Json& s : v) ok = ok && s.is_string();
        expected = "an object whose values are strings";
        break;
    }
    if (!ok) Fail("setting \"" + key + "\" has a value of the wrong type: expected " + expected);
    merged[key] = v;
  }
  return merged;
}
