// The JSON view of a project record: member names as keys (record_fields.h gives their order),
// ints as numbers, the sheet's list choices as their list items ("horizontal"), colours as the
// page writes them ("#RRGGBB", upper case; the background's no colour as "none"), strings as
// strings, the slides as an array, the breakpoint map as an object in the map's iteration order.
// A number that no text holds (orientation 2, a colour with a highest byte) stays a number, and
// the settings read back take numbers and texts alike, so that every record shows and is made
// again byte for byte.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "afx/afx.h"

typedef nlohmann::ordered_json Json;

// What a record holds, field by field in record_fields.h's order, as JSON values; the slide list
// (the one field that can be very long) string by string.
class RecordVisitor {
 public:
  virtual ~RecordVisitor() = default;
  virtual void Value(const char* name, Json value) = 0;
  virtual void ListBegin(const char* name) = 0;
  virtual void ListItem(std::string text) = 0;
  virtual void ListEnd() = 0;
};
// Reads a stored record into visitor; throws the archive's exception when the bytes are damaged.
// version receives item 1 as read.
void ReadRecord(const std::vector<BYTE>& record, int& version, RecordVisitor& visitor);

// The settings of a stored record; throws the archive's exception when the bytes are damaged.
// version receives item 1 as read.
Json RecordToJson(const std::vector<BYTE>& record, int& version);
// The text show prints for a stored record: a JSON object of "version" (fileVersion) and the
// settings, as Json::dump(2) writes it, plus a line break; given to out piece by piece as it is
// read, so that no tree of the whole record is built. Throws as RecordToJson.
void WriteRecordJson(const std::vector<BYTE>& record, int fileVersion, const std::function<void(const std::string&)>& out);
// A record (version 100) from settings of the same form; every member must be present.
std::vector<BYTE> RecordFromJson(const Json& settings);
// settings with the values of overrides put in; unknown keys (naming the nearest known one) and
// values of the wrong type Fail(). A colour takes "#RRGGBB" and "#RGB" in any letter case besides
// its number, a choice its list item's text, in any letter case.
Json MergeSettings(const Json& settings, const Json& overrides);
