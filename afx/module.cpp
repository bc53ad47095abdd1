// The resource chain and the application object.
#include "afx/module.h"

#include "afx/native_win32.h"

namespace {
// Keeps the process-wide list of modules searched for resources, and the application object with
// its profile values. Extension modules enter the list through the CDynLinkLibrary constructor,
// which copies handles that AfxInitExtensionModule must have filled in first, and
// AfxTermExtensionModule takes them out. Lookups try the application's resource handle before the
// list. Profile values go to the registry on Windows and to a map in memory elsewhere. The globals
// are changed without a lock.
CDynLinkLibrary* g_pFirstDLL = nullptr;
HINSTANCE g_hResource = nullptr;
HINSTANCE g_hInstance = nullptr;
CWinApp* g_pApp = nullptr;

// A null module is turned away first, because FindResourceW on Windows would take it to mean the
// program's own executable.
bool ModuleHasResource(HMODULE h, LPCWSTR lpszName, LPCWSTR lpszType) {
  return h && FindResourceW(h, lpszName, lpszType) != nullptr;
}
}  // namespace

// A repeated call returns TRUE but keeps the handles recorded by the first, until
// AfxTermExtensionModule clears bInitialized.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (!hModule) return FALSE;
  if (!state.bInitialized) {
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
  }
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  // link points at the pointer that leads to the current entry, so the head needs no special case.
  // Removing B from C, B, A makes C point to A, and link stays put to test A next.
  CDynLinkLibrary** link = &g_pFirstDLL;
  while (*link) {
    CDynLinkLibrary* p = *link;
    if (bAll || p->m_hModule == state.hModule) {
      *link = p->m_pNextDLL;
      // The entry is already out of the chain here, so the destructor's own search finds nothing
      // to unlink.
      p->m_pNextDLL = nullptr;
      delete p;
    } else {
      link = &p->m_pNextDLL;
    }
  }
  state.bInitialized = FALSE;
}

// New entries go to the front, so a later module is searched before earlier ones of its kind.
// Entries must come from new, since AfxTermExtensionModule deletes them.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(g_pFirstDLL) {
  g_pFirstDLL = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
  // Unlink when deleted by anyone but AfxTermExtensionModule (which unlinks first).
  for (CDynLinkLibrary** link = &g_pFirstDLL; *link; link = &(*link)->m_pNextDLL) {
    if (*link == this) {
      *link = m_pNextDLL;
      break;
    }
  }
}

// Modules not marked as system are all tried before the system ones, whatever order they were
// added in, so they can override a system resource of the same name and type.
HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType) {
  if (ModuleHasResource(g_hResource, lpszName, lpszType)) return g_hResource;
  for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
    if (!p->m_bSystem && ModuleHasResource(p->m_hResource, lpszName, lpszType)) return p->m_hResource;
  for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
    if (p->m_bSystem && ModuleHasResource(p->m_hResource, lpszName, lpszType)) return p->m_hResource;
  return g_hResource;
}

HINSTANCE AfxGetResourceHandle() { return g_hResource; }
void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }
HINSTANCE AfxGetInstanceHandle() { return g_hInstance; }

int AfxGetResourceChainCount() {
  int n = 0;
  for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL) ++n;
  return n;
}

// The latest application object constructed is the one AfxGetApp returns.
CWinApp::CWinApp(LPCWSTR lpszAppName)
    : m_pszAppName(nullptr), m_pszRegistryKey(nullptr), m_pszProfileName(nullptr), m_hInstance(nullptr),
      m_strAppName(lpszAppName) {
  m_pszAppName = m_strAppName;
  g_pApp = this;
#ifdef _WIN32
  m_hInstance = GetModuleHandleW(nullptr);
  g_hInstance = m_hInstance;
  // A resource handle set before the application object was constructed is kept.
  if (!g_hResource) g_hResource = m_hInstance;
#endif
}

CWinApp::~CWinApp() {
  // An older object destroyed after a newer one took its place must not clear the newer one's
  // pointer.
  if (g_pApp == this) g_pApp = nullptr;
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey) {
  m_strRegistryKey = lpszRegistryKey;
  m_strProfileName = m_strAppName;
  // The public pointers refer to the member strings' text, so they are taken only after both
  // strings have their new values.
  m_pszRegistryKey = m_strRegistryKey;
  m_pszProfileName = m_strProfileName;
}

CWinApp* AfxGetApp() { return g_pApp; }

#ifdef _WIN32

namespace {
// HKCU\Software\<key>\<profile>\<section>, created on demand; null without a registry key.
HKEY OpenSectionKey(const CString& registryKey, const CString& profile, LPCWSTR section, bool create) {
  // Without a registry key the readers therefore give their defaults and the writers return FALSE.
  // The caller closes any key returned.
  if (registryKey.IsEmpty() || !section) return nullptr;
  CString path = CString(L"Software\\") + registryKey + L"\\" + profile + L"\\" + section;
  HKEY h = nullptr;
  LONG r = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &h, nullptr)
                  : RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &h);
  return r == ERROR_SUCCESS ? h : nullptr;
}
}  // namespace

UINT CWinApp::GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault) {
  HKEY h = OpenSectionKey(m_strRegistryKey, m_strProfileName, lpszSection, false);
  if (!h) return static_cast<UINT>(nDefault);
  // size tells the registry how much room value has: a longer entry makes the query fail, and the
  // default is returned.
  DWORD value = 0, type = 0, size = sizeof value;
  LONG r = RegQueryValueExW(h, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(h);
  return (r == ERROR_SUCCESS && type == REG_DWORD) ? value : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue) {
  HKEY h = OpenSectionKey(m_strRegistryKey, m_strProfileName, lpszSection, true);
  if (!h) return FALSE;
  DWORD value = static_cast<DWORD>(nValue);
  LONG r = RegSetValueExW(h, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(h);
  return r == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault) {
  HKEY h = OpenSectionKey(m_strRegistryKey, m_strProfileName, lpszSection, false);
  if (!h) return CString(lpszDefault);
  DWORD type = 0, size = 0;
  // The first query asks only for the type and the size in bytes; the second fetches the text.
  LONG r = RegQueryValueExW(h, lpszEntry, nullptr, &type, nullptr, &size);
  CString value(lpszDefault);
  if (r == ERROR_SUCCESS && type == REG_SZ) {
    CString text;
    // Room for one character more than the stored size, as a registry string may lack its final
    // null. "abc" stored with its null takes 8 bytes, so 5 characters are reserved and index 4 is
    // set to null.
    LPWSTR buf = text.GetBuffer(static_cast<int>(size / sizeof(WCHAR)) + 1);
    r = RegQueryValueExW(h, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    buf[size / sizeof(WCHAR)] = 0;
    text.ReleaseBuffer();
    if (r == ERROR_SUCCESS) value = text;
  }
  RegCloseKey(h);
  return value;
}

BOOL CWinApp::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue) {
  HKEY h = OpenSectionKey(m_strRegistryKey, m_strProfileName, lpszSection, true);
  if (!h) return FALSE;
  LONG r;
  // A null value deletes the entry; deleting one that does not exist gives FALSE here, but TRUE in
  // the native build.
  if (!lpszValue) {
    r = RegDeleteValueW(h, lpszEntry);
  } else {
    // The stored size is in bytes and includes the final null: "abc" gives (3 + 1) * 2 = 8.
    DWORD size = static_cast<DWORD>((LvStrLen(lpszValue) + 1) * sizeof(WCHAR));
    r = RegSetValueExW(h, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), size);
  }
  RegCloseKey(h);
  return r == ERROR_SUCCESS;
}

#else

namespace {
// Section "Main" and entry "Width" share the one flat map under "Main\Width".
CString ProfileKey(LPCWSTR section, LPCWSTR entry) { return CString(section) + _T("\\") + CString(entry); }
}  // namespace

UINT CWinApp::GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault) {
  CString value;
  if (!m_profile.Lookup(ProfileKey(lpszSection, lpszEntry), value)) return static_cast<UINT>(nDefault);
  long long n = 0;
  int sign = 1, i = 0;
  // Reads an optional minus and then digits up to the first other character: "-12px" gives -12,
  // returned as the UINT 4294967284. Text without leading digits gives 0, not the default, which
  // is for absent entries only.
  if (i < value.GetLength() && value[i] == '-') { sign = -1; ++i; }
  for (; i < value.GetLength() && value[i] >= '0' && value[i] <= '9'; ++i) n = n * 10 + (value[i] - '0');
  return static_cast<UINT>(sign * n);
}

BOOL CWinApp::WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue) {
  CString text;
  // Numbers are kept as decimal text, so GetProfileString can read them too.
  text.Format(_T("%d"), nValue);
  m_profile.SetAt(ProfileKey(lpszSection, lpszEntry), text);
  return TRUE;
}

CString CWinApp::GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault) {
  CString value;
  return m_profile.Lookup(ProfileKey(lpszSection, lpszEntry), value) ? value : CString(lpszDefault);
}

BOOL CWinApp::WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue) {
  if (lpszValue) m_profile.SetAt(ProfileKey(lpszSection, lpszEntry), lpszValue);
  else m_profile.RemoveKey(ProfileKey(lpszSection, lpszEntry));
  return TRUE;
}

#endif
