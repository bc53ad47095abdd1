// Helpers for tests of real windows and drawing (Windows build, under Wine): pixels read back
// from a memory canvas, a window or the whole screen, PNG screenshots saved as test artifacts,
// the process's count of GDI objects, and a message pump.
//
// Tests that need a display run through tests/ui/with_display.sh (see tests/ui/CMakeLists.txt),
// which gives them an Xvfb display, a fresh Wine prefix and LV_UI_ARTIFACTS, the folder where
// SaveScreenshot writes. Drawing into a MemoryCanvas needs no display.
#pragma once

#include <vector>

#include "afx/afx.h"

// A copy of pixels, top-down, as COLORREF values (0x00BBGGRR).
class Pixels {
 public:
  Pixels() = default;
  Pixels(int width, int height, std::vector<DWORD> rgb);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
  // The colour at (x, y); CLR_INVALID outside.
  COLORREF At(int x, int y) const;
  // Pixels of exactly colour c inside r (clipped to the picture).
  int Count(const RECT& r, COLORREF c) const;
  // Pixels of the whole picture outside r that are not colour c.
  int CountOutsideNot(const RECT& r, COLORREF c) const;
  // The columns inside r that hold at least one pixel of colour c.
  int ColumnsWith(const RECT& r, COLORREF c) const;
  // The first and last column inside r holding colour c; -1 when none.
  int FirstColumnWith(const RECT& r, COLORREF c) const;
  int LastColumnWith(const RECT& r, COLORREF c) const;

  // The raw rows, 0x00RRGGBB per pixel, as the PNG writer takes them.
  const std::vector<DWORD>& Raw() const { return m_rgb; }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<DWORD> m_rgb;  // 0x00RRGGBB, as a 32-bit DIB section holds it
};

// A 32-bit top-down DIB section selected into a memory context, filled with one colour.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, COLORREF fill);
  ~MemoryCanvas();
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC Dc() const { return m_hdc; }
  Pixels Read() const;

 private:
  int m_width;
  int m_height;
  HDC m_hdc = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  DWORD* m_bits = nullptr;
};

// The client area of a window as it is on the screen now.
Pixels CaptureClient(HWND hwnd);
// The whole window, frame included.
Pixels CaptureWindow(HWND hwnd);
// The whole (virtual) screen.
Pixels CaptureScreen();

// The whole window (frame included) once it is painted: it is asked to paint all of itself and
// watched until nothing is left to paint (tests/ui/paint_watch.h); from any thread. A window still
// painting after ten seconds is taken as it is then.
Pixels CaptureWhenPainted(HWND hwnd);
// Saves CaptureWhenPainted(hwnd) as LV_UI_ARTIFACTS\<name>.png.
void Shoot(HWND hwnd, LPCWSTR name);

// Writes the picture as LV_UI_ARTIFACTS\<name>.png (the build folder's ui-artifacts when the
// variable is not set); the path written, empty on failure.
CString SaveScreenshot(const Pixels& pixels, LPCWSTR name);

// The GDI objects this process holds. GetGuiResources where the system answers it; Wine does
// not, so there the live entries of the process's GDI handle table are counted.
int GdiObjectCount();

// Dispatches this thread's messages for about the given time.
void PumpMessages(DWORD milliseconds);
// Dispatches until the queue is empty.
void PumpPending();
