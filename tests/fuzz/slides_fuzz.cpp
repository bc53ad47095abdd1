// Fuzz target: the text operations on slide entries ("image|link|target[|carried...]") with any
// entries, names and indexes, including indexes outside the list. Each result is checked against
// the field rule read the plain way: field n is the text between the n-th and the (n+1)-th "|",
// up to the end of the C string.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "extension/extension_object.h"
#include "output/style_values.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "slides fuzz: %s\n", what);
    std::abort();
  }
}

// The fields of a C string, split at every "|".
std::vector<CString> Fields(LPCWSTR text) {
  std::vector<CString> fields(1);
  for (const WCHAR* p = text; *p; ++p) {
    if (*p == '|') fields.emplace_back();
    else fields.back() += *p;
  }
  return fields;
}

CString Field(LPCWSTR text, int index) {
  std::vector<CString> fields = Fields(text);
  return index >= 0 && index < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(index)] : CString();
}

CString TakeText(FuzzedDataProvider& in) {
  // Texts mostly of the characters that matter here, and any code unit now and then.
  static const WCHAR kCommon[] = {'|', '|', 'a', 'b', '.', '\\', ':', '/', 0x00E9, 0xD83C, 0};
  CString text;
  size_t length = in.ConsumeIntegralInRange<size_t>(0, 24);
  for (size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
    uint8_t pick = in.ConsumeIntegral<uint8_t>();
    text += pick < 0xF0 ? kCommon[pick % (sizeof kCommon / sizeof kCommon[0])] : static_cast<WCHAR>(in.ConsumeIntegral<uint16_t>());
  }
  return text;
}

int TakeIndex(FuzzedDataProvider& in, int count) {
  // Mostly inside the list, sometimes just outside it or anywhere.
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return -1;
    case 1: return count;
    case 2: return in.ConsumeIntegral<int>();
    default: return count ? in.ConsumeIntegralInRange(0, count - 1) : 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  CZentaraExtension object;
  int count = in.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < count; ++i) object.m_arrSlides.Add(TakeText(in));
  while (in.remaining_bytes() > 0) {
    int index = TakeIndex(in, count);
    bool inside = index >= 0 && index < count;
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        CString image = object.GetAssetFileName(index);
        Require(image == (inside ? Field(object.m_arrSlides[index], 0) : CString()), "GetAssetFileName gave another field");
        break;
      }
      case 1: {
        CString name = TakeText(in);
        std::vector<CString> before;
        for (int i = 0; i < count; ++i) before.push_back(object.m_arrSlides[i]);
        object.SetAssetFileName(index, name);
        Require(object.GetAssetCount() == count, "SetAssetFileName changed the number of slides");
        for (int i = 0; i < count; ++i) {
          if (i != index) { Require(object.m_arrSlides[i] == before[static_cast<size_t>(i)], "SetAssetFileName changed another slide"); continue; }
          // The new entry: the name, then fields 1 to 5 of the old one, each after a "|".
          CString expected(name.GetString());  // the name as a C string
          for (int f = 1; f <= 5; ++f) expected += _T("|") + Field(before[static_cast<size_t>(i)], f);
          Require(object.m_arrSlides[i] == expected, "SetAssetFileName wrote another entry");
          if (Fields(name).size() == 1 && LvStrLen(name) == name.GetLength())
            Require(Fields(object.m_arrSlides[i]).size() == 6, "an entry rewritten with a plain name has not six fields");
        }
        break;
      }
      case 2: {
        int field = in.ConsumeIntegralInRange(-1, 8);
        const CString entry = inside ? object.m_arrSlides[index] : TakeText(in);
        CString got(_T("junk"));
        BOOL found = AfxExtractSubString(got, entry, field, '|');
        bool exists = field >= 0 && field < static_cast<int>(Fields(entry).size());
        Require(found == (exists ? TRUE : FALSE), "AfxExtractSubString told another count of fields");
        Require(got == Field(entry, field), "AfxExtractSubString gave another field");
        Require(ExtractField(entry, field, '|') == Field(entry, field), "ExtractField gave another field");
        break;
      }
      default:
        Require(object.GetAssetCount() == count, "GetAssetCount is not the number of slides");
        break;
    }
  }
  return 0;
}
