// The palette's 140 named colours, in the order of its grid (14 to a row), with the names its
// tooltips show. Windows build only.
#pragma once

#include "afx/platform.h"

struct NamedColor {
  COLORREF crColor;
  LPCWSTR pszName;
};

const int kNamedColorCount = 140;

// The web's extended colour keywords, gray spellings only. Three values are moved by one step
// so that no two entries share a COLORREF: Dark Slate Gray (14) is #4F4F4F, Fuchsia (40)
// #FE00FE and Aqua (123) #00FEFE, leaving #FF00FF to Magenta and #00FFFF to Cyan.
extern const NamedColor g_namedColors[kNamedColorCount];

// No colour: no background fill, the palette's default box.
const COLORREF kNoColor = 0xFF000000;
