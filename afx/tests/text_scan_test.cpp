// The wide scans against a reference that looks at one unit at a time: every length around the
// block sizes, every place of the unit sought, and neighbours that differ from it by one bit or
// only in the high byte, which a scan of whole words could take for it.
#include <gtest/gtest.h>

#include <vector>

#include "afx/text_scan.h"

namespace {

size_t ReferenceFind(const std::vector<WCHAR>& text, size_t from, WCHAR a, WCHAR b) {
  for (size_t i = from; i < text.size(); ++i)
    if (text[i] == a || text[i] == b) return i;
  return text.size();
}

// A text of n units none of which is '<' or '>', drawn from their near neighbours.
std::vector<WCHAR> NearMisses(size_t n) {
  const WCHAR kNeighbours[] = {'=', '?', 0x3D3C, 0x013C, 0x013E, 0x00BC, 0x803E, 0x3E00, 0, 0xFFFF, '<' ^ 0x0100, 'a'};
  const size_t kCount = sizeof kNeighbours / sizeof kNeighbours[0];
  std::vector<WCHAR> text(n);
  for (size_t i = 0; i < n; ++i) text[i] = kNeighbours[(i * 7 + n) % kCount];
  return text;
}

TEST(TextScan, FindsTheFirstOfOneOrTwoUnitsWhereverItStands) {
  for (size_t n = 0; n <= 70; ++n) {
    for (size_t at = 0; at <= n; ++at) {  // at == n: nowhere
      for (WCHAR sought : {WCHAR('<'), WCHAR('>')}) {
        std::vector<WCHAR> text = NearMisses(n);
        if (at < n) text[at] = sought;
        if (at + 9 < n) text[at + 9] = sought == '<' ? '>' : '<';  // a later one of the pair
        for (size_t from : {size_t(0), size_t(1), at, at + 1}) {
          if (from > n) continue;
          SCOPED_TRACE(testing::Message() << "n " << n << ", at " << at << ", from " << from << ", " << char(sought));
          EXPECT_EQ(ReferenceFind(text, from, sought, sought), lvtext::FindUnit(text.data(), from, n, sought));
          EXPECT_EQ(ReferenceFind(text, from, '<', '>'), lvtext::FindEitherUnit(text.data(), from, n, '<', '>'));
        }
      }
    }
  }
}

}  // namespace
