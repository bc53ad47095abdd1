// The JSON view show writes as it reads a record: the same text as the whole tree's, in pieces.
#include <gtest/gtest.h>

#include "afx/memory_archive.h"
#include "extension/extension_object.h"
#include "host/verbs/record_json.h"

namespace {

// What show printed when it built the whole tree: "version" first, then every setting, dump(2).
std::string TreeText(const std::vector<BYTE>& record, int fileVersion) {
  int version = 0;
  Json settings = RecordToJson(record, version);
  Json j = Json::object();
  j["version"] = fileVersion;
  for (auto it = settings.begin(); it != settings.end(); ++it) j[it.key()] = it.value();
  return j.dump(2) + "\n";
}

std::string StreamedText(const std::vector<BYTE>& record, int fileVersion, size_t* pieces = nullptr) {
  std::string text;
  size_t count = 0;
  WriteRecordJson(record, fileVersion, [&](const std::string& piece) {
    text += piece;
    ++count;
  });
  if (pieces) *pieces = count;
  return text;
}

TEST(ShowText, IsTheTreeDumpedWithTwoSpaces) {
  struct Case {
    const char* name;
    void (*set)(CZentaraExtension&);
  };
  const Case cases[] = {
      {"defaults", [](CZentaraExtension&) {}},
      {"one slide", [](CZentaraExtension& o) { o.m_arrSlides.Add(_T("a.png|http://x.org/?a=1&b=\"2\"|_blank")); }},
      {"empty slides",
       [](CZentaraExtension& o) {
         for (int i = 0; i < 3; ++i) o.m_arrSlides.Add(CString());
       }},
      {"texts to escape",
       [](CZentaraExtension& o) {
         o.m_strTitle = StringFromUtf8("Grüße\r\n\t\"🌊\" \\ <b>");
         o.m_strSubtitle = CString(_T("a")) + CString(static_cast<WCHAR>(1)) + _T("b");
         o.m_nRows = -2147483647 - 1;
         o.m_crBackground = 0xFFFFFFFFu;
       }},
      {"breakpoints",
       [](CZentaraExtension& o) {
         o.m_mapBreakpoints.SetAt(_T("768"), _T("24|18|50vh|10px|200px|150px"));
         o.m_mapBreakpoints.SetAt(_T("A\nB"), _T("\"quoted\""));
       }},
  };
  for (const Case& c : cases) {
    CZentaraExtension object;
    c.set(object);
    const std::vector<BYTE> record = StoreToBytes(object);
    for (int version : {100, 7, -1}) EXPECT_EQ(TreeText(record, version), StreamedText(record, version)) << c.name << ", version " << version;
  }
}

TEST(ShowText, ComesInPiecesForALongSlideList) {
  CZentaraExtension object;
  for (int i = 0; i < 100000; ++i) object.m_arrSlides.Add(_T("p.png"));
  const std::vector<BYTE> record = StoreToBytes(object);
  size_t pieces = 0;
  const std::string text = StreamedText(record, 100, &pieces);
  EXPECT_EQ(TreeText(record, 100), text);
  EXPECT_GT(pieces, text.size() / (1 << 17)) << "written as it is read, not in one piece";
}

}  // namespace
