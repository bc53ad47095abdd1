// The desktop a program of the stand-in host runs on (Windows build, under Wine).
//
// Wine starts a desktop (explorer.exe) for the first program that needs one, with that program's
// display, and every program of the prefix's Wine server shares it. A desktop started without a
// display can hold no window, and it lasts as long as a program without a display uses it and a
// few seconds more: a windowed verb (edit, gallery) started then could not make its first window.
// So:
//   - a program started without a display takes a desktop of its own before anything of it
//     touches one (KeepToOwnDesktopWithoutDisplay), and leaves the shared desktop to the programs
//     with windows, however long it runs (the live preview's publishing host runs for hours);
//   - a windowed program that still finds the shared desktop without a display (Wine's own
//     services touch it as a Wine server starts without one, for some seconds) runs itself again
//     on a desktop of its own named after its display, which Wine starts with that display
//     (RunAgainOnDesktopOfOwn). Neither waits for any other run to end.
// A desktop of its own is what the prefix sets up for its programs: a Wine desktop of the size
// the prefix gives its own when it has one (as the UI tests' prefix does), else windows of their
// own on the screen. Which desktop Wine opens for a program, and in which process the display
// driver is fixed, are Wine's: the desktop must be chosen before the first call that needs a
// window, which also fixes the driver for the whole process.
#pragma once

#include <windows.h>

// At the start of every program: without a display (DISPLAY unset), moves the thread to the
// desktop kept for programs without one.
void KeepToOwnDesktopWithoutDisplay();

// For a windowed program whose first window could not be made: runs the program again, with its
// command line, environment and standard handles, on a desktop of its own named after its
// display, waits for it and gives its exit code in rExitCode. False, with nothing run, when the
// program already runs on a desktop other than the shared one or has no display.
bool RunAgainOnDesktopOfOwn(DWORD& rExitCode);
