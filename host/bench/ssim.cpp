// lv_ssim A B: the structural similarity of two PNG pictures of one size, on their
// luma, with the usual 11-tap Gaussian window (sigma 1.5) over the pixels it fits in whole.
// Prints the mean SSIM; exit code 2 when a picture does not read or the sizes differ.
#include <cmath>
#include <cstdio>
#include <vector>

#include <stb/stb_image.h>

namespace {

// Compares two pictures through local means, variances and covariance. ReadLuma turns each file
// into a Plane, Product multiplies planes pixel by pixel, and Blur averages them under the window.
// From the five blurred planes main works out one score per window position and prints their mean.
const int kRadius = 5;
const double kSigma = 1.5;

// Pixels are stored row by row, and at does not check its range, so callers must stay within width
// and height.
struct Plane {
  int width = 0, height = 0;
  std::vector<double> values;
  double& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
};

bool ReadLuma(const char* path, Plane& plane) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(file);
  int channels = 0;
  // An empty file never reaches the decoder. The final 3 asks for three channels whatever the file
  // holds, which the 3 * i indexing below relies on.
  unsigned char* pixels = bytes.empty() ? nullptr
      : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &plane.width, &plane.height, &channels, 3);
  if (!pixels) return false;
  plane.values.resize(static_cast<size_t>(plane.width) * plane.height);
  for (size_t i = 0; i < plane.values.size(); ++i)
    plane.values[i] = 0.299 * pixels[3 * i] + 0.587 * pixels[3 * i + 1] + 0.114 * pixels[3 * i + 2];
  stbi_image_free(pixels);
  return true;
}

// The plane blurred by the window, kept where the window fits whole.
Plane Blur(Plane in, const std::vector<double>& taps) {
  // The window is applied in two passes, across and then down, which takes 22 multiplications per
  // pixel instead of 121. Each pass trims five pixels from both ends of its direction: 100 x 80
  // becomes 90 x 80, then 90 x 70.
  Plane across{in.width - 2 * kRadius, in.height, {}};
  across.values.resize(static_cast<size_t>(across.width) * across.height);
  for (int y = 0; y < across.height; ++y)
    for (int x = 0; x < across.width; ++x) {
      double sum = 0;
      for (int k = 0; k <= 2 * kRadius; ++k) sum += taps[k] * in.at(x + k, y);
      across.at(x, y) = sum;
    }
  Plane out{across.width, in.height - 2 * kRadius, {}};
  out.values.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      double sum = 0;
      for (int k = 0; k <= 2 * kRadius; ++k) sum += taps[k] * across.at(x, y + k);
      out.at(x, y) = sum;
    }
  return out;
}

// Both planes must have the same size, which main checks before calling.
Plane Product(const Plane& a, const Plane& b) {
  Plane out = a;
  for (size_t i = 0; i < out.values.size(); ++i) out.values[i] *= b.values[i];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Plane a, b;
  // The argument count is tested first, so argv is not read past its end. Sides of 10 or less are
  // refused because no whole window fits, which would leave no scores to average.
  if (argc != 3 || !ReadLuma(argv[1], a) || !ReadLuma(argv[2], b) || a.width != b.width || a.height != b.height ||
      a.width <= 2 * kRadius || a.height <= 2 * kRadius) {
    std::fprintf(stderr, "usage: lv_ssim A B (two readable pictures of one size)\n");
    return 2;
  }
  std::vector<double> taps(2 * kRadius + 1);
  double total = 0;
  for (int k = -kRadius; k <= kRadius; ++k) total += taps[k + kRadius] = std::exp(-k * k / (2 * kSigma * kSigma));
  // With weights that add up to 1, a flat area keeps its value, and the variances below come out
  // right.
  for (double& t : taps) t /= total;
  const Plane ma = Blur(a, taps), mb = Blur(b, taps);
  const Plane aa = Blur(Product(a, a), taps), bb = Blur(Product(b, b), taps), ab = Blur(Product(a, b), taps);
  // These small constants keep the divisor above zero where both pictures are flat and black.
  const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
  double sum = 0;
  for (size_t i = 0; i < ma.values.size(); ++i) {
    const double x = ma.values[i], y = mb.values[i];
    // Variance is the mean of the squares less the square of the mean; covariance follows the same
    // pattern. For identical pictures the two factors cancel and each score is 1.
    const double vx = aa.values[i] - x * x, vy = bb.values[i] - y * y, cov = ab.values[i] - x * y;
    sum += ((2 * x * y + c1) * (2 * cov + c2)) / ((x * x + y * y + c1) * (vx + vy + c2));
  }
  std::printf("%.5f\n", sum / static_cast<double>(ma.values.size()));
  return 0;
}
