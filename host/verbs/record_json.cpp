// Conversion between project records and their JSON view.
#include "host/verbs/record_json.h"

#include <cctype>
#include <cstdio>

#include "extension/extension_object.h"
#include "extension/record_fields.h"
#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/verbs/record_keys.h"

namespace {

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

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RGB" (each digit twice), in any letter case, as the COLORREF 0x00BBGGRR.
bool ColorFromHex(const std::string& text, long long& value) {
  if ((text.size() != 7 && text.size() != 4) || text[0] != '#') return false;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    const bool shortForm = text.size() == 4;
    const int high = HexDigit(text[1 + (shortForm ? i : 2 * i)]), low = HexDigit(text[shortForm ? 1 + i : 2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    channels[i] = high * 16 + low;
  }
  value = channels[0] | (channels[1] << 8) | (channels[2] << 16);
  return true;
}

// A value of an Int, Choice or Color key as the record stores it: the number, or one of the texts
// that stand for a value; false when v is neither.
bool StoredNumber(const RecordKey& key, const Json& v, long long& value) {
  const bool color = key.kind == FieldKind::Color;
  if (IntegerWithin(v, color ? 0 : INT32_MIN, color ? 0xFFFFFFFFLL : INT32_MAX)) {
    value = v.is_number_unsigned() ? static_cast<long long>(v.get<unsigned long long>()) : v.get<long long>();
    return true;
  }
  if (!v.is_string()) return false;
  const std::string text = v.get<std::string>();
  const std::vector<std::string> words = key.Words();
  for (size_t i = 0; i < words.size(); ++i) {
    if (!SameText(text, words[i])) continue;
    value = color ? static_cast<long long>(LV_NO_COLOR) : static_cast<long long>(i);
    return true;
  }
  return color && ColorFromHex(text, value);
}

// What a key takes, for the message that refuses a value.
std::string Expected(const RecordKey& key) {
  std::string words;
  for (const std::string& word : key.Words()) words += "\"" + word + "\", ";
  switch (key.kind) {
    case FieldKind::Int:
      return "a whole number from -2147483648 to 2147483647";
    case FieldKind::Choice:
      return "one of " + words + "or a whole number from -2147483648 to 2147483647";
    case FieldKind::Color:
      return "a colour, \"#RRGGBB\", \"#RGB\", " + words + "or a whole number from 0 to 4294967295";
    case FieldKind::String:
      return "a string";
    case FieldKind::StringList:
      return "an array of strings";
    case FieldKind::StringMap:
      return "an object whose values are strings";
  }
  return "";
}

// The JSON view of a stored number: a Choice's list item, a colour as the page writes it
// ("#RRGGBB", or the no-colour value's text), the number itself where no text holds it.
Json ViewOf(const RecordKey& key, long long value) {
  const std::vector<std::string> words = key.Words();
  if (key.kind == FieldKind::Choice && value >= 0 && value < static_cast<long long>(words.size())) return words[value];
  if (key.kind != FieldKind::Color) return value;
  if (value == static_cast<long long>(LV_NO_COLOR) && !words.empty()) return words[0];
  if (value > 0xFFFFFF) return value;
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(value & 0xFF),
                static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF));
  return std::string(text);
}

[[noreturn]] void RefuseValue(const RecordKey& key) {
  Fail("setting \"" + std::string(key.name) + "\" has a value of the wrong type: expected " + Expected(key));
}

// A value of settings that MergeSettings let through, as the record stores it.
long long StoredNumberOf(const RecordKey& key, const Json& v) {
  long long value = 0;
  if (!StoredNumber(key, v, value)) RefuseValue(key);
  return value;
}

}  // namespace

void ReadRecord(const std::vector<BYTE>& record, int& version, RecordVisitor& visitor) {
  CMemFile file(record.data(), static_cast<UINT>(record.size()));
  CArchive ar(&file, CArchive::load);
  ar >> version;
  for (const RecordKey& f : RecordKeys()) {
    switch (f.kind) {
      case FieldKind::Int:
      case FieldKind::Choice: {
        int v;
        ar >> v;
        visitor.Value(f.name, ViewOf(f, v));
        break;
      }
      case FieldKind::Color: {
        unsigned int v;
        ar >> v;
        visitor.Value(f.name, ViewOf(f, v));
        break;
      }
      case FieldKind::String:
        visitor.Value(f.name, ReadText(ar));
        break;
      case FieldKind::StringList: {
        // String by string, as CStringArray::Serialize reads them, without a second list of them.
        DWORD n = ar.ReadCount();
        ar.RequireAvailable(n);
        visitor.ListBegin(f.name);
        for (DWORD i = 0; i < n; ++i) visitor.ListItem(ReadText(ar));
        visitor.ListEnd();
        break;
      }
      case FieldKind::StringMap: {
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
    for (const RecordKey& f : RecordKeys()) {
      const Json& v = settings.at(f.name);
      switch (f.kind) {
        case FieldKind::Int:
        case FieldKind::Choice:
          ar << static_cast<int>(StoredNumberOf(f, v));
          break;
        case FieldKind::Color:
          ar << static_cast<unsigned int>(StoredNumberOf(f, v));
          break;
        case FieldKind::String:
          ar << StringFromUtf8(v.get<std::string>());
          break;
        case FieldKind::StringList:
          ar.WriteCount(static_cast<DWORD>(v.size()));
          for (const Json& s : v) ar << StringFromUtf8(s.get<std::string>());
          break;
        case FieldKind::StringMap:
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
    const std::string& name = it.key();
    const Json& v = it.value();
    if (name == "version") continue;  // what show prints; a stored record always carries 100
    const RecordKey* key = FindRecordKey(name);
    if (!key) Fail("unknown setting " + name + "; did you mean " + NearestRecordKey(name).name + "?");
    bool ok = false;
    long long number = 0;
    switch (key->kind) {
      case FieldKind::Int:
      case FieldKind::Choice:
      case FieldKind::Color:
        ok = StoredNumber(*key, v, number);
        break;
      case FieldKind::String:
        ok = v.is_string();
        break;
      case FieldKind::StringList:
        ok = v.is_array();
        for (const Json& s : v) ok = ok && s.is_string();
        break;
      case FieldKind::StringMap:
        ok = v.is_object();
        for (const Json& s : v) ok = ok && s.is_string();
        break;
    }
    if (!ok) RefuseValue(*key);
    merged[name] = v;
  }
  return merged;
}
