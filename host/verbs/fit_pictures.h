// The last step of a publish with --fit-pictures: every published copy of a picture scaled down to
// what the wall's tiles show of it, for a 1920 x 1080 window on a high-density screen, in its own
// format and under its own name. The sources are never touched.
#pragma once

#include <string>
#include <vector>

#include "host/verbs/publish_check.h"
#include "host/verbs/publish_page.h"

// Fits the published copies of the object's pictures (the tiles' box from its settings as they
// stand, or from a stored breakpoint that applies in the window too, for a wall heightPx high): each copy is scaled to cover the box, encoded again beside
// itself and put in its place, and kept as it is when the result is not smaller, when it needs no
// scaling, or when its format is neither PNG nor JPEG. Returns what was done, as a line for the user.
std::string FitPublishedPictures(const CZentaraExtension& object, const std::vector<PublishedPicture>& pictures,
                                 int heightPx);
