// Extension-module support and the application object: the resource chain that lets the class
// library find a module's resources by id, and CWinApp with its registry key and profile.
#pragma once

#include "afx/collections.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
};

// Records the module's instance handle. FALSE when the handle is null.
LVAFX_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Takes the module's entries out of the resource chain and deletes them.
LVAFX_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One module in the resource chain. The chain owns it from construction on.
class LVAFX_API CDynLinkLibrary : public CObject {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  ~CDynLinkLibrary() override;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pNextDLL;
};

// The first module of the chain (the application's resource handle first) that holds the
// resource; the application's resource handle when none does.
LVAFX_API HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);
LVAFX_API HINSTANCE AfxGetResourceHandle();
LVAFX_API void AfxSetResourceHandle(HINSTANCE hInstResource);
LVAFX_API HINSTANCE AfxGetInstanceHandle();
// The modules of the chain, most recently added first (for tests and diagnostics).
LVAFX_API int AfxGetResourceChainCount();

class LVAFX_API CWinApp : public CObject {
 public:
  explicit CWinApp(LPCWSTR lpszAppName = nullptr);
  ~CWinApp() override;

  // Profile values then live in HKEY_CURRENT_USER\Software\<key>\<application name>.
  void SetRegistryKey(LPCWSTR lpszRegistryKey);

  UINT GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue);
  CString GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue);

  LPCWSTR m_pszAppName;
  LPCWSTR m_pszRegistryKey;
  LPCWSTR m_pszProfileName;
  HINSTANCE m_hInstance;

 private:
  CString m_strAppName;
  CString m_strRegistryKey;
  CString m_strProfileName;
  CMapStringToString m_profile;  // the native build keeps profile values here, for the life of the process
};

LVAFX_API CWinApp* AfxGetApp();
