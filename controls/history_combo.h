// CHistoryCombo: an editable combo box that remembers the addresses a user typed, across dialogs
// and runs, as values of one registry key below the host application's own key:
//   HKEY_CURRENT_USER\Software\<registry key>\<profile>\<history name>
//   <history name>0, <history name>1, ...   REG_SZ "text|data", numbered without gaps
// Windows build only.
#pragma once

#include "afx/windows/controls.h"
#include "controls/registry_key.h"

// The rules of the stored history, apart from any window.
namespace history_value {

// One stored value taken apart: the display text before the first "|" (all of it when there is
// none) and the data string between that bar and the next one (or the end).
struct Entry {
  CString text;
  CString data;
};
Entry Parse(const CString& value);
// "text|data", as every entry is written.
CString Compose(const CString& text, const CString& data);
// The value name of entry nIndex: the history name and the index in decimal.
CString ValueName(const CString& historyName, int nIndex);
// A typed address with each "|" written as "%7C", the same address in a form that the stored
// "text|data" keeps whole.
CString EscapeBars(const CString& address);
// Whether a typed address, already trimmed, is worth remembering: not empty, not a page of the
// project ("./"), not the bare "http://" a new link starts with, not a local file, mail or
// smart link. Case-sensitive.
bool IsRemembered(const CString& address);
// The history's key below HKEY_CURRENT_USER, from the application object's registry-key and
// profile names; "Lumivane" stands in for a name the application has not set.
CString KeyPath(LPCWSTR lpszRegistryKey, LPCWSTR lpszProfileName, LPCWSTR lpszHistoryName);

}  // namespace history_value

class CHistoryCombo : public CComboBox {
 public:
  CHistoryCombo() = default;
  ~CHistoryCombo() override;

  // Opens (creating it when needed) the key of the named history and adds its entries to the
  // list, from value 0 up to the first one missing or empty. FALSE, with nothing loaded, when
  // the key cannot be opened.
  BOOL LoadHistory(LPCWSTR lpszHistoryName);
  // Remembers the combo box's current text (trimmed) unless it is excluded, and writes the whole
  // list back. The entry's index (the known one when the text is there already, in any letter
  // case), or -1 when the text is not remembered. At m_nMaxEntries the oldest entry goes.
  int AddToHistory();
  // Writes every entry, 0 to the count less one; values beyond the count stay as they are.
  void SaveHistory();
  // The stored value of entry nIndex, whole, up to its first null; FALSE (and empty) when it
  // cannot be read.
  BOOL ReadEntry(int nIndex, CString& strValue);
  // Stores the value of entry nIndex; the system's error code.
  LONG WriteEntry(int nIndex, LPCWSTR lpszValue);

  CString m_strHistoryName;
  CRegistryKey m_regKey;
  int m_nMaxEntries = 16;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Adds a display text with a heap copy of its data string; the index, or a negative
  // CB_ERR/CB_ERRSPACE (the copy is then freed again).
  int AddEntry(const CString& text, const CString& data);
  // The data string of an entry; null when it has none.
  CString* DataOf(int nIndex) const;
};
