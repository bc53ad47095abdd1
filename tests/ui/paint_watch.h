// When a window has been painted whole: nothing left to paint in it or its visible children, its
// thread back in its message loop. For windows of any thread (Windows build): the screenshots of
// the tests of real windows wait for it (Shoot), and the property sheet's benchmark times each
// opening to it.
//
// A look at the update regions alone says too little: a window's paint takes its update region
// when it begins (BeginPaint), so a look while a paint is under way sees nothing pending. Under
// Wine's default theme a property sheet's tab control spends a few hundred milliseconds in one
// such paint (its themed pane). The watch therefore looks, asks the window's thread for an
// answer, which it gives only between the messages it handles, and looks again: what the second
// look sees is what the paint left behind.
#pragma once

#include <windows.h>

// What the watch asks of the window's thread: the system's answers (WindowPaintProbe), or a
// test's that holds a moment where it wants one.
class PaintProbe {
 public:
  virtual ~PaintProbe() = default;
  // Sends hWnd a message and returns once its thread has answered it.
  virtual void WaitForAnswer(HWND hWnd) = 0;
  // Whether hWnd or one of its visible children has something left to paint.
  virtual bool Pending(HWND hWnd) = 0;
};

class WindowPaintProbe : public PaintProbe {
 public:
  void WaitForAnswer(HWND hWnd) override;
  bool Pending(HWND hWnd) override;
};

// True when nothing is left to paint in hWnd: nothing pending, an answer, and still nothing
// pending. False as soon as something is.
bool NothingLeftToPaint(PaintProbe& probe, HWND hWnd);

// Looks until nothing is left to paint in hWnd, a millisecond apart; false when something still
// was after timeoutMs.
bool WaitUntilPainted(PaintProbe& probe, HWND hWnd, DWORD timeoutMs);

// Milliseconds on the processor's performance counter, for timing paints to a fraction of a
// millisecond (the property sheet's benchmark, the watch's own test).
double NowMs();
