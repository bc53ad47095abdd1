// The JSON view of a project record: member names as keys (record_fields.h gives their order),
// ints and colours as numbers, strings as strings, the slides as an array, the breakpoint map as
// an object in the map's iteration order.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "afx/afx.h"

typedef nlohmann::ordered_json Json;

// The settings of a stored record; throws the archive's exception when the bytes are damaged.
// version receives item 1 as read.
Json RecordToJson(const std::vector<BYTE>& record, int& version);
// A record (version 100) from settings of the same form; every member must be present.
std::vector<BYTE> RecordFromJson(const Json& settings);
// settings with the values of overrides put in; unknown keys and values of the wrong type Fail().
Json MergeSettings(const Json& settings, const Json& overrides);
