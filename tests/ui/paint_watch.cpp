// The watch of a window's paint: update regions looked at on either side of an answer of the
// window's thread.
#include "tests/ui/paint_watch.h"

namespace {

BOOL CALLBACK NoteVisibleUpdate(HWND hWnd, LPARAM lParam) {
  if (::IsWindowVisible(hWnd) && ::GetUpdateRect(hWnd, nullptr, FALSE)) *reinterpret_cast<bool*>(lParam) = true;
  return TRUE;
}

}  // namespace

void WindowPaintProbe::WaitForAnswer(HWND hWnd) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

bool WindowPaintProbe::Pending(HWND hWnd) {
  bool pending = ::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE;
  ::EnumChildWindows(hWnd, &NoteVisibleUpdate, reinterpret_cast<LPARAM>(&pending));
  return pending;
}

bool NothingLeftToPaint(PaintProbe& probe, HWND hWnd) {
  if (probe.Pending(hWnd)) return false;
  probe.WaitForAnswer(hWnd);
  return !probe.Pending(hWnd);
}

bool WaitUntilPainted(PaintProbe& probe, HWND hWnd, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (!NothingLeftToPaint(probe, hWnd)) {
    if (::GetTickCount() - start > timeoutMs) return false;
    ::Sleep(1);  // no spinning: the window's thread needs the processor
  }
  return true;
}

double NowMs() {
  LARGE_INTEGER f, t;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}
