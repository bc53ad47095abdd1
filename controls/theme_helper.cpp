// The visual-style helper: UxTheme.dll found or loaded at construction, its functions looked up
// by name, one theme handle cached per (window, class list).
#include "controls/theme_helper.h"

#include "controls/fault_guard.h"

namespace {

const int kClassListSize = 260;

struct CloseCall {
  HRESULT(WINAPI* close)(HTHEME);
  HTHEME theme;
  HRESULT result;
};

void RunClose(void* context) {
  CloseCall* call = static_cast<CloseCall*>(context);
  call->result = call->close(call->theme);
}

template <class T>
T Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

CThemeHelper::CThemeHelper() : CThemeHelper(L"UxTheme.dll") {}

CThemeHelper::CThemeHelper(LPCWSTR lpszLibrary)
    : m_hTheme(nullptr),
      m_hUxTheme(nullptr),
      m_bFreeLibrary(FALSE),
      m_szClassList(),
      m_hThemeWnd(nullptr),
      m_pfnOpenThemeData(nullptr),
      m_pfnCloseThemeData(nullptr),
      m_pfnDrawThemeBackground(nullptr),
      m_pfnIsAppThemed(nullptr) {
  Bind(lpszLibrary);
}

void CThemeHelper::Bind(LPCWSTR lpszLibrary) {
  m_hUxTheme = ::GetModuleHandleW(lpszLibrary);
  if (!m_hUxTheme) {
    m_hUxTheme = ::LoadLibraryW(lpszLibrary);
    // Set even when the load fails: releasing needs a handle as well.
    m_bFreeLibrary = TRUE;
  }
  if (!m_hUxTheme) return;
  m_pfnOpenThemeData = Lookup<PFNOPENTHEMEDATA>(m_hUxTheme, "OpenThemeData");
  m_pfnCloseThemeData = Lookup<PFNCLOSETHEMEDATA>(m_hUxTheme, "CloseThemeData");
  m_pfnDrawThemeBackground = Lookup<PFNDRAWTHEMEBACKGROUND>(m_hUxTheme, "DrawThemeBackground");
  m_pfnIsAppThemed = Lookup<PFNISAPPTHEMED>(m_hUxTheme, "IsAppThemed");
}

CThemeHelper::~CThemeHelper() {
  CloseThemeData();
  if (m_hUxTheme && m_bFreeLibrary) {
    ::FreeLibrary(m_hUxTheme);
    m_hUxTheme = nullptr;
  }
}

HTHEME CThemeHelper::OpenThemeData(HWND hwnd, LPCWSTR pszClassList) {
  if (!m_pfnOpenThemeData) return nullptr;
  // A list longer than the buffer is cut to its first 259 characters.
  WCHAR buffer[kClassListSize] = {};
  if (pszClassList) ::lstrcpynW(buffer, pszClassList, kClassListSize);
  if (!buffer[0]) ::GetClassNameW(hwnd, buffer, kClassListSize);
  // The cache serves only the very same class list (case aside): a list that merely starts the
  // cached one names other classes and gets a theme of its own.
  bool sameList = ::CompareStringOrdinal(m_szClassList, -1, buffer, -1, TRUE) == CSTR_EQUAL;
  if (m_hTheme && sameList && hwnd == m_hThemeWnd && ::IsWindow(m_hThemeWnd)) return m_hTheme;
  CloseThemeData();
  m_hTheme = m_pfnOpenThemeData(hwnd, buffer);
  m_szClassList[0] = 0;
  m_hThemeWnd = nullptr;
  if (m_hTheme) {
    ::lstrcpynW(m_szClassList, buffer, kClassListSize);
    m_hThemeWnd = hwnd;
  }
  return m_hTheme;
}

HRESULT CThemeHelper::CloseThemeData() {
  if (!m_hTheme) return 0;
  HRESULT result = 0;
  // A theme whose window is gone (or that had none) is not handed to the system.
  if (m_pfnCloseThemeData && ::IsWindow(m_hThemeWnd)) {
    CloseCall call = {m_pfnCloseThemeData, m_hTheme, 0};
    result = CallGuarded(&RunClose, &call) ? call.result : 1;
  }
  m_hTheme = nullptr;
  m_szClassList[0] = 0;
  m_hThemeWnd = nullptr;
  return result;
}

HRESULT CThemeHelper::DrawThemeBackground(HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                          const RECT* pClipRect) {
  if (!m_pfnDrawThemeBackground) return 1;
  return m_pfnDrawThemeBackground(m_hTheme, hdc, iPartId, iStateId, pRect, pClipRect);
}

BOOL CThemeHelper::IsAppThemed() {
  if (!m_hUxTheme || !m_pfnIsAppThemed) return FALSE;
  return m_pfnIsAppThemed();
}
