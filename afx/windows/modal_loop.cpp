// The modal loop of a window: this thread's messages, each offered to PreTranslateMessage up the
// window's parent chain, until EndModalLoop or the window's end.
#include "afx/windows/wnd.h"

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* pWnd = FromHandlePermanent(h);
    if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hWndStop) break;
  }
  return FALSE;
}

int CWnd::RunModalLoop() {
  // The loop's state lives here, not in the object, which its window's end may delete.
  ModalState state;
  state.outer = m_pModal;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
  m_pModal = &state;  // taken back below, or by OnNcDestroy when the window goes first
#pragma GCC diagnostic pop
  MSG msg;
  // ContinueModal is asked only while the window (and so the object) is there.
  while (state.running && ContinueModal()) {
    BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // WM_QUIT belongs to the outer loop.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      state.result = -1;
      break;
    }
    if (!WalkPreTranslateTree(nullptr, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // With its window gone the object may be gone as well; OnNcDestroy has let go of the state.
  if (!state.windowGone) m_pModal = state.outer;
  return state.result;
}

BOOL CWnd::ContinueModal() { return TRUE; }

void CWnd::EndModalLoop(int nResult) {
  if (!m_pModal) return;
  m_pModal->result = nResult;
  m_pModal->running = false;
  ::PostMessageW(nullptr, WM_NULL, 0, 0);  // wake the loop
}
