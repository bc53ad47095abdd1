// A picture's size to cover a box, and its pixels resampled to a size by stb's resampler, in
// linear light with alpha premultiplied, as a browser blends them.
#pragma once

#include "host/pictures/pixels.h"

// The smallest size with picture's proportions that covers box, rounded up; picture itself when
// it is no larger than box in either direction (a picture is never made larger).
PixelSize CoverSize(PixelSize picture, PixelSize box);

// The pixels resampled to size (Mitchell's filter, as stb takes it for making smaller), the same
// channels; std::bad_alloc when memory is short.
Pixels Resample(const Pixels& pixels, PixelSize size);
