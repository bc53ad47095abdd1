// What fitting does with one picture, decided from its bytes and the box before anything is
// decoded: left as it is, and why; or the size it is fitted to, the scale its decoder reads it at
// and the bytes that decoding takes. The list of pictures left as they are, the one limit on
// memory and the rule of when a new encoding takes a copy's place live here, and nowhere else.
#pragma once

#include <vector>

#include "host/pictures/picture_format.h"
#include "host/pictures/pixels.h"

// Why a picture is left byte for byte.
enum class Kept {
  no,
  otherFormat,    // neither PNG nor JPEG
  unreadable,     // its structure does not read, or is of a kind the decoders do not read
  colourProfile,  // an ICC profile, which the encoders do not write
  colourChunks,   // a PNG's gamma, primaries or rendering intent other than sRGB's
  turned,         // an Exif orientation other than upright, in a JPEG or a PNG's eXIf
  animated,       // the frames of an animated PNG
  cmyk,           // a JPEG of four components, which browsers show by Adobe's conventions
  tooLarge,       // its decoding would take more than kMostDecodedBytes
};

// The most bytes that pictures being fitted take decoded, one picture alone and all those in work
// at once together, in both hosts alike: 512 MB. A picture's decoded bytes are its samples
// (width x height x channels x bytes per sample, at the scale it is decoded at) and, for a JPEG
// in several scans, its coefficients, which the decoder holds whole. The 32-bit Windows host has
// 2 GB of address space, and stb's PNG decoder holds the inflated rows beside the samples, so a
// picture in work takes about twice its decoded bytes. The limit is the largest that the Windows
// host fitted before: a 16-bit RGBA PNG of 8000 x 8000 takes 512 000 000 bytes (one of 8192 x
// 8192 is past what its address space holds in one piece twice), an 8-bit RGBA one of 100
// megapixels 400 000 000.
const long long kMostDecodedBytes = 512LL * 1000 * 1000;

struct FittingPlan {
  Kept kept = Kept::no;
  PictureFormat format = PictureFormat::other;
  PixelSize size{0, 0};    // as stored
  PixelSize box{0, 0};     // the tile's box in screen pixels
  PixelSize target{0, 0};  // the size it is fitted to: the least that covers the box, or its own
  int jpegEighths = 8;     // a JPEG is decoded at this many eighths of its size
  long long decodedBytes = 0;

  bool Scaled() const { return target.width != size.width || target.height != size.height; }
};

FittingPlan PlanFitting(const std::vector<BYTE>& bytes, PixelSize box);

// Whether a new encoding of after bytes takes the place of a copy of before bytes: when it is
// smaller, and for a JPEG that needs no scaling, which loses a little likeness to its new
// encoding, only when that saves at least a tenth of its bytes.
bool TakesThePlace(const FittingPlan& plan, size_t before, size_t after);
