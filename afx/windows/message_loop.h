// The thread's main message loop, as the host application runs it (Windows build only):
// messages offered to PreTranslateMessage, then dispatched; and whenever the queue is empty, the
// layer's temporary wrappers freed (AfxDeleteTempMaps), so that the wrappers FromHandle makes
// in each paint or message do not pile up.
#pragma once

#include "afx/platform.h"

// Runs until WM_QUIT (its exit code) or, when hMainWindow is given, until that window is gone
// (0). The wrappers are freed only when no message handler is running on the thread, so a loop
// run from inside a handler leaves them to the outer loop.
LVAFX_API int AfxRunMessageLoop(HWND hMainWindow = nullptr);
