// The property sheet's help document: its name derived from the module's file, opened by the shell.
#include "editor/property_help.h"

#include <prsht.h>
#include <shellapi.h>

#include "module/module.h"

CString HelpDocumentPath(const CString& modulePath) {
  CString path = modulePath;
  int replaced = 0;
  for (LPCWSTR extension : {L".zex64", L".zex", L".uzex"}) replaced += path.Replace(extension, L".pdf");
  return replaced ? path : CString();
}

void OpenHelpDocument() {
  WCHAR modulePath[MAX_PATH] = {};
  DWORD n = ::GetModuleFileNameW(GetExtensionInstance(), modulePath, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;  // no name, or one cut short: nothing sound to open
  CString document = HelpDocumentPath(CString(modulePath));
  if (document.IsEmpty()) return;
  ::ShellExecuteW(nullptr, L"open", document, nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenHelpOnSheetHelp(LPARAM lParam) {
  const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
  if (pNMHDR && pNMHDR->code == static_cast<UINT>(PSN_HELP)) OpenHelpDocument();
}
