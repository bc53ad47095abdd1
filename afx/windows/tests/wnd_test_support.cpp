// The shared part of the tests of CWnd on real windows.
#include "afx/windows/tests/wnd_test_support.h"

// Holds the definitions behind the shared test header: the log, the window class, the parent's
// message map and the button maker. Messages routed through the map end in handlers that append to
// the log.
std::vector<std::string> g_log;
void Log(const std::string& s) { g_log.push_back(s); }

// A system colour index plus one serves as the background brush, so there is none to free.
LPCWSTR OurClass() { return AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)); }

BEGIN_MESSAGE_MAP(CTestParent, CWnd)
  ON_WM_CREATE()
  ON_BN_CLICKED(kButtonId, &CTestParent::OnButton)
  ON_COMMAND(kMenuId, &CTestParent::OnMenu)
  ON_NOTIFY(kNotifyCode, kButtonId, &CTestParent::OnItemNotify)
  ON_MESSAGE(kPrivate, &CTestParent::OnPrivate)
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

HWND CreateButton(HWND parent, DWORD style) {
  return ::CreateWindowExW(0, L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE | style, 10, 10, 80, 24, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), nullptr, nullptr);
}
