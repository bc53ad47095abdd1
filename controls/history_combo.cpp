// CHistoryCombo: loading, remembering and storing typed addresses.
#include "controls/history_combo.h"

#include <vector>

#include "afx/module.h"

namespace history_value {

// "a|b|c" gives the text "a" and the data "b", and the rest is dropped; "a" alone gives empty
// data.
Entry Parse(const CString& value) {
  Entry entry;
  int bar = value.Find(L'|');
  if (bar < 0) {
    entry.text = value;
    return entry;
  }
  entry.text = value.Left(bar);
  int next = value.Find(L'|', bar + 1);
  entry.data = next < 0 ? value.Mid(bar + 1) : value.Mid(bar + 1, next - bar - 1);
  return entry;
}

// Parse gets both strings back only when neither contains a bar. Typed texts pass through
// EscapeBars first, and data that came from Parse has none.
CString Compose(const CString& text, const CString& data) { return text + L"|" + data; }

CString ValueName(const CString& historyName, int nIndex) {
  CString name;
  name.Format(L"%s%d", historyName.GetString(), nIndex);
  return name;
}

// "a|b" becomes "a%7Cb". Escaping twice changes nothing more, as the result has no bar.
CString EscapeBars(const CString& address) {
  CString escaped = address;
  escaped.Replace(L"|", L"%7C");
  return escaped;
}

bool IsRemembered(const CString& address) {
  static const LPCWSTR kNeverInside[] = {L"./", L"file://", L"mailto://", L"smartlink://"};
  if (address.IsEmpty() || address == L"http://") return false;
  // The parts are looked for anywhere in the address, not just at its start, so "../page.htm" is
  // refused too because of the "./" inside it.
  for (LPCWSTR part : kNeverInside)
    if (address.Find(part) >= 0) return false;
  return true;
}

CString KeyPath(LPCWSTR lpszRegistryKey, LPCWSTR lpszProfileName, LPCWSTR lpszHistoryName) {
  // Null and empty names both fall back; the history name has no such fallback.
  auto orDefault = [](LPCWSTR name) { return name && *name ? name : L"Lumivane"; };
  CString path;
  path.Format(L"Software\\%s\\%s\\%s", orDefault(lpszRegistryKey), orDefault(lpszProfileName), lpszHistoryName);
  return path;
}

}  // namespace history_value

BEGIN_MESSAGE_MAP(CHistoryCombo, CComboBox)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// Destroyed while this class's message map still serves the window, so that WM_DESTROY frees
// what the entries hold; the base class's destructor would destroy it too late for that.
CHistoryCombo::~CHistoryCombo() {
  if (m_hWnd) DestroyWindow();
}

BOOL CHistoryCombo::LoadHistory(LPCWSTR lpszHistoryName) {
  CWinApp* app = AfxGetApp();
  CString path = history_value::KeyPath(app ? app->m_pszRegistryKey : nullptr, app ? app->m_pszProfileName : nullptr,
                                        lpszHistoryName);
  if (m_regKey.Create(HKEY_CURRENT_USER, path, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS) != ERROR_SUCCESS)
    return FALSE;
  // Set before the loop, since ReadEntry builds its value names from it. The key stays open in
  // m_regKey for later saves.
  m_strHistoryName = lpszHistoryName;
  CString value;
  // The first gap ends the list: with values 0, 1 and 3 stored, only 0 and 1 are loaded.
  for (int i = 0; ReadEntry(i, value) && !value.IsEmpty(); ++i) {
    history_value::Entry entry = history_value::Parse(value);
    AddEntry(entry.text, entry.data);
  }
  return TRUE;
}

int CHistoryCombo::AddToHistory() {
  CString text;
  GetWindowText(text);
  text.Trim();
  // Escaped before the search, because the list holds the escaped form and the typed one would not
  // be found in it.
  text = history_value::EscapeBars(text);
  if (!history_value::IsRemembered(text)) return -1;
  int index = FindStringExact(-1, text);
  if (index == CB_ERR) {
    if (GetCount() >= m_nMaxEntries) {
      // The data string is freed first; once the entry is deleted its pointer is out of reach. At
      // 16 entries this leaves 15 before the new one is added.
      delete DataOf(0);
      DeleteString(0);
    }
    index = AddEntry(text, CString());
    if (index < 0) return -1;
  }
  // The whole list is written, because dropping entry 0 moves every later entry to a lower value
  // name.
  SaveHistory();
  return index;
}

void CHistoryCombo::SaveHistory() {
  for (int i = 0; i < GetCount(); ++i) {
    CString text;
    GetLBText(i, text);
    CString* data = DataOf(i);
    WriteEntry(i, history_value::Compose(text, data ? *data : CString()));
  }
}

BOOL CHistoryCombo::ReadEntry(int nIndex, CString& strValue) {
  return m_regKey.QueryWholeString(history_value::ValueName(m_strHistoryName, nIndex), strValue) == ERROR_SUCCESS;
}

LONG CHistoryCombo::WriteEntry(int nIndex, LPCWSTR lpszValue) {
  return m_regKey.SetString(lpszValue, history_value::ValueName(m_strHistoryName, nIndex));
}

void CHistoryCombo::OnDestroy() {
  // The list may be gone once the default processing has run, so the strings are taken first
  // and freed after it.
  std::vector<CString*> data;
  for (int i = 0; i < GetCount(); ++i) data.push_back(DataOf(i));
  CComboBox::OnDestroy();
  // DataOf may have given null for an entry, and deleting null does nothing.
  for (CString* p : data) delete p;
}

int CHistoryCombo::AddEntry(const CString& text, const CString& data) {
  CString* copy = new CString(data);
  int index = AddString(text);
  // If the copy cannot be attached, the text is taken out again, so no entry added here stays
  // without its data string.
  if (index < 0 || SetItemDataPtr(index, copy) == CB_ERR) {
    if (index >= 0) DeleteString(static_cast<UINT>(index));
    delete copy;
    return index < 0 ? index : CB_ERR;
  }
  return index;
}

// The control reports failure as CB_ERR in the pointer itself; it is turned into null here so that
// callers never read or delete it. The entry keeps ownership of the string.
CString* CHistoryCombo::DataOf(int nIndex) const {
  void* p = GetItemDataPtr(nIndex);
  return p == reinterpret_cast<void*>(static_cast<INT_PTR>(CB_ERR)) ? nullptr : static_cast<CString*>(p);
}
