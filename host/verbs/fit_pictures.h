// The last step of a publish with --fit-pictures: every published copy of a picture scaled down to
// what the wall's tiles show of it, for a 1920 x 1080 window on a high-density screen, or encoded
// again where that alone makes it smaller, in its own format and under its own name. The sources
// are never touched.
#pragma once

#include <string>
#include <vector>

#include "host/verbs/publish_check.h"
#include "host/verbs/publish_page.h"

// Fits the published copies of the object's pictures (the tiles' box from its settings as they
// stand, or from a stored breakpoint that applies in the window too, for a wall heightPx high):
// each copy is scaled to cover the box where it is larger, encoded again, and put in its place
// when that takes the copy's place by the rules of host/pictures/picture_plan.h, which also say
// which pictures are left as they are. The pictures are fitted on worker threads
// (host/pictures/fitting_workers.h); the files are read and written on this one. Returns what was
// done, as a line for the user.
// published: the publish's check, which knows the pictures, their copies and the files the
// slides show; a copy that is one of those files (a picture published onto itself, under
// whatever spelling) is never written.
std::string FitPublishedPictures(const CZentaraExtension& object, const PublishCheck& published, int heightPx);
