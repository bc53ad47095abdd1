// The keys of a project record's JSON view, expanded from the record's one list of fields.
#include "host/verbs/record_keys.h"

#include <algorithm>
#include <cctype>

#include "extension/record_fields.h"

// N bars give N + 1 texts, and an empty text between two bars is kept, so that a text's index
// stays the number it stands for. The local vector hides the member of the same name, which is why
// the member is read through this.
std::vector<std::string> RecordKey::Words() const {
  std::vector<std::string> words;
  std::string text = this->words;
  // Without this return the last push would give a key with no words one empty text.
  if (text.empty()) return words;
  size_t begin = 0;
  for (size_t bar; (bar = text.find('|', begin)) != std::string::npos; begin = bar + 1)
    words.push_back(text.substr(begin, bar - begin));
  words.push_back(text.substr(begin));
  return words;
}

// The list is built on the first call and lives until the program ends, so the pointers and
// references the lookups hand out stay good.
const std::vector<RecordKey>& RecordKeys() {
  static const std::vector<RecordKey> keys = {
#define LV_RECORD_KEY(kind, member, words, label, unit, range, meaning) \
  {#member, FieldKind::kind, words, label, unit, range, meaning},
      LV_RECORD_FIELDS(LV_RECORD_KEY)
#undef LV_RECORD_KEY
  };
  return keys;
}

const RecordKey* FindRecordKey(const std::string& name) {
  for (const RecordKey& key : RecordKeys())
    if (name == key.name) return &key;
  return nullptr;
}

namespace {

std::string Lower(std::string text) {
  // A negative char is outside what tolower accepts, so the bytes of UTF-8 text go through
  // unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A member's name without "m_" and the lower-case letters of its type ("m_strTitle": "Title");
// any other name as it is.
std::string WithoutPrefix(const std::string& name) {
  if (name.compare(0, 2, "m_") != 0) return name;
  size_t i = 2;
  while (i < name.size() && std::islower(static_cast<unsigned char>(name[i]))) ++i;
  // A name with nothing but lower-case letters after "m_" has no mark where its prefix ends, so it
  // stays whole: "m_rows" is not cut down to nothing.
  return i < name.size() ? name.substr(i) : name;
}

// The fewest letters to add, remove or change that turn a into b.
size_t EditDistance(const std::string& a, const std::string& b) {
  // One row of the edit table is enough: after round i, row[j] is the distance from the first i
  // letters of a to the first j of b.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // The previous row's value at j - 1, kept here because row[j - 1] is overwritten before row[j]
    // needs it.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // The three choices are to remove a's letter, to add b's, or to change one into the other,
      // which costs nothing when they are equal.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The range column: a Choice's list items with the numbers they stand for.
std::string RangeText(const RecordKey& key) {
  if (key.kind != FieldKind::Choice) return key.range;
  std::string text;
  const std::vector<std::string> words = key.Words();
  // "vertical|horizontal" becomes "vertical (0), horizontal (1)".
  for (size_t i = 0; i < words.size(); ++i) text += (i ? ", " : "") + words[i] + " (" + std::to_string(i) + ")";
  return text;
}

}  // namespace

const RecordKey& NearestRecordKey(const std::string& name) {
  const std::string whole = Lower(name), bare = Lower(WithoutPrefix(name));
  const RecordKey* nearest = nullptr;
  size_t best = 0;
  for (const RecordKey& key : RecordKeys()) {
    const std::string keyWhole = Lower(key.name), keyBare = Lower(WithoutPrefix(key.name));
    // The plain name is also tried against the bare key, so "Title" is 0 away from m_strTitle.
    const size_t distance =
        std::min({EditDistance(whole, keyWhole), EditDistance(whole, keyBare), EditDistance(bare, keyBare)});
    // Strictly less, so of two equally near keys the earlier one stays.
    if (!nearest || distance < best) {
      nearest = &key;
      best = distance;
    }
  }
  return *nearest;
}

std::string RecordKeysTable() {
  struct Row {
    std::string key, label, unit, range, meaning;
  };
  std::vector<Row> rows = {{"KEY", "ON THE SHEET", "UNIT", "RANGE", "MEANING"}};
  for (const RecordKey& key : RecordKeys())
    rows.push_back({key.name, *key.label ? key.label : "-", key.unit, RangeText(key), key.meaning});
  // The meaning is the last column and is not padded, so it needs no width.
  size_t widths[4] = {};
  for (const Row& row : rows) {
    widths[0] = std::max(widths[0], row.key.size());
    widths[1] = std::max(widths[1], row.label.size());
    widths[2] = std::max(widths[2], row.unit.size());
    widths[3] = std::max(widths[3], row.range.size());
  }
  std::string text;
  for (const Row& row : rows) {
    const std::string* cells[4] = {&row.key, &row.label, &row.unit, &row.range};
    // The heading and the rows were all measured above, so the subtraction cannot go below zero;
    // the 2 keeps a gap after the widest cell.
    for (size_t i = 0; i < 4; ++i) text += *cells[i] + std::string(widths[i] - cells[i]->size() + 2, ' ');
    text += row.meaning + "\n";
  }
  return text;
}
