// What a picture file is, read from its bytes alone, before anything is decoded: its format, its
// size and samples, and what it carries that a browser shows and a re-encoding would drop (a
// colour profile, colour chunks, an orientation, an animation). A PNG is read chunk by chunk to
// its end, a JPEG segment by segment to its first scan.
#pragma once

#include <vector>

#include "afx/afx.h"

enum class PictureFormat { other, png, jpeg };

struct PictureFacts {
  PictureFormat format = PictureFormat::other;
  // The structure reads whole: a PNG's chunks from its header to its end, a JPEG's segments from
  // its start to its first scan, with a frame of a kind the decoder reads (8-bit samples, one or
  // three components, or four for cmyk).
  bool readable = false;
  int width = 0;
  int height = 0;
  int channels = 0;            // as decoded: 1 grey, 2 grey and alpha, 3 colour, 4 colour and alpha
  int bytesPerSample = 0;      // as decoded: 2 for a PNG of 16-bit samples, else 1
  bool colourProfile = false;  // an ICC profile: PNG iCCP, JPEG APP2 "ICC_PROFILE"
  // Colour chunks of a PNG that say other than what an untagged picture means, sRGB: a gAMA other
  // than sRGB's 1/2.2, a cHRM other than sRGB's primaries and white, an sRGB chunk whose
  // rendering intent is neither perceptual nor relative colorimetric.
  bool colourChunks = false;
  bool turned = false;    // an Exif orientation other than upright: JPEG APP1 "Exif", PNG eXIf
  bool animated = false;  // a PNG's acTL: the frames of an animated PNG
  bool cmyk = false;      // a JPEG of four components (CMYK or YCCK)
  // A JPEG in several scans (progressive, or components apart) is decoded from all of its DCT
  // coefficients held at once, at full size whatever the scale it is decoded at: their bytes.
  long long jpegCoefficientBytes = 0;
};

// The format by the file's signature, whatever its name says.
PictureFormat PictureFormatOf(const std::vector<BYTE>& bytes);

PictureFacts ReadPictureFacts(const std::vector<BYTE>& bytes);
