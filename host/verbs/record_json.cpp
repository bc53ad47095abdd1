// Conversion between project records and their JSON view.
#include "host/verbs/record_json.h"

#include "extension/record_fields.h"
#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"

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

void ReadRecord(const std::vector<BYTE>& record, int& version, RecordVisitor& visitor) {
  CMemFile file(record.data(), static_cast<UINT>(record.size()));
  CArchive ar(&file, CArchive::load);
  ar >> version;
  for (const FieldInfo& f : kFields) {
    switch (f.kind) {
      case Kind::Int: { int v; ar >> v; visitor.Value(f.name, v); break; }
      case Kind::Color: { unsigned int v; ar >> v; visitor.Value(f.name, v); break; }
      case Kind::String: visitor.Value(f.name, ReadText(ar)); break;
      case Kind::StringList: {
        // String by string, as CStringArray::Serialize reads them, without a second list of them.
        DWORD n = ar.ReadCount();
        ar.RequireAvailable(n);
        visitor.ListBegin(f.name);
        for (DWORD i = 0; i < n; ++i) visitor.ListItem(ReadText(ar));
        visitor.ListEnd();
        break;
      }
      case Kind::StringMap: {
        Json m = Json::object();
        for (const auto& entry : LoadMapEntries(ar)) m[U8(entry.first)] = U8(entry.second);
        visitor.Value(f.name, std::move(m));
        break;
      }
    }
  }
}

namespace {

// The JSON tree of a record.
class TreeBuilder : public RecordVisitor {
 public:
  Json tree = Json::object();
  void Value(const char* name, Json value) override { tree[name] = std::move(value); }
  void ListBegin(const char* name) override { m_list = &(tree[name] = Json::array()); }
  void ListItem(std::string text) override { m_list->push_back(std::move(text)); }
  void ListEnd() override { m_list = nullptr; }

 private:
  Json* m_list = nullptr;
};

// The JSON text of a record as Json::dump(2) writes its tree, written as it is read.
class TextWriter : public RecordVisitor {
 public:
  TextWriter(const std::function<void(const std::string&)>& out, int version) : m_out(out) {
    m_text = "{\n";
    Value("version", version);
  }
  void Value(const char* name, Json value) override {
    Key(name);
    // A value of the top level is indented one step: each of its lines after the first moves in
    // too (strings hold no raw line breaks: dump escapes them).
    const std::string text = value.dump(2);
    for (char c : text) {
      m_text += c;
      if (c == '\n') m_text += "  ";
    }
  }
  void ListBegin(const char* name) override {
    Key(name);
    m_text += '[';
    m_items = 0;
  }
  void ListItem(std::string text) override {
    m_text += m_items++ ? ",\n    " : "\n    ";
    m_text += Json(std::move(text)).dump();
    if (m_text.size() >= kChunk) Flush();
  }
  void ListEnd() override { m_text += m_items ? "\n  ]" : "]"; }
  void Finish() {
    m_text += "\n}\n";
    Flush();
  }

 private:
  static const size_t kChunk = 1 << 16;
  void Key(const char* name) {
    m_text += m_keys++ ? ",\n  " : "  ";
    m_text += Json(name).dump() + ": ";
  }
  void Flush() {
    m_out(m_text);
    m_text.clear();
  }

  const std::function<void(const std::string&)>& m_out;
  std::string m_text;
  size_t m_keys = 0, m_items = 0;
};

}  // namespace

Json RecordToJson(const std::vector<BYTE>& record, int& version) {
  TreeBuilder builder;
  ReadRecord(record, version, builder);
  return std::move(builder.tree);
}

void WriteRecordJson(const std::vector<BYTE>& record, int fileVersion, const std::function<void(const std::string&)>& out) {
  TextWriter writer(out, fileVersion);
  int version = 0;
  ReadRecord(record, version, writer);
  writer.Finish();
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
