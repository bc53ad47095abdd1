// The project record: the version value, then the fields of record_fields.h in that order.
//
// A load reads the whole record into a separate copy first and takes it over only when every
// field was read, so a damaged record leaves the object exactly as it was; the archive's
// exception still reaches the caller. Taking the copy over moves its strings instead of copying
// them, so a record that holds millions of short strings is held once, not twice, at the end.
#include <utility>
#include <vector>

#include "extension/extension_object.h"
#include "extension/record_fields.h"

namespace {

// How each kind of field is held while loading, written and read.
struct IntField { int value; };
typedef IntField ChoiceField;  // a number that the sheet picks from a list
struct ColorField { COLORREF value; };
struct StringField { CString value; };
struct StringListField { CStringArray value; };
struct StringMapField { LvMapEntries value; };

void Store(CArchive& ar, int v) { ar << v; }
void Store(CArchive& ar, COLORREF v) { ar << static_cast<unsigned int>(v); }
void Store(CArchive& ar, const CString& v) { ar << v; }
void Store(CArchive& ar, CStringArray& v) { v.Serialize(ar); }
void Store(CArchive& ar, CMapStringToString& v) { v.Serialize(ar); }

void Load(CArchive& ar, IntField& f) { ar >> f.value; }
void Load(CArchive& ar, ColorField& f) { unsigned int v; ar >> v; f.value = v; }
void Load(CArchive& ar, StringField& f) { ar >> f.value; }
void Load(CArchive& ar, StringListField& f) { f.value.Serialize(ar); }
// Entry by entry, in stored order, as the map itself would load them.
void Load(CArchive& ar, StringMapField& f) { f.value = LoadMapEntries(ar); }

void Take(int& member, IntField& f) { member = f.value; }
void Take(COLORREF& member, ColorField& f) { member = f.value; }
void Take(CString& member, StringField& f) { member = std::move(f.value); }
void Take(CStringArray& member, StringListField& f) { member.Swap(f.value); }
void Take(CMapStringToString& member, StringMapField& f) {
  // Entry by entry into the map as it stands; each loaded entry goes once the map holds its copy.
  for (auto& entry : f.value) {
    member.SetAt(entry.first, entry.second);
    entry = std::pair<CString, CString>();
  }
}

struct LoadedRecord {
#define LV_DECLARE_FIELD(kind, member, ...) kind##Field member;
  LV_RECORD_FIELDS(LV_DECLARE_FIELD)
#undef LV_DECLARE_FIELD
};

}  // namespace

void CZentaraExtension::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int>(LV_RECORD_VERSION);
#define LV_STORE_FIELD(kind, member, ...) Store(ar, member);
    LV_RECORD_FIELDS(LV_STORE_FIELD)
#undef LV_STORE_FIELD
    return;
  }
  int version;
  ar >> version;  // any version loads the same way
  LoadedRecord record;
#define LV_LOAD_FIELD(kind, member, ...) Load(ar, record.member);
  LV_RECORD_FIELDS(LV_LOAD_FIELD)
#undef LV_LOAD_FIELD
#define LV_TAKE_FIELD(kind, member, ...) Take(member, record.member);
  LV_RECORD_FIELDS(LV_TAKE_FIELD)
#undef LV_TAKE_FIELD
}
