// The placeholders the host fills in the texts an object returns: "$ID$" becomes the element id
// of the object on the page, "$HEIGHT$" the wall's height in pixels.
#pragma once

#include "afx/afx.h"

// The element id of the object with this id: "lumivane-ID".
CString ElementId(int id);

// text with both placeholders filled in.
CString FillPlaceholders(CString text, int id, int height);
