// Which button ended a property sheet: a hook on the thread's sent messages, one watch at a time.
#include "host/verbs/sheet_choice.h"

namespace {
// The watch the thread's hook reports to; the host shows one sheet at a time.
thread_local CSheetChoiceWatch* t_watch = nullptr;
}  // namespace

CSheetChoiceWatch::CSheetChoiceWatch(HWND hOwner)
    : m_hOwner(hOwner), m_hHook(::SetWindowsHookExW(WH_CALLWNDPROC, OnMessage, nullptr, ::GetCurrentThreadId())) {
  t_watch = this;
}

CSheetChoiceWatch::~CSheetChoiceWatch() {
  if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
  t_watch = nullptr;
}

LRESULT CALLBACK CSheetChoiceWatch::OnMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && t_watch) t_watch->Note(*reinterpret_cast<const CWPSTRUCT*>(lParam));
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Buttons and keys (Enter, Escape) reach the sheet as WM_COMMAND; its close box as SC_CLOSE.
// A dialog the sheet opens (the slide editor) is owned by the sheet, not by the host's window.
void CSheetChoiceWatch::Note(const CWPSTRUCT& message) {
  if (::GetWindow(message.hwnd, GW_OWNER) != m_hOwner) return;
  if (message.message == WM_COMMAND && (LOWORD(message.wParam) == IDOK || LOWORD(message.wParam) == IDCANCEL))
    m_lastChoice = LOWORD(message.wParam);
  else if (message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE)
    m_lastChoice = IDCANCEL;
}
