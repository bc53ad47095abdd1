// The placeholders the host fills in the texts an object returns: "$ID$" becomes the element id
// of the object on the page, "$HEIGHT$" the wall's height in pixels.
#pragma once

#include "afx/afx.h"

// The element id of the object with this id: "lumivane-ID".
CString ElementId(int id);

// text with both placeholders filled in: every "$ID$" first, then every "$HEIGHT$" of what is
// left, each found from left to right without overlap. The text's own buffer takes the result
// when it has room for it (the object's markup leaves room for its element ids), else the
// result is made once in a buffer of its length.
CString FillPlaceholders(CString text, int id, int height);
