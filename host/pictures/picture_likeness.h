// How alike two pictures of one size look, for choosing a JPEG's quality: the SSIM of their luma
// over windows of 8 x 8 pixels 4 apart (as x264 measures it), within the part of the picture a
// tile shows. The sums are whole numbers and each window's ratio one double expression in a
// fixed order, so that both builds reach the same value to the last bit and choose alike.
// (The fitting benchmark measures with a Gaussian window of its own, host/bench/ssim.cpp, so that
// the host is not graded by the measure it aims at.)
#pragma once

#include "host/pictures/pixels.h"

// A rectangle of a picture's pixels.
struct Region {
  int x;
  int y;
  int width;
  int height;
};

// The part of a picture of that size which a tile of box's proportions shows with
// background-size: cover and background-position: 50% 50%: its centre, as wide or as high as
// the picture.
Region ShownRegion(PixelSize picture, PixelSize box);

// Whether region is large enough to hold one window.
bool HoldsLikenessWindow(Region region);

// The luma of a reference picture's region (one or three channels), for comparing others with.
class LikenessReference {
 public:
  LikenessReference(const Pixels& reference, Region region);
  // The mean SSIM of other's region (a picture of the reference's size and channels) against the
  // reference's, 1 for the same pixels.
  double To(const Pixels& other) const;

 private:
  Region m_region;
  PictureBytes m_luma;
};
