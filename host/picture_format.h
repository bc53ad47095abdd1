// What a picture file is, read from its bytes: its format, and whether decoding and encoding it
// again would lose something a browser shows (a colour profile, an orientation, an animation).
#pragma once

#include <vector>

#include "afx/afx.h"

enum class PictureFormat { other, png, jpeg };

// The format by the file's signature, whatever its name says.
PictureFormat PictureFormatOf(const std::vector<BYTE>& bytes);

// Whether the picture carries what a plain 8-bit re-encoding drops and a browser would show: an
// ICC colour profile, an Exif orientation other than upright, the frames of an animated PNG,
// 16-bit samples. Such pictures, and any whose structure does not read, are left as they are.
bool LosesInReencoding(const std::vector<BYTE>& bytes);
