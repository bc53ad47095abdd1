// CPagePickerDialog: the "Select Page" dialog, a resizable tree of the project's folders and
// pages from which the user picks one page. Windows build only.
//
// The caller sets m_pSiteStructure and m_strSelected (the name of the page to preselect), runs
// DoModal and, on IDOK, reads m_pSelectedNode: a page node of the site structure. Folders open
// and close but cannot be chosen. The last item the user expanded is kept in the host
// application's profile ("Settings", "LastExpanded") and expanded again next time when no page
// is preselected.
#pragma once

#include "afx/windows/common_controls.h"
#include "editor/resizable_dialog.h"
#include "sitetree/site_structure.h"

// The slide editor's page field before a page is chosen; as a preselection it selects nothing.
extern const wchar_t kChoosePagePrompt[];

class CPagePickerDialog : public CResizableDialog {
 public:
  explicit CPagePickerDialog(CWnd* pParent = nullptr);

  // The side of the tree's icons for a screen of the given horizontal resolution: 16 at exactly
  // 96 dots per inch, 32 from 192 on, 24 otherwise.
  static int IconSizeForDpi(int nDpi);

  CSiteStructure* m_pSiteStructure = nullptr;  // input; not owned
  CTreeCtrl m_tree;
  CString m_strSelected;                       // input: the page to preselect
  CSiteNode* m_pSelectedNode = nullptr;        // output: the chosen page; points into the structure
  CImageList m_imageList;

 protected:
  const AnchorMapEntry* GetAnchorMap() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Ends the dialog when a page is selected; with a folder, the top item or nothing selected the
  // dialog stays open.
  void OnOK() override;

  void OnDblClkTree(NMHDR* pNMHDR, LRESULT* pResult);
  void OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult);
  void OnItemExpandedTree(NMHDR* pNMHDR, LRESULT* pResult);

  // Adds the folder and page descendants of node under hParent, in document order. A node of
  // any other kind is left out with everything below it. The walk keeps its path on the heap,
  // so a site nested a million folders deep needs no deeper call stack than a flat one.
  void AddChildItems(CSiteNode* node, HTREEITEM hParent);
  // The first item in pre-order from the top whose text equals text without regard to case;
  // null for an empty text or when none does.
  HTREEITEM FindItemByText(LPCWSTR text) const;

  DECLARE_MESSAGE_MAP()

 private:
  void LoadImages();
  void Preselect();

  HTREEITEM m_hTop = nullptr;
};
