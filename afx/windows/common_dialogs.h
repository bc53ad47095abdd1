// The system's common dialogs: CFileDialog (open and save) and CColorDialog.
//
// Both keep the system's description structure open to the caller (m_ofn, m_cc), fill it in
// their constructors, and run the system dialog modally in DoModal (IDOK or IDCANCEL), owned by
// the top-level window of the given parent (the active window when there is none).
#pragma once

#include "afx/collections.h"
#include "afx/windows/dialog.h"

#include <string>
#include <vector>

#include <commdlg.h>

class LVAFX_API CCommonDialog : public CDialog {
  DECLARE_DYNAMIC(CCommonDialog)

 public:
  explicit CCommonDialog(CWnd* pParentWnd);
  ~CCommonDialog() override;
};

// The open-file and save-file dialogs.
//
// Names. The dialog writes the chosen names into m_ofn.lpstrFile, at most m_ofn.nMaxFile
// characters: a single name as a full path; with OFN_ALLOWMULTISELECT | OFN_EXPLORER and
// several names, the folder, then each name, each ended by a NUL, the list ended by a second
// NUL. GetStartPosition / GetNextPathName walk either form and never read past nMaxFile.
//
// Buffer. The object has a buffer of its own (MAX_PATH characters announced, with the slack
// below behind them); a caller expecting many names points m_ofn.lpstrFile at its own and sets
// m_ofn.nMaxFile. Under Wine the multi-name case does not refuse a buffer that is too small: it
// answers OK and writes the whole list even past nMaxFile (measured: 88 characters into a buffer
// announced as 20). So with OFN_ALLOWMULTISELECT the layer watches the dialog's Open command
// and refuses several names whose list would not fit (MultiSelectListLength of the folder and
// the name box's names more than nMaxFile) before the system writes anything; DoModal then
// answers IDCANCEL and GetExtendedError FNERR_BUFFERTOOSMALL, as it does when the system itself
// refuses (one name too long). A caller that hooks the dialog itself (OFN_ENABLEHOOK) loses that watch: its
// buffer must then hold kMultiSelectSlack characters beyond the nMaxFile it announces. In every
// case DoModal checks that the list ends inside nMaxFile, and refuses it the same way when not.
class LVAFX_API CFileDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  // Characters a caller's multi-select buffer needs beyond the nMaxFile it announces.
  static const DWORD kMultiSelectSlack = 32768;

  // The names the name box's text gives the dialog: each part between a pair of quotes is a
  // name (what stands outside them is passed over); a text without a quoted part is one name.
  static std::vector<CString> NamesInNameBox(const CString& text);
  // The characters of the list several names are given back in: the folder, each name, each
  // with its NUL, and the NUL that ends the list.
  static unsigned long long MultiSelectListLength(const CString& folder, const std::vector<CString>& names);

  // lpszFilter: pairs "description|patterns|", ended by "|" (e.g. "Images|*.png;*.gif|All|*.*||").
  // The dialog is always the Explorer-style one; bVistaStyle is accepted and has no effect.
  explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
  ~CFileDialog() override;

  OPENFILENAMEW m_ofn;

  INT_PTR DoModal() override;
  // While the Open command is watched, the dialog's window is bound to this object (subclassed)
  // and its messages come here: the Open command is looked at, everything goes on to the
  // system dialog's own procedure.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // CommDlgExtendedError after the last DoModal, or FNERR_BUFFERTOOSMALL when the layer found
  // the name list running past nMaxFile; 0 after OK or a plain Cancel.
  DWORD GetExtendedError() const { return m_dwExtendedError; }

  // The chosen file (the first one of several), as a full path.
  CString GetPathName() const;
  // Its name without the folder.
  CString GetFileName() const;
  // Its extension without the dot.
  CString GetFileExt() const;
  // Its name without folder and extension.
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  // The walk over all chosen files; null when there is none.
  POSITION GetStartPosition() const;
  // The full path at pos; pos moves to the next name, null after the last.
  CString GetNextPathName(POSITION& pos) const;
  BOOL GetReadOnlyPref() const;

 private:
  // With OFN_ALLOWMULTISELECT, the hook binds the dialog to this object, whose WindowProc
  // watches its Open command.
  static UINT_PTR CALLBACK WatchHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  bool NamesCannotFit(HWND hWndDialog) const;

  // The end of the names in the buffer (the NUL after the last), or null when it is not within
  // nMaxFile; whether the buffer holds a folder followed by several names.
  LPCWSTR EndOfNames() const;
  bool HoldsSeveralNames() const;

  bool m_bOpenFileDialog;
  std::basic_string<WCHAR> m_filter;  // the filter with '|' turned into NUL
  CString m_strDefExt;
  std::vector<WCHAR> m_fileBuffer;  // MAX_PATH announced, kMultiSelectSlack behind
  WCHAR m_szFileTitle[MAX_PATH + 1] = {};
  DWORD m_dwExtendedError = 0;
  bool m_bRefusedAsTooLong = false;
};

// The colour dialog.
class LVAFX_API CColorDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CColorDialog)

 public:
  // The dialog starts at clrInit (CC_RGBINIT is always set) with the custom colours of
  // GetSavedCustomColors.
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  ~CColorDialog() override;

  CHOOSECOLORW m_cc;

  INT_PTR DoModal() override;
  // The chosen colour (the initial one until the user confirms).
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
  // The 16 custom colours every colour dialog of this thread starts with and gives back to.
  static COLORREF* GetSavedCustomColors();
};
