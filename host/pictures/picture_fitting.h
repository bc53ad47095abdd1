// One picture fitted as its plan says: decoded (a JPEG at the scale the plan gives), scaled to
// the plan's target in linear light, and encoded again in its own format, a PNG as png_codec
// writes it and a JPEG at the quality ChooseJpegQuality finds for the part of it the tile shows.
// The function of the bytes and the plan alone, so that any thread may run it and every host and
// any order of work give the same bytes.
#pragma once

#include <optional>
#include <vector>

#include "host/pictures/picture_plan.h"
#include "host/pictures/pixels.h"

// The new encoding, or nothing when the plan keeps the picture, when it does not decode, or when
// the result does not take the copy's place (TakesThePlace). std::bad_alloc when memory is short.
std::optional<PictureBytes> FitPicture(const std::vector<BYTE>& bytes, const FittingPlan& plan);
