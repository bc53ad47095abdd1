// The wide scans of the layer's long texts: SSE2 where the compiler offers it, else a 64-bit word.
#include "afx/text_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define LV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LV_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

static_assert(sizeof(WCHAR) == 2, "the text scans below read UTF-16 code units");

const uint64_t kUnitOnes = 0x0001000100010001ull;
const uint64_t kUnitHighs = 0x8000800080008000ull;

uint64_t LoadUnits(const WCHAR* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

namespace lvtext {

size_t FindUnit(const WCHAR* p, size_t from, size_t n, WCHAR ch) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(ch));
  // Four blocks a round while the text is long: one test for all four, then the block that holds it.
  for (; i + 32 <= n; i += 32) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p + i);
    const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(q), wanted);
    const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(q + 1), wanted);
    const __m128i c = _mm_cmpeq_epi16(_mm_loadu_si128(q + 2), wanted);
    const __m128i d = _mm_cmpeq_epi16(_mm_loadu_si128(q + 3), wanted);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) break;
  }
  for (; i + 8 <= n; i += 8) {
    __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
    if (mask) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#else
  const uint64_t wanted = kUnitOnes * ch;
  for (; i + 4 <= n; i += 4) {
    uint64_t x = LoadUnits(p + i) ^ wanted;  // a zero unit where ch stands
    if ((x - kUnitOnes) & ~x & kUnitHighs) break;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == ch) return i;
  return n;
}

size_t FindEitherUnit(const WCHAR* p, size_t from, size_t n, WCHAR a, WCHAR b) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i wantedA = _mm_set1_epi16(static_cast<short>(a));
  const __m128i wantedB = _mm_set1_epi16(static_cast<short>(b));
  for (; i + 8 <= n; i += 8) {
    __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, wantedA), _mm_cmpeq_epi16(units, wantedB)));
    if (mask) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#else
  const uint64_t wantedA = kUnitOnes * a, wantedB = kUnitOnes * b;
  for (; i + 4 <= n; i += 4) {
    const uint64_t units = LoadUnits(p + i);
    const uint64_t x = units ^ wantedA, y = units ^ wantedB;  // a zero unit where a or b stands
    if (((x - kUnitOnes) & ~x & kUnitHighs) | ((y - kUnitOnes) & ~y & kUnitHighs)) break;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == a || p[i] == b) return i;
  return n;
}

size_t PackAscii(const WCHAR* p, size_t i, size_t n, char* out) {
  const size_t start = i;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 8 <= n; i += 8) {
    __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128())) != 0xFFFF) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (i - start)), _mm_packus_epi16(units, units));
  }
#endif
  for (; i + 4 <= n; i += 4) {
    const uint64_t v = LoadUnits(p + i);
    if (v & 0xFF80FF80FF80FF80ull) break;
    const uint32_t bytes = static_cast<uint32_t>((v & 0xFF) | ((v >> 8) & 0xFF00) | ((v >> 16) & 0xFF0000) | ((v >> 24) & 0xFF000000));
    std::memcpy(out + (i - start), &bytes, sizeof bytes);
  }
  return i - start;
}

size_t LengthToNull(const WCHAR* start) {
  const WCHAR* p = start;
#if defined(__SSE2__) && !defined(LV_ADDRESS_SANITIZER)
  // Sixteen bytes at a time from the first aligned block on: an aligned block never reaches into
  // a page the string does not reach. (The sanitizers would see the bytes past the end read.)
  if (!(reinterpret_cast<uintptr_t>(p) & 1)) {
    for (; reinterpret_cast<uintptr_t>(p) & 15; ++p)
      if (!*p) return static_cast<size_t>(p - start);
    const __m128i zero = _mm_setzero_si128();
    for (;; p += 8) {
      int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), zero));
      if (mask) return static_cast<size_t>(p - start) + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
  }
#endif
  while (*p) ++p;
  return static_cast<size_t>(p - start);
}

}  // namespace lvtext
