// CRegistryKey: a thin owner of one HKEY.
#include "controls/registry_key.h"

#include <vector>

CRegistryKey::~CRegistryKey() { Close(); }

LONG CRegistryKey::Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass, DWORD dwOptions, REGSAM samDesired,
                          LPSECURITY_ATTRIBUTES lpSecAttr, LPDWORD lpdwDisposition) {
  HKEY hKey = nullptr;
  DWORD disposition = 0;
  LONG result = ::RegCreateKeyExW(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions, samDesired, lpSecAttr, &hKey,
                                  &disposition);
  if (lpdwDisposition) *lpdwDisposition = disposition;
  if (result == ERROR_SUCCESS) {
    Close();
    m_hKey = hKey;
  }
  return result;
}

LONG CRegistryKey::Close() {
  if (!m_hKey) return ERROR_SUCCESS;
  LONG result = ::RegCloseKey(m_hKey);
  m_hKey = nullptr;
  return result;
}

LONG CRegistryKey::QueryString(LPWSTR pszValue, LPCWSTR pszValueName, ULONG* pnBytes) {
  DWORD type = 0;
  DWORD bytes = *pnBytes;
  LONG result = ::RegQueryValueExW(m_hKey, pszValueName, nullptr, &type, reinterpret_cast<BYTE*>(pszValue), &bytes);
  *pnBytes = bytes;
  return result;
}

LONG CRegistryKey::QueryWholeString(LPCWSTR pszValueName, CString& strValue) {
  strValue.Empty();
  // The value may grow between asking for its size and reading it: ask again while it does.
  for (;;) {
    ULONG bytes = 0;
    LONG result = QueryString(nullptr, pszValueName, &bytes);
    if (result != ERROR_SUCCESS) return result;
    // Room for the data, an odd last byte and a null of our own after it: stored data need
    // not end with one.
    std::vector<WCHAR> buffer(bytes / sizeof(WCHAR) + 2, 0);
    ULONG room = static_cast<ULONG>((buffer.size() - 1) * sizeof(WCHAR));
    result = QueryString(buffer.data(), pszValueName, &room);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return result;
    strValue = buffer.data();
    return ERROR_SUCCESS;
  }
}

LONG CRegistryKey::SetString(LPCWSTR pszValue, LPCWSTR pszValueName) {
  DWORD bytes = static_cast<DWORD>((::lstrlenW(pszValue) + 1) * sizeof(WCHAR));
  return ::RegSetValueExW(m_hKey, pszValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue), bytes);
}
