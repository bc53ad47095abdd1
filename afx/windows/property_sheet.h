// CPropertySheet and CPropertyPage over the system's property sheet.
//
// Pages are dialogs made by the sheet from templates in the modules on the resource chain, the
// first time each is shown; they bind to their objects through the layer's dialog procedure
// like every CDialog. The sheet's own window is subclassed into the CPropertySheet as soon as
// the system has initialised it, before the first page is made. The sheet's notifications
// become the page's virtual operations:
//
//   PSN_SETACTIVE    OnSetActive      (the data goes back into the controls from the second time on)
//   PSN_KILLACTIVE   OnKillActive     (the data exchange; a refused field keeps the user on the page)
//   PSN_APPLY        OnApply -> OnOK  (every page that was created, when the user presses OK)
//   PSN_RESET        OnReset -> OnCancel
//   PSN_QUERYCANCEL  OnQueryCancel    (FALSE keeps the sheet open)
//
// Every notification is offered to the page's message map first (and a page that overrides
// OnNotify sees it before that), so PSN_HELP and the others can also be handled there.
//
// DoModal runs the sheet as the class library does: modeless (PSH_MODELESS), in CWnd's modal
// loop so PreTranslateMessage keeps working inside the pages, until the sheet has no current
// page any more; its result (PSM_GETRESULT) gives IDOK or IDCANCEL, and the sheet is destroyed.
#pragma once

#include <vector>

#include "afx/windows/dialog.h"

#include <prsht.h>

class CPropertySheet;

class LVAFX_API CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCWSTR lpszTemplateName, UINT nIDCaption = 0);
  ~CPropertyPage() override;

  // The page's description for the sheet. The caller may add flags (PSP_HASHELP, ...) before
  // the sheet opens; the template, instance, procedure and callback are the layer's.
  PROPSHEETPAGEW m_psp;

  // Tells the sheet the page changed (enables Apply).
  void SetModified(BOOL bChanged = TRUE);
  // Turns OK into Close and disables Cancel.
  void CancelToClose();

  // --- overridables ---
  virtual BOOL OnSetActive();
  // UpdateData(TRUE): FALSE keeps the user on the page.
  virtual BOOL OnKillActive();
  // OK was pressed and the page's data was accepted; nothing here.
  void OnOK() override;
  // Cancel was pressed; nothing here (the sheet closes itself).
  void OnCancel() override;
  // OnOK; FALSE would keep the sheet open on this page.
  virtual BOOL OnApply();
  // OnCancel.
  virtual void OnReset();
  // TRUE lets the sheet close on Cancel.
  virtual BOOL OnQueryCancel();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Messages of the page's controls go on to the sheet, whose keyboard handling covers every page.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  friend class CPropertySheet;
  void PrepareDescription();
  static UINT CALLBACK PageCallback(HWND hWnd, UINT uMsg, LPPROPSHEETPAGEW ppsp);
  BOOL HandleSheetNotification(NMHDR* pNMHDR, LRESULT* pResult);

  CString m_strCaption;
  bool m_bFirstSetActive = true;
};

class LVAFX_API CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  // The sheet's description. The caller may add flags (PSH_NOAPPLYNOW, PSH_HASHELP, ...) before
  // the sheet opens; pages, caption, parent and the modeless flag are the layer's.
  PROPSHEETHEADERW m_psh;

  // Pages are shown in the order they were added; the sheet does not own them.
  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const;
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCWSTR lpszText, UINT nStyle = 0);
  // Presses one of the sheet's buttons (PSBTN_OK, PSBTN_CANCEL, ...).
  BOOL PressButton(int nButton);

  // IDOK or IDCANCEL; -1 when the sheet could not be made.
  virtual INT_PTR DoModal();
  // Modeless: the sheet stays until DestroyWindow. FALSE when it could not be made.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);

  // The sheet's keyboard handling (PSM_ISDIALOGMESSAGE).
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // While modal: FALSE once the sheet has no current page (it was closed by OK or Cancel).
  BOOL ContinueModal() override;

 private:
  void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
  HWND CreateSheet(HWND hWndOwner);
  // Binds the sheet's window as soon as it is initialised (before its first page is made, so
  // pages find their sheet's object from their OnInitDialog), then the caller's callback.
  static int CALLBACK SheetCallback(HWND hWnd, UINT uMsg, LPARAM lParam);

  std::vector<CPropertyPage*> m_pages;
  std::vector<PROPSHEETPAGEW> m_pageDescriptions;  // what the sheet was given, in page order
  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;
  PFNPROPSHEETCALLBACK m_pfnCallerCallback = nullptr;  // the caller's PSH_USECALLBACK callback
};
