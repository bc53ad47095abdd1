// The name under which a slide's picture is published. The markup's address and the copying take
// the same name, so that every address finds its file.
#pragma once

#include "afx/afx.h"

// Whether a picture is a web address: it holds "http:" or "https:" in any letter case, anywhere.
bool IsWebAddress(const CString& picture);

// A picture's name in the site: the text after its last backslash; when that is no web address,
// the text after its last "/" too, as Windows takes both for separators of a file's path. A web
// address keeps its slashes (they are its address's own).
CString PublishedPictureName(const CString& picture);
