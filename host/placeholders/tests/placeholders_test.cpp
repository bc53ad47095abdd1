// The placeholders the host fills in an object's texts.
#include <gtest/gtest.h>

#include "host/placeholders/placeholders.h"

namespace {

// The rule the fill follows, one placeholder after the other over the whole text.
CString OneAfterTheOther(CString text, int id, int height) {
  text.Replace(_T("$ID$"), ElementId(id));
  text.Replace(_T("$HEIGHT$"), StringFromUtf8(std::to_string(height)));
  return text;
}

}  // namespace

// Ids longer than "$ID$" and heights shorter or longer than "$HEIGHT$", side by side and
// overlapping, the same with and without room to spare in the text's buffer; with room, the
// result is the text's own buffer.
TEST(PlaceholdersTest, FillsBothInPlaceWhenThereIsRoom) {
  struct Case {
    const WCHAR* text;
    int id;
    int height;
  };
  const Case cases[] = {
      {_T("no placeholder"), 1, 600},
      {_T("<div id=\"$ID$\"> #$ID$ { height: $HEIGHT$px }"), 1, 600},
      {_T("$HEIGHT$$ID$$HEIGHT$$ID$"), 12345, 7},
      {_T("$HEIGHT$ a $ID$ b $HEIGHT$"), 3, -1234567890},
      {_T("$ID$HEIGHT$ $$ID$$ $HEIGHT$ID$"), 42, 600},
      {_T("$ID$"), 2147483647, 0},
      {_T("$HEIGHT$"), 1, 100000000},
  };
  for (const Case& c : cases) {
    const CString expected = OneAfterTheOther(c.text, c.id, c.height);
    for (int room : {0, 400}) {
      CString text;
      text.Preallocate(room);
      text = c.text;
      const LPCWSTR buffer = text.GetString();
      const CString filled = FillPlaceholders(std::move(text), c.id, c.height);
      EXPECT_EQ(expected, filled) << Utf8FromString(c.text) << " room " << room;
      if (room > 0) {
        EXPECT_EQ(buffer, filled.GetString()) << Utf8FromString(c.text) << ": filled in the text's own buffer";
      }
    }
  }
}
