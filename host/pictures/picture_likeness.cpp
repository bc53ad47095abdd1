// SSIM over 8 x 8 windows, from the sums of 4 x 4 blocks, each window four blocks.
#include "host/pictures/picture_likeness.h"

#include <algorithm>
#include <vector>

namespace {

// The luma of a row's pixels, ITU-R BT.601's weights in 256ths.
void LumaRow(const BYTE* pixels, int channels, int count, BYTE* luma) {
  if (channels == 1) {
    std::copy(pixels, pixels + count, luma);
    return;
  }
  for (int i = 0; i < count; ++i, pixels += channels)
    luma[i] = static_cast<BYTE>((77 * pixels[0] + 150 * pixels[1] + 29 * pixels[2] + 128) >> 8);
}

// x264's constants for 8-bit samples over 64 of them: (0.01 x 255)^2 x 64 and (0.03 x 255)^2 x 64 x 63.
const long long kC1 = 416;
const long long kC2 = 235963;

struct BlockSums {
  long long a = 0, b = 0, squares = 0, products = 0;  // sum of a, of b, of a^2 + b^2, of a x b
  void Add(const BlockSums& o) {
    a += o.a;
    b += o.b;
    squares += o.squares;
    products += o.products;
  }
};

double WindowSsim(const BlockSums& s) {
  const long long variances = s.squares * 64 - s.a * s.a - s.b * s.b, covariance = s.products * 64 - s.a * s.b;
  return static_cast<double>(2 * s.a * s.b + kC1) * static_cast<double>(2 * covariance + kC2) /
         (static_cast<double>(s.a * s.a + s.b * s.b + kC1) * static_cast<double>(variances + kC2));
}

}  // namespace

Region ShownRegion(PixelSize picture, PixelSize box) {
  Region region{0, 0, picture.width, picture.height};
  if (box.width <= 0 || box.height <= 0) return region;
  // The box's proportions, as large as the picture holds: the rounding down keeps it inside.
  if (static_cast<long long>(picture.width) * box.height > static_cast<long long>(picture.height) * box.width)
    region.width = static_cast<int>(static_cast<long long>(picture.height) * box.width / box.height);
  else
    region.height = static_cast<int>(static_cast<long long>(picture.width) * box.height / box.width);
  region.x = (picture.width - region.width) / 2;
  region.y = (picture.height - region.height) / 2;
  return region;
}

bool HoldsLikenessWindow(Region region) { return region.width >= 8 && region.height >= 8; }

LikenessReference::LikenessReference(const Pixels& reference, Region region) : m_region(region) {
  m_luma.resize(static_cast<size_t>(region.width) * static_cast<size_t>(region.height));
  for (int y = 0; y < region.height; ++y)
    LumaRow(reference.Row(region.y + y) + static_cast<size_t>(region.x) * reference.channels, reference.channels,
            region.width, &m_luma[static_cast<size_t>(y) * region.width]);
}

double LikenessReference::To(const Pixels& other) const {
  const int blocksX = m_region.width / 4, blocksY = m_region.height / 4;
  if (blocksX < 2 || blocksY < 2) return 1;
  // One row of blocks at a time, beside the row above it.
  std::vector<BlockSums> above(blocksX), current(blocksX);
  PictureBytes luma(static_cast<size_t>(m_region.width));
  double total = 0;
  for (int by = 0; by < blocksY; ++by) {
    std::fill(current.begin(), current.end(), BlockSums());
    for (int y = by * 4; y < by * 4 + 4; ++y) {
      LumaRow(other.Row(m_region.y + y) + static_cast<size_t>(m_region.x) * other.channels, other.channels,
              m_region.width, luma.data());
      const BYTE* a = &m_luma[static_cast<size_t>(y) * m_region.width];
      for (int bx = 0; bx < blocksX; ++bx) {
        BlockSums& s = current[bx];
        for (int x = bx * 4; x < bx * 4 + 4; ++x) {
          const long long p = a[x], q = luma[x];
          s.a += p;
          s.b += q;
          s.squares += p * p + q * q;
          s.products += p * q;
        }
      }
    }
    if (by > 0)
      for (int bx = 0; bx + 1 < blocksX; ++bx) {
        BlockSums window = above[bx];
        window.Add(above[bx + 1]);
        window.Add(current[bx]);
        window.Add(current[bx + 1]);
        total += WindowSsim(window);
      }
    above.swap(current);
  }
  return total / (static_cast<double>(blocksX - 1) * static_cast<double>(blocksY - 1));
}
