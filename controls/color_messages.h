// The private messages between the colour picker, its palette popup and the picker's parent.
// Each carries a COLORREF in wParam; lParam is the picker's control ID when the picker sends it
// to its parent, 0 when the popup sends it to the picker. All are sent (SendMessage), so the
// receiver's handler runs before the sender goes on.
#pragma once

#include "afx/platform.h"

const UINT WM_COLORPICK_CHANGE = WM_USER + 1001;    // the highlighted colour changed
const UINT WM_COLORPICK_DROPDOWN = WM_USER + 1002;  // the popup opened (picker to parent only)
const UINT WM_COLORPICK_CLOSEUP = WM_USER + 1003;   // the popup closed (picker to parent only)
const UINT WM_COLORPICK_ACCEPT = WM_USER + 1004;    // a colour was accepted
const UINT WM_COLORPICK_CANCEL = WM_USER + 1005;    // cancelled; wParam is the colour from before
