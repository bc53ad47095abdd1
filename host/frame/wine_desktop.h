// The desktop a program of the stand-in host runs on (Windows build, under Wine).
//
// Wine starts a desktop (explorer.exe) for the first program that needs one, with that program's
// display, and every program of the prefix's Wine server shares it. A desktop started without a
// display can hold no window, and it lasts as long as a program without a display uses it and a
// few seconds more (on a server started without a display, Wine's own services leave one for as
// long): a windowed verb (edit, gallery) started then could not make its first window. So:
//   - a windowed program that finds the shared desktop without a display runs itself again on a
//     desktop of its own named after its display, which Wine starts with that display
//     (RunAgainOnDesktopOfOwn); it waits for no other run to end;
//   - a program that runs for hours without a display (the live preview's publishing host) takes
//     a desktop of its own (KeepToOwnDesktopWithoutDisplay), so that it never keeps the shared one
//     without a display. Short runs stay on the shared desktop, whose explorer.exe lives with the
//     Wine server: one of their own would be started and ended for each of them, and would hold
//     the run's output open (a caller reading to its end) until it ends a second later.
// A desktop of its own for windows is what the prefix sets up for its programs: a Wine desktop
// of the size the prefix gives its own when it has one (as the UI tests' prefix does), else
// windows of their own on the screen. Which desktop Wine opens for a program, and that the
// display driver is fixed for the whole process by the first call that needs a window, are Wine's:
// a program moves before it makes any window, and a window that failed can only be made again by
// a new process.
#pragma once

#include <windows.h>

// Before a long run makes any window: without a display (DISPLAY unset), moves the thread to the
// desktop kept for programs without one.
void KeepToOwnDesktopWithoutDisplay();

// For a windowed program whose first window could not be made: runs the program again, with its
// command line, environment and standard handles, on a desktop of its own named after its
// display, waits for it and gives its exit code in rExitCode. False, with nothing run, when the
// program already runs on a desktop other than the shared one or has no display.
bool RunAgainOnDesktopOfOwn(DWORD& rExitCode);
