// The JSON view of a record: the text show writes as it reads a record (the same text as the
// whole tree's, in pieces), the texts that stand for colours and choices both ways, the keys'
// table and the nearest key to a mistyped one.
#include "host/verbs/record_json.h"

#include <gtest/gtest.h>

#include <sstream>

#include "afx/memory_archive.h"
#include "extension/extension_object.h"
#include "host/frame/host_failure.h"
#include "host/verbs/record_keys.h"

namespace {

// What show printed when it built the whole tree: "version" first, then every setting, dump(2).
std::string TreeText(const std::vector<BYTE>& record, int fileVersion) {
  // RecordToJson needs somewhere to put a version, but the text shows the caller's fileVersion
  // instead.
  int version = 0;
  Json settings = RecordToJson(record, version);
  Json j = Json::object();
  // Set before the settings are copied in, because the order of insertion is the order in the
  // text; added to settings afterwards, it would come last.
  j["version"] = fileVersion;
  for (auto it = settings.begin(); it != settings.end(); ++it) j[it.key()] = it.value();
  return j.dump(2) + "\n";
}

// Joins the pieces that WriteRecordJson hands to its callback, and counts them for a caller that
// passes pieces.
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
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*set)(CZentaraExtension&);
  };
  const Case cases[] = {
      {"defaults", [](CZentaraExtension&) {}},
      {"one slide", [](CZentaraExtension& o) { o.m_arrSlides.Add(_T("a.png|http://x.org/?a=1&b=\"2\"|_blank")); }},
      {"empty slides",
       [](CZentaraExtension& o) {
         // Three empty texts make a list that has items, which must not come out as an empty list.
         for (int i = 0; i < 3; ++i) o.m_arrSlides.Add(CString());
       }},
      {"texts to escape",
       [](CZentaraExtension& o) {
         // Letters beyond ASCII, a character that takes two UTF-16 units, line breaks, a tab,
         // quotes and a backslash: the escaping has to match dump's for all of them.
         o.m_strTitle = StringFromUtf8("Grüße\r\n\t\"🌊\" \\ <b>");
         o.m_strSubtitle = CString(_T("a")) + CString(static_cast<WCHAR>(1)) + _T("b");
         // The smallest int, written as a difference because 2147483648 does not fit an int before
         // the minus is applied.
         o.m_nRows = -2147483647 - 1;
         o.m_crBackground = 0xFFFFFFFFu;
       }},
      {"breakpoints",
       [](CZentaraExtension& o) {
         o.m_mapBreakpoints.SetAt(_T("768"), _T("24|18|50vh|10px|200px|150px"));
         // The line break is in the map's key here, so keys must be escaped as well as values.
         o.m_mapBreakpoints.SetAt(_T("A\nB"), _T("\"quoted\""));
       }},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that no setting carries over from the one before.
    CZentaraExtension object;
    c.set(object);
    const std::vector<BYTE> record = StoreToBytes(object);
    // One record is shown under three versions, which proves that the printed number is the
    // argument and not something read from the record.
    for (int version : {100, 7, -1}) EXPECT_EQ(TreeText(record, version), StreamedText(record, version)) << c.name << ", version " << version;
  }
}

TEST(ShowText, ComesInPiecesForALongSlideList) {
  CZentaraExtension object;
  // In the dumped text a slide takes 13 bytes with its indent, quotes, comma and line break, so
  // the list alone is about 1.3 million bytes.
  for (int i = 0; i < 100000; ++i) object.m_arrSlides.Add(_T("p.png"));
  const std::vector<BYTE> record = StoreToBytes(object);
  size_t pieces = 0;
  const std::string text = StreamedText(record, 100, &pieces);
  EXPECT_EQ(TreeText(record, 100), text);
  // 1 << 17 is 131072, so a text of 1.3 million bytes must come in at least ten pieces. A writer
  // that gathered the whole text first would give one and fail here.
  EXPECT_GT(pieces, text.size() / (1 << 17)) << "written as it is read, not in one piece";
}

// The record of a new object with overrides put in, as new --from makes it.
std::vector<BYTE> RecordWith(const Json& overrides) {
  // Settings that overrides does not name keep a new object's defaults. A refused key or value
  // leaves here as a HostError, which FailureOf turns into its message.
  CZentaraExtension object;
  int version = 0;
  return RecordFromJson(MergeSettings(RecordToJson(StoreToBytes(object), version), overrides));
}

// The message of the failure that work raises; "" when it raises none.
template <class Work>
std::string FailureOf(Work work) {
  // Any other kind of exception passes through, so a test cannot mistake it for the refusal it
  // expects.
  try {
    work();
  } catch (const HostError& e) {
    return e.message;
  }
  return "";
}

TEST(SettingsText, ColoursAndChoicesAreTakenAsTextsOrNumbers) {
  struct Case {
    const char* settings;
    // Each case sets one of the two member pointers and leaves the other null; the loop below
    // picks the member by testing color.
    COLORREF CZentaraExtension::*color;  // the member the case sets, a colour or...
    int CZentaraExtension::*choice;      // ... a choice
    // Wide enough for both an unsigned colour such as 4294967295 and a negative choice such as -7.
    long long stored;
  };
  // A short colour doubles its digits: "#ABC" is AA, BB, CC and is stored as 0xCCBBAA. The number
  // 16711680 is 0xFF0000, which as a COLORREF is blue, while the text "#FF0000" is red and stored
  // as 255. Numbers outside a choice's list, such as 3 or -7, are stored as they are.
  const Case cases[] = {
      {R"({"m_crText":"#FF0000"})", &CZentaraExtension::m_crText, nullptr, 0x0000FF},  // red is the lowest byte
      {R"({"m_crText":"#f00"})", &CZentaraExtension::m_crText, nullptr, 0x0000FF},
      {R"({"m_crText":"#0a0B0c"})", &CZentaraExtension::m_crText, nullptr, 0x0C0B0A},
      {R"({"m_crText":"#ABC"})", &CZentaraExtension::m_crText, nullptr, 0xCCBBAA},
      {R"({"m_crText":"#000000"})", &CZentaraExtension::m_crText, nullptr, 0},
      {R"({"m_crText":16711680})", &CZentaraExtension::m_crText, nullptr, 16711680},  // a number is the COLORREF
      {R"({"m_crBorder":4294967295})", &CZentaraExtension::m_crBorder, nullptr, 0xFFFFFFFF},
      {R"({"m_crBorder":4278190080})", &CZentaraExtension::m_crBorder, nullptr, LV_NO_COLOR},
      {R"({"m_crBackground":"none"})", &CZentaraExtension::m_crBackground, nullptr, LV_NO_COLOR},
      {R"({"m_crBackground":"None"})", &CZentaraExtension::m_crBackground, nullptr, LV_NO_COLOR},
      {R"({"m_crBackground":"#FFFFFF"})", &CZentaraExtension::m_crBackground, nullptr, 0xFFFFFF},
      {R"({"m_nOrientation":"vertical"})", nullptr, &CZentaraExtension::m_nOrientation, 0},
      {R"({"m_nOrientation":"Horizontal"})", nullptr, &CZentaraExtension::m_nOrientation, 1},
      {R"({"m_nOrientation":3})", nullptr, &CZentaraExtension::m_nOrientation, 3},
      {R"({"m_nTextAlign":"left"})", nullptr, &CZentaraExtension::m_nTextAlign, 0},
      {R"({"m_nTextAlign":"center"})", nullptr, &CZentaraExtension::m_nTextAlign, 1},
      {R"({"m_nTextAlign":"right"})", nullptr, &CZentaraExtension::m_nTextAlign, 2},
      {R"({"m_nVerticalAlign":"top"})", nullptr, &CZentaraExtension::m_nVerticalAlign, 0},
      {R"({"m_nVerticalAlign":"middle"})", nullptr, &CZentaraExtension::m_nVerticalAlign, 1},
      {R"({"m_nVerticalAlign":"bottom"})", nullptr, &CZentaraExtension::m_nVerticalAlign, 2},
      {R"({"m_nVerticalAlign":-7})", nullptr, &CZentaraExtension::m_nVerticalAlign, -7},
  };
  for (const Case& c : cases) {
    CZentaraExtension object;
    // The value is checked after a trip through the stored record, not in the JSON, so the writing
    // and loading of the record are covered too.
    LoadFromBytes(object, RecordWith(Json::parse(c.settings)));
    // Without the cast both branches would take the colour's unsigned type, and a choice of -7
    // would arrive as 4294967289.
    const long long got = c.color ? static_cast<long long>(object.*c.color) : object.*c.choice;
    EXPECT_EQ(c.stored, got) << c.settings;
  }
}

TEST(SettingsText, ValuesNoTextHoldsAreRefusedNamingWhatTheKeyTakes) {
  // Shared by the colour keys that have no text for no colour; m_crBackground also takes "none",
  // so its message is spelled out in its own case.
  const std::string colour = "a colour, \"#RRGGBB\", \"#RGB\", or a whole number from 0 to 4294967295";
  struct Case {
    const char* settings;
    std::string message;
  };
  // The colours fail by one digit too few, one too many, a letter that is not hexadecimal, a
  // missing #, and numbers just below and just above the 32-bit range. "top" is a text of
  // m_nVerticalAlign, so this also shows that one key does not accept another's texts.
  const Case cases[] = {
      {R"({"m_crBorder":"none"})", "setting \"m_crBorder\" has a value of the wrong type: expected " + colour},
      {R"({"m_crText":"none"})", "setting \"m_crText\" has a value of the wrong type: expected " + colour},
      {R"({"m_crText":"#12345"})", "setting \"m_crText\" has a value of the wrong type: expected " + colour},
      {R"({"m_crText":"#FF00001"})", "setting \"m_crText\" has a value of the wrong type: expected " + colour},
      {R"({"m_crText":"#GG0000"})", "setting \"m_crText\" has a value of the wrong type: expected " + colour},
      {R"({"m_crText":"FF0000"})", "setting \"m_crText\" has a value of the wrong type: expected " + colour},
      {R"({"m_crText":"red"})", "setting \"m_crText\" has a value of the wrong type: expected " + colour},
      {R"({"m_crText":-1})", "setting \"m_crText\" has a value of the wrong type: expected " + colour},
      {R"({"m_crText":4294967296})", "setting \"m_crText\" has a value of the wrong type: expected " + colour},
      {R"({"m_crBackground":"transparent"})",
       "setting \"m_crBackground\" has a value of the wrong type: expected a colour, \"#RRGGBB\", \"#RGB\", \"none\", "
       "or a "
       "whole number from 0 to 4294967295"},
      {R"({"m_nOrientation":"diagonal"})",
       "setting \"m_nOrientation\" has a value of the wrong type: expected one of \"vertical\", \"horizontal\", or a "
       "whole "
       "number from -2147483648 to 2147483647"},
      {R"({"m_nTextAlign":"top"})",
       "setting \"m_nTextAlign\" has a value of the wrong type: expected one of \"left\", \"center\", \"right\", or a "
       "whole "
       "number from -2147483648 to 2147483647"},
      {R"({"m_nRows":"vertical"})",
       "setting \"m_nRows\" has a value of the wrong type: expected a whole number from -2147483648 to 2147483647"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.message, FailureOf([&] { RecordWith(Json::parse(c.settings)); })) << c.settings;
}

TEST(SettingsText, ShowWritesTheTextsWhereTheyHoldTheValueAndTheNumberElsewhere) {
  struct Case {
    const char* key;
    long long stored;
    Json shown;
  };
  // The texts put the lowest byte first: 0x563412 shows as "#123456". Just the exact no-colour
  // value becomes "none"; 0xFF000001 differs from it by one and stays a number, 4278190081.
  const Case cases[] = {
      {"m_crText", 0x0000FF, "#FF0000"},
      {"m_crText", 0, "#000000"},
      {"m_crText", 0xFFFFFF, "#FFFFFF"},
      {"m_crText", 0x0C0B0A, "#0A0B0C"},
      {"m_crText", 0x1000000, 16777216},      // a highest byte other than 0: no #RRGGBB holds it
      {"m_crText", LV_NO_COLOR, 4278190080},  // the text draws it black: it is no "none"
      {"m_crBorder", 0xFFFFFFFF, 4294967295},
      {"m_crBackground", LV_NO_COLOR, "none"},
      {"m_crBackground", 0xFF000001, 4278190081},
      {"m_crBackground", 0x563412, "#123456"},
      {"m_nOrientation", 0, "vertical"},
      {"m_nOrientation", 1, "horizontal"},
      {"m_nOrientation", 2, 2},  // the turned layout modes, which the sheet's list does not offer
      {"m_nOrientation", 3, 3},
      {"m_nOrientation", -1, -1},
      {"m_nTextAlign", 2, "right"},
      {"m_nTextAlign", 3, 3},
      {"m_nVerticalAlign", 0, "top"},
      {"m_nVerticalAlign", 2, "bottom"},
  };
  for (const Case& c : cases) {
    // The value goes in as a number, so that the text looked at below can come from nowhere but
    // the reading of the record.
    const std::vector<BYTE> record = RecordWith(Json{{c.key, c.stored}});
    int version = 0;
    const Json settings = RecordToJson(record, version);
    EXPECT_EQ(c.shown, settings.at(c.key)) << c.key << " " << c.stored;
    // What show printed makes the same record again.
    EXPECT_EQ(record, RecordWith(settings)) << c.key << " " << c.stored;
  }
}

TEST(SettingsText, AnUnknownKeyNamesTheNearestKnownOne) {
  struct Case {
    const char* key;
    const char* nearest;
  };
  // "m_strTitel" is two changes from m_strTitle, as swapped letters count twice. "m_nTitle"
  // matches at distance 0 once both prefixes are gone. "m_crbackground" has no capital to end its
  // prefix, so it matches as a whole name with letter case aside.
  const Case cases[] = {
      {"m_nRow", "m_nRows"},
      {"rows", "m_nRows"},
      {"Title", "m_strTitle"},
      {"m_nTitle", "m_strTitle"},
      {"m_strTitel", "m_strTitle"},
      {"m_crbackground", "m_crBackground"},
      {"background", "m_crBackground"},
      {"m_nTitlesize", "m_nTitleSize"},
      {"subtitle", "m_strSubtitle"},
      {"m_nVerticalAlignment", "m_nVerticalAlign"},
      {"m_arrSlide", "m_arrSlides"},
      {"breakpoints", "m_mapBreakpoints"},
  };
  for (const Case& c : cases) {
    // The names are C strings, so their text is compared and not their addresses.
    EXPECT_STREQ(c.nearest, NearestRecordKey(c.key).name) << c.key;
    // The message is about the key alone, even where the number 1 would be the wrong type for the
    // key it suggests.
    EXPECT_EQ(std::string("unknown setting ") + c.key + "; did you mean " + c.nearest + "?", FailureOf([&] {
                RecordWith(Json{{c.key, 1}});
              }));
  }
}

TEST(SettingsText, TheKeysTableHasEveryKeyOfTheRecordInItsOrderInColumns) {
  std::istringstream table(RecordKeysTable());
  std::vector<std::string> lines;
  // The line break that ends the table adds no empty line here, so the count is the heading and
  // one line for each key.
  for (std::string line; std::getline(table, line);) lines.push_back(line);
  const std::vector<RecordKey>& keys = RecordKeys();
  // An assertion that stops the test, because the loops below index lines by key.
  ASSERT_EQ(keys.size() + 1, lines.size());
  // The record's own order: a stored record lists them so.
  int version = 0;
  CZentaraExtension object;
  const Json settings = RecordToJson(StoreToBytes(object), version);
  // Equal counts keep lines[i + 1] inside the table in the loop that follows.
  ASSERT_EQ(settings.size(), keys.size());
  size_t i = 0;
  // The compared text includes the space after the key, so a longer key that merely begins the
  // same way does not pass. The + 1 steps over the heading.
  for (auto it = settings.begin(); it != settings.end(); ++it, ++i)
    EXPECT_EQ(it.key() + " ", lines[i + 1].substr(0, it.key().size() + 1));
  // Each column starts where the heading's does.
  const size_t labelColumn = lines[0].find("ON THE SHEET"), rangeColumn = lines[0].find("RANGE");
  ASSERT_NE(std::string::npos, labelColumn);
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::string& line = lines[k + 1];
    // The table prints "-" for an empty label, and the same rule is applied here.
    const std::string label = *keys[k].label ? keys[k].label : "-";
    EXPECT_EQ(label, line.substr(labelColumn, label.size())) << keys[k].name;
    // A blank just before the label shows that the key did not run into the next column.
    EXPECT_EQ(' ', line[labelColumn - 1]) << keys[k].name;
  }
  // FindRecordKey points into the same vector that keys refers to, so the difference is the key's
  // index. The name must be a known one, since a null result has no place in the list.
  const auto row = [&](const char* key) { return lines[1 + (FindRecordKey(key) - keys.data())]; };
  // 28 is the length of the expected text. A choice's range is made from its words, while the
  // colour's in the next check is printed as its field gives it.
  EXPECT_EQ("vertical (0), horizontal (1)", row("m_nOrientation").substr(rangeColumn, 28));
  EXPECT_EQ("#RRGGBB, or none", row("m_crBackground").substr(rangeColumn, 16));
  EXPECT_NE(std::string::npos, row("m_nTitleSize").find("points"));
}

}  // namespace
