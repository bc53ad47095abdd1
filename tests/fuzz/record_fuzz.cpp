// Fuzz target: any bytes loaded as a project record through Serialize. A damaged record must give
// the archive's exception and leave the object exactly as it was; a record that loads must store
// and load again to the same settings; then every output operation runs on the loaded object.
// Publishing goes to a folder on a drive the native build does not map, so nothing is written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "afx/memory_archive.h"

#include "extension/record_fields.h"
#include "extension/tests/testable_extension.h"
#include "output/style_values.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "record fuzz: %s\n", what);
    std::abort();
  }
}

std::vector<BYTE> Store(CZentaraExtension& object) { return StoreToBytes(object); }
void Load(CZentaraExtension& object, const BYTE* data, size_t size) { LoadFromBytes(object, data, size); }

bool Equal(int a, int b) { return a == b; }
bool Equal(COLORREF a, COLORREF b) { return a == b; }
bool Equal(const CString& a, const CString& b) { return a == b; }
bool Equal(const CStringArray& a, const CStringArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
// Maps as sets of entries: loading adds the stored entries in stored order, so two maps with the
// same entries may iterate in different orders within a bucket.
bool Equal(const CMapStringToString& a, const CMapStringToString& b) {
  if (a.GetCount() != b.GetCount()) return false;
  CString key, value;
  for (POSITION pos = a.GetStartPosition(); pos;) {
    a.GetNextAssoc(pos, key, value);
    const CString* other = b.PLookup(key);
    if (!other || *other != value) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TestableExtension object;
  const std::vector<BYTE> before = Store(object);
  try {
    Load(object, data, size);
  } catch (CArchiveException* e) {
    e->Delete();
    Require(Store(object) == before, "a damaged record changed the object");
    return 0;
  }
  // Any other exception escapes and is reported as a crash.

  const std::vector<BYTE> stored = Store(object);
  TestableExtension copy;
  Load(copy, stored.data(), stored.size());
#define LV_COMPARE_FIELD(kind, member, ...) \
  Require(Equal(object.member, copy.member), "stored and loaded again, " #member " differs");
  LV_RECORD_FIELDS(LV_COMPARE_FIELD)
#undef LV_COMPARE_FIELD

  CStringArray folders;
  for (const WCHAR* entry : {_T("jpg|images"), _T("PNG|Images"), _T("css|css"), _T("js|scripts")}) folders.Add(entry);
  object.SetPublishFolders(folders);
  object.SetRootFolder(_T(""));
  object.GetHeaderHtml();
  object.GetHtml(_T("index.html"));
  object.GetCSS();
  object.GetDocumentReadyScript();
  CStringArray resources, fonts;
  object.IncludeResource(resources);
  object.IncludeFonts(fonts);
  object.GetStartofPageHTML();
  object.GetBeginOfBodyHTML();
  object.GetEndOfBodyHTML();
  // Every breakpoint the record holds, switched to and written out (at most a few).
  std::vector<int> breakpoints = {0};
  CString key, value;
  for (POSITION pos = object.m_mapBreakpoints.GetStartPosition(); pos && breakpoints.size() < 6;) {
    object.m_mapBreakpoints.GetNextAssoc(pos, key, value);
    breakpoints.push_back(ReadDecimalInt(key));
  }
  for (int breakpoint : breakpoints) {
    object.LoadBreakpointData(breakpoint, 0);
    object.GetBreakPointCSS(0, 600, breakpoint, 0);
  }
  object.CopyFiles(_T("Q:\\lumivane-fuzz\\site\\"), nullptr);
  for (int i = 0; i < object.GetAssetCount(); ++i) object.GetAssetFileName(i);
  return 0;
}
