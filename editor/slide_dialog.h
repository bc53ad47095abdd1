// CSlideDialog: the slide editor, titled "Image": one slide's image file and its link, either an
// external web address (typed, or taken from the remembered addresses) or a page of the project
// chosen in the page picker. Windows build only.
//
// The caller sets m_pSiteStructure and, to edit a slide, m_strImage, m_strURL and m_strTarget
// from the slide's fields; after IDOK it reads the same three strings back. The link type and
// the page name shown are derived from the stored address each time the dialog opens: an
// address with a ":" is external, one with "./" and no ":" is a page of the project when the
// site structure has a page of its base name.
#pragma once

#include "afx/windows/dialog.h"
#include "controls/history_combo.h"
#include "sitetree/site_structure.h"

class CSlideDialog : public CDialog {
 public:
  explicit CSlideDialog(CWnd* pParent = nullptr);

  // Link types, the entries of the link-type list.
  enum { kLinkExternal = 0, kLinkPage = 1 };
  // The file dialog's filter of Browse.
  static const wchar_t kImageFilter[];

  CSiteStructure* m_pSiteStructure = nullptr;  // set by the caller; not owned
  CHistoryCombo m_comboURL;
  CString m_strImage;   // field 0 of the slide
  CString m_strTarget;  // field 2
  CString m_strURL;     // field 1
  int m_nLinkType = kLinkPage;
  CString m_strPage;    // the page name shown, or the prompt

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Remembers the typed address, then the class library's OK.
  void OnOK() override;

  void OnBrowse();
  void OnLinkTypeChange();
  void OnSelectPage();

  // Shows the controls of the link type the stored address calls for.
  void InitLinkControls();
  // Switches the row of the link to the given type, resetting the address (and the page name)
  // as that type starts, and moves the focus into the row.
  void ApplyLinkType(int nType);

  DECLARE_MESSAGE_MAP()

 private:
  void ShowAddressRow();
  void ShowPageRow();
  // The page name a page address stands for: the text after its last "/", without the
  // extension when it has one.
  static CString PageNameOf(const CString& url);

  bool m_bFocusPlaced = false;  // OnInitDialog moved the focus itself
};
