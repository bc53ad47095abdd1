// The quality a fitted photograph is written at, chosen as web tools choose it: against a
// perceptual target at the size it is shown at, not a fixed number. Each picture gets the lowest
// JPEG quality at which the part a tile shows still keeps an SSIM of kLikenessTarget against the
// pixels before encoding (picture_likeness.h), within kLowestQuality to kHighestQuality.
//
// The target: at 0.975 the fitting benchmark's photographs (3000 x 2000, grain and all, fitted to
// 960 x 640 and shown at 960 x 500) come out at qualities 71 to 79, 8 % fewer bytes than
// vipsthumbnail's fixed 75 and 16 % fewer than sharp's fixed 80, their SSIM against the originals
// scaled in linear light a median 0.963 against vipsthumbnail's 0.962 and sharp's 0.965.
#pragma once

#include "host/pictures/picture_likeness.h"
#include "host/pictures/pixels.h"

const double kLikenessTarget = 0.975;
// Below 50 JPEG's blocks and banding show in smooth skies before SSIM marks them; above 95 the
// bytes grow for nothing a screen shows.
const int kLowestQuality = 50;
const int kHighestQuality = 95;

// The quality for pixels (one or three channels) whose shown part is region: a search of halves
// over the range, each step one encoding and one decoding; kHighestQuality for a region too
// small to measure. std::bad_alloc when memory is short.
int ChooseJpegQuality(const Pixels& pixels, Region shown);
