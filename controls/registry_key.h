// CRegistryKey: one open registry key, closed when the object goes. The history combo keeps its
// key open in one of these for as long as it lives. Windows build only.
#pragma once

#include "afx/afxstring.h"

class CRegistryKey {
 public:
  CRegistryKey() = default;
  // Closes the key.
  virtual ~CRegistryKey();
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  // Creates or opens hKeyParent\lpszKeyName (RegCreateKeyEx); the disposition goes to
  // *lpdwDisposition when given. On success the key held before is closed and the new one kept.
  // The system's error code, 0 on success.
  LONG Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass = nullptr, DWORD dwOptions = REG_OPTION_NON_VOLATILE,
              REGSAM samDesired = KEY_ALL_ACCESS, LPSECURITY_ATTRIBUTES lpSecAttr = nullptr,
              LPDWORD lpdwDisposition = nullptr);
  // Closes the key if one is open; the system's result, 0 when nothing was open.
  LONG Close();

  // Reads a value as it is stored, whatever its type (RegQueryValueEx). *pnBytes: in, the size
  // of the buffer in bytes; out, the size of the data. With a null buffer only the size is
  // asked for. The system's error code (ERROR_MORE_DATA when the buffer is too small).
  LONG QueryString(LPWSTR pszValue, LPCWSTR pszValueName, ULONG* pnBytes);
  // Reads a value whole, however long: its size first, then the data, kept up to its first
  // null. Empty, with the system's error code, when it cannot be read.
  LONG QueryWholeString(LPCWSTR pszValueName, CString& strValue);
  // Writes the text as REG_SZ with its terminating null. The system's error code.
  LONG SetString(LPCWSTR pszValue, LPCWSTR pszValueName);

  HKEY m_hKey = nullptr;
};
