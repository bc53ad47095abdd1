// The thread's main message loop, with the temporary wrappers freed when the queue is idle.
#include "afx/windows/message_loop.h"

#include "afx/windows/wnd.h"

namespace {

bool MainWindowGone(HWND hMainWindow) { return hMainWindow && !::IsWindow(hMainWindow); }

// What the queue's idle moment is for: the wrappers of the messages handled since the last one.
void OnIdle() {
  // A handler further up this thread's stack may still hold wrappers.
  if (!CWnd::GetCurrentMessage()) AfxDeleteTempMaps();
}

}  // namespace

int AfxRunMessageLoop(HWND hMainWindow) {
  MSG msg;
  for (;;) {
    // Peeking also delivers messages sent from other threads; nothing left means idle. The wait
    // wakes for a sent message too (QS_SENDMESSAGE is part of QS_ALLINPUT), where WaitMessage
    // would handle it inside and go on waiting: a view repainted by messages from another thread
    // gets its idle moment after each of them.
    while (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      OnIdle();
      if (MainWindowGone(hMainWindow)) return 0;
      ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) return -1;
    if (got == 0) {
      OnIdle();
      return static_cast<int>(msg.wParam);
    }
    if (!CWnd::WalkPreTranslateTree(hMainWindow, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (MainWindowGone(hMainWindow)) {
      OnIdle();
      return 0;
    }
  }
}
