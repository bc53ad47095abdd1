// The keys of a project record's JSON view, one for each field of extension/record_fields.h in
// stored order: what each field is, where the property sheet shows it, and the texts that stand
// for some of its values; the key nearest to a mistyped one; the table that show --keys prints.
#pragma once

#include <string>
#include <vector>

enum class FieldKind { Int, Choice, Color, String, StringList, StringMap };

struct RecordKey {
  const char* name;  // the member's name, which is the key
  FieldKind kind;
  const char* words;  // record_fields.h's words: "a|b|c", or "" for none
  const char* label;
  const char* unit;
  const char* range;
  const char* meaning;

  // The texts of words, in their order: a Choice's list items (item i stands for i), or for a
  // Color the text of the no-colour value.
  std::vector<std::string> Words() const;
};

// Every key, in stored order.
const std::vector<RecordKey>& RecordKeys();

// The key called name (exactly, as JSON keys are compared); null when there is none.
const RecordKey* FindRecordKey(const std::string& name);

// The known key nearest to name: the fewest letters to add, remove or change, letter case aside,
// comparing the names with and without their "m_" and type prefix too ("Rows" and "m_nRow" both
// find m_nRows); of two as near, the one stored first.
const RecordKey& NearestRecordKey(const std::string& name);

// The table of every key, one line each after a heading: key, the sheet's label, unit, range
// and meaning, in columns, as show --keys prints it.
std::string RecordKeysTable();
