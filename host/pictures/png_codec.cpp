// stb's PNG decoder, and the PNG chunks written around zlib's deflate one row at a time.
#include "host/pictures/png_codec.h"

#include <stb/stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>

namespace {

const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Deflate's output grows, and is cut into IDAT chunks, by this many bytes.
const size_t kChunkData = 1 << 16;

void Big32(PictureBytes& out, unsigned long value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<BYTE>(value >> shift));
}

void Chunk(PictureBytes& out, const char* type, const BYTE* data, size_t size) {
  Big32(out, static_cast<unsigned long>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  Big32(out, crc32(0L, out.data() + start, static_cast<uInt>(size + 4)));
}

// Which channels of the pixels the PNG needs: the colour ones only when some pixel is not grey,
// the alpha only when some pixel is not opaque.
struct Kept {
  bool colour;
  bool alpha;
};

Kept KeptChannels(const Pixels& pixels) {
  const bool hasColour = pixels.channels >= 3, hasAlpha = pixels.channels == 2 || pixels.channels == 4;
  Kept kept{false, false};
  const size_t count = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
  const BYTE* p = pixels.samples.get();
  for (size_t i = 0; i < count && !(kept.colour == hasColour && kept.alpha == hasAlpha); ++i, p += pixels.channels) {
    if (hasColour && (p[0] != p[1] || p[0] != p[2])) kept.colour = true;
    if (hasAlpha && p[pixels.channels - 1] != 255) kept.alpha = true;
  }
  return kept;
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The row through each of PNG's five filters (none, sub, up, average, Paeth), each after its
// filter-type byte; the one whose bytes as signed values add up to the least is written.
class RowFilter {
 public:
  RowFilter(size_t rowBytes, int pixelBytes)
      : m_rowBytes(rowBytes),
        m_pixelBytes(pixelBytes),
        m_previous(rowBytes, 0),
        m_candidates(5, PictureBytes(rowBytes + 1)) {
    for (int f = 0; f < 5; ++f) m_candidates[f][0] = static_cast<BYTE>(f);
  }

  const PictureBytes& Filter(const BYTE* row) {
    const BYTE* up = m_previous.data();
    const size_t n = m_rowBytes, left = static_cast<size_t>(m_pixelBytes);
    BYTE *none = &m_candidates[0][1], *sub = &m_candidates[1][1], *upward = &m_candidates[2][1];
    BYTE *average = &m_candidates[3][1], *paeth = &m_candidates[4][1];
    unsigned long long sums[5] = {};
    auto cost = [](BYTE b) { return static_cast<unsigned>(b < 128 ? b : 256 - b); };
    for (size_t i = 0; i < n; ++i) {
      const int a = i >= left ? row[i - left] : 0, b = up[i], c = i >= left ? up[i - left] : 0, x = row[i];
      none[i] = static_cast<BYTE>(x);
      sub[i] = static_cast<BYTE>(x - a);
      upward[i] = static_cast<BYTE>(x - b);
      average[i] = static_cast<BYTE>(x - ((a + b) >> 1));
      paeth[i] = static_cast<BYTE>(x - Paeth(a, b, c));
      sums[0] += cost(none[i]);
      sums[1] += cost(sub[i]);
      sums[2] += cost(upward[i]);
      sums[3] += cost(average[i]);
      sums[4] += cost(paeth[i]);
    }
    int best = 0;
    for (int f = 1; f < 5; ++f)
      if (sums[f] < sums[best]) best = f;
    std::memcpy(m_previous.data(), row, n);
    return m_candidates[best];
  }

 private:
  size_t m_rowBytes;
  int m_pixelBytes;
  PictureBytes m_previous;
  std::vector<PictureBytes> m_candidates;
};

// One way of deflating the filtered rows, its output kept whole.
class Deflater {
 public:
  Deflater(int level, int strategy) {
    std::memset(&m_stream, 0, sizeof m_stream);
    if (deflateInit2(&m_stream, level, Z_DEFLATED, 15, 9, strategy) != Z_OK) throw std::bad_alloc();
  }
  ~Deflater() { deflateEnd(&m_stream); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void Add(const BYTE* data, size_t size, bool last) {
    m_stream.next_in = const_cast<BYTE*>(data);
    m_stream.avail_in = static_cast<uInt>(size);
    for (;;) {
      const size_t used = m_out.size() - m_stream.avail_out;
      if (m_stream.avail_out == 0) {
        m_out.resize(m_out.size() + kChunkData);
        m_stream.avail_out = static_cast<uInt>(kChunkData);
      }
      m_stream.next_out = m_out.data() + used;
      const int result = deflate(&m_stream, last ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_MEM_ERROR) throw std::bad_alloc();
      if (last ? result == Z_STREAM_END : m_stream.avail_in == 0 && m_stream.avail_out != 0) break;
    }
    if (last) m_out.resize(m_out.size() - m_stream.avail_out);
  }
  const PictureBytes& Out() const { return m_out; }

 private:
  z_stream m_stream;
  PictureBytes m_out;
};

// The pixels' rows with the channels kept, each through the filter that suits it, deflated by
// every one of deflaters.
void DeflateRows(const Pixels& pixels, Kept kept, std::initializer_list<Deflater*> deflaters) {
  const int channels = (kept.colour ? 3 : 1) + (kept.alpha ? 1 : 0), in = pixels.channels;
  const size_t rowBytes = static_cast<size_t>(pixels.width) * static_cast<size_t>(channels);
  PictureBytes row(rowBytes);
  RowFilter filter(rowBytes, channels);
  for (int y = 0; y < pixels.height; ++y) {
    const BYTE* source = pixels.Row(y);
    if (channels == in) {
      std::memcpy(row.data(), source, rowBytes);
    } else {
      // The channels kept, from the first of the colour ones (or the grey) and the last (alpha).
      BYTE* to = row.data();
      for (int x = 0; x < pixels.width; ++x, source += in) {
        *to++ = source[0];
        if (kept.colour) {
          *to++ = source[1];
          *to++ = source[2];
        }
        if (kept.alpha) *to++ = source[in - 1];
      }
    }
    const PictureBytes& filtered = filter.Filter(row.data());
    for (Deflater* deflater : deflaters) deflater->Add(filtered.data(), filtered.size(), y == pixels.height - 1);
  }
}

}  // namespace

std::optional<Pixels> DecodePng(const std::vector<BYTE>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;  // stb counts bytes in an int
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  Pixels pixels;
  if (stbi_is_16_bit_from_memory(bytes.data(), size)) {
    // Rounded in place, each 8-bit sample written where the 16-bit ones before it were read.
    stbi_us* wide = stbi_load_16_from_memory(bytes.data(), size, &width, &height, &channels, 0);
    if (!wide) return std::nullopt;
    const size_t count = SampleBytes(width, height, channels);
    BYTE* narrow = reinterpret_cast<BYTE*>(wide);
    for (size_t i = 0; i < count; ++i) narrow[i] = static_cast<BYTE>((wide[i] + 128u) / 257u);
    void* shrunk = std::realloc(narrow, count);
    pixels.samples.reset(static_cast<BYTE*>(shrunk ? shrunk : narrow));
  } else {
    stbi_uc* samples = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 0);
    if (!samples) return std::nullopt;
    pixels.samples.reset(samples);
  }
  pixels.width = width;
  pixels.height = height;
  pixels.channels = channels;
  return pixels;
}

PictureBytes EncodePng(const Pixels& pixels) {
  const Kept kept = KeptChannels(pixels);
  const int channels = (kept.colour ? 3 : 1) + (kept.alpha ? 1 : 0);
  static const BYTE kColourType[5] = {0, 0, 4, 2, 6};  // grey, grey and alpha, colour, colour and alpha
  PictureBytes out(kSignature, kSignature + sizeof kSignature);
  BYTE header[13] = {};
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<BYTE>(static_cast<unsigned>(pixels.width) >> (24 - 8 * i));
    header[4 + i] = static_cast<BYTE>(static_cast<unsigned>(pixels.height) >> (24 - 8 * i));
  }
  header[8] = 8;
  header[9] = kColourType[channels];
  Chunk(out, "IHDR", header, sizeof header);
  // A photograph's filtered rows are noise to deflate's string matching, which only slows it:
  // Huffman coding alone, or with runs, is smaller and some ten times faster. Where runs pay
  // (flat colours, drawings, text), matching may pay more, and is fast there at zlib's default
  // level (its strongest, 9, saves some 5 % more on a drawing, and takes ten times as long on
  // flat colours, where runs win anyway).
  Deflater huffman(9, Z_HUFFMAN_ONLY), runs(9, Z_RLE);
  DeflateRows(pixels, kept, {&huffman, &runs});
  const PictureBytes* best = runs.Out().size() < huffman.Out().size() ? &runs.Out() : &huffman.Out();
  std::optional<Deflater> matching;
  if (runs.Out().size() < huffman.Out().size() - huffman.Out().size() / 10) {
    matching.emplace(Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY);
    DeflateRows(pixels, kept, {&*matching});
    if (matching->Out().size() < best->size()) best = &matching->Out();
  }
  for (size_t at = 0; at < best->size(); at += kChunkData)
    Chunk(out, "IDAT", best->data() + at, std::min(kChunkData, best->size() - at));
  Chunk(out, "IEND", nullptr, 0);
  return out;
}
