// What a picture file is, read from its bytes: its format, and whether decoding and encoding it
// again would lose something a browser shows (a colour profile, an orientation, an animation).
#pragma once

#include <vector>

#include "afx/afx.h"

enum class PictureFormat { other, png, jpeg };

// The format by the file's signature, whatever its name says.
PictureFormat PictureFormatOf(const std::vector<BYTE>& bytes);

// Whether the picture carries what a re-encoding drops and a browser would show: an ICC colour
// profile, an Exif orientation other than upright, the frames of an animated PNG. Such pictures,
// and any whose structure does not read, are left as they are. (16-bit samples become 8-bit ones,
// which is what screens show of them.)
bool LosesInReencoding(const std::vector<BYTE>& bytes);
