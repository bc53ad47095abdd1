// Filling in the placeholders of an object's texts.
#include "host/placeholders/placeholders.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Placeholder {
  LPCWSTR name;
  size_t length;
  CString value;
};

using Match = CString::Edit;

bool StandsAt(const CString::Storage& text, size_t at, const Placeholder& p) {
  return text.compare(at, p.length, p.name, p.length) == 0;
}

// The matches of p from left to right without overlap, among the places of the text that hold a
// "$" (dollars, in order), passing over those that would overlap a match of an earlier
// placeholder (earlier, sorted by place): those characters are gone by then. The values hold no
// "$", so a later placeholder never spans a value put in.
void FindMatches(const CString::Storage& text, const std::vector<size_t>& dollars, const Placeholder& p,
                 const std::vector<Match>& earlier, std::vector<Match>& found) {
  auto next = earlier.begin();
  size_t free = 0;  // the first place a match may begin
  for (size_t at : dollars) {
    if (at < free || !StandsAt(text, at, p)) continue;
    while (next != earlier.end() && next->at + next->length <= at) ++next;
    if (next != earlier.end() && next->at < at + p.length) continue;
    found.push_back({at, p.length, p.value.GetString(), static_cast<size_t>(p.value.GetLength())});
    free = at + p.length;
  }
}

}  // namespace

CString ElementId(int id) { return StringFromUtf8("lumivane-" + std::to_string(id)); }

CString FillPlaceholders(CString text, int id, int height) {
  const Placeholder placeholders[] = {{_T("$ID$"), 4, ElementId(id)},
                                      {_T("$HEIGHT$"), 8, StringFromUtf8(std::to_string(height))}};
  const CString::Storage& source = text.Str();
  std::vector<size_t> dollars;
  for (int at = text.Find('$'); at >= 0; at = text.Find('$', at + 1)) dollars.push_back(static_cast<size_t>(at));
  std::vector<Match> matches;
  for (const Placeholder& p : placeholders) {
    std::vector<Match> found;
    FindMatches(source, dollars, p, matches, found);
    std::vector<Match> merged(matches.size() + found.size());
    std::merge(matches.begin(), matches.end(), found.begin(), found.end(), merged.begin(),
               [](const Match& a, const Match& b) { return a.at < b.at; });
    matches.swap(merged);
  }
  text.ReplaceRanges(matches.data(), matches.size());
  return text;
}
