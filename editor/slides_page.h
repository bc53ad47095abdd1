// CLumivanePage1: the Slides page of the tile wall's property sheet: the slides in the order
// they fill the wall, one row each (image, with the link and target in hidden columns), added,
// edited, removed and reordered here. The rows are the model while the page is open; the slide
// list is read when the page opens and written only on OK. Windows build only.
#pragma once

#include "afx/windows/common_controls.h"
#include "afx/windows/property_sheet.h"
#include "extension/slide_entry.h"
#include "sitetree/site_structure.h"

class CLumivanePage1 : public CPropertyPage {
  DECLARE_DYNCREATE(CLumivanePage1)

 public:
  CLumivanePage1();
  ~CLumivanePage1() override;

  // Characters of file names the multiple-selection file dialog may give back.
  static const DWORD kMultiSelectBufferLength = 6500;

  CStringArray m_arrSlides;                     // in when the page opens, out after OK
  CSiteStructure* m_pSiteStructure = nullptr;   // handed on to the slide editor; not owned
  CListCtrl m_listSlides;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Rebuilds the slide list from the rows: image|link|target each.
  void OnOK() override;
  // Opens the help document on the sheet's Help, then the page's own processing.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The slide editor for a new slide; with Shift held, a file dialog that adds many images.
  void OnAdd();
  void OnEdit();
  void OnRemove();
  void OnRemoveAll();
  void OnMoveUp();
  void OnMoveDown();
  void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  SlideEntry RowAt(int nRow) const;
  // Inserts a row at nRow (the end when it is the row count); its index.
  int InsertRow(int nRow, const SlideEntry& slide);
  void AddSlideFromEditor();
  void AddImagesFromFileDialog();
  int FirstSelectedRow() const;
  // Moves the first selected row by nStep (-1 up, 1 down) when it has a row to go to.
  void MoveSelectedRow(int nStep);
};
