// Calling into system code that may fault, without letting the fault end the process: the
// structured-exception guard that MinGW lacks a keyword for (Windows build, 32-bit x86 only).
#pragma once

#include "afx/platform.h"

// Runs fn(context) inside a structured-exception frame of its own. An exception that reaches
// the frame (one the called code did not handle itself) stops the call: the frames inside are
// unwound and CallGuarded returns FALSE. TRUE when fn returned normally.
BOOL CallGuarded(void (*fn)(void* context), void* context);
