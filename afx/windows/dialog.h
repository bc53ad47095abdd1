// CDialog: a dialog made from a template in the resources of the modules on the resource chain,
// bound to its object by the layer's one dialog procedure, run modally through CWnd's modal loop.
//
// Binding. AfxDlgProc is the dialog procedure of every dialog and property page of the layer.
// At WM_INITDIALOG it binds the object that asked for the window, in the layer's one table of
// bound windows as every CWnd is (wnd.h: why a table, and when a binding ends; a dialog's ends
// at its WM_NCDESTROY), and from then on hands each message to the object's WindowProc, so
// dialogs use message maps exactly as other windows do. A message the object handled gets its
// result in DWLP_MSGRESULT, written in one place (or returned directly for the few messages
// whose result is the dialog procedure's own return value). Default processing (CWnd::Default,
// and every message no map entry takes) is the dialog manager's, DefDlgProc.
//
// Modal runs. DoModal creates the dialog modeless from its template, disables its owner and
// runs CWnd::RunModalLoop, so every queued message passes PreTranslateMessage of the window it
// is for and of its parents before it is dispatched (a dialog's PreTranslateMessage does the
// dialog manager's keyboard handling: Tab, Enter, Escape, mnemonics). EndDialog ends the loop;
// then the owner is enabled again and the dialog destroyed before DoModal returns.
#pragma once

#include "afx/windows/modal_owner.h"
#include "afx/windows/wnd.h"

class CDataExchange;

class LVAFX_API CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // --- running ---
  // IDOK, IDCANCEL or what EndDialog gave; -1 when the template is missing, the window could
  // not be made, or the dialog is open already.
  virtual INT_PTR DoModal();
  // Modeless: the dialog stays until DestroyWindow. FALSE when the template is missing.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInst = nullptr);
  // Ends a modal run with nResult (also when called from OnInitDialog); hides a modeless dialog.
  void EndDialog(int nResult);

  // --- data exchange ---
  // Runs DoDataExchange in the given direction; FALSE when a field was refused (the user has
  // been told and the focus is on the field).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  // Carries out a dialog-initialisation resource (type 240) of the given name: list entries
  // added to combo boxes and list boxes. TRUE when there is none, or it was carried out.
  BOOL ExecuteDlgInit(LPCWSTR lpszResourceName);
  // The same for resource data already in memory (cbData bytes).
  BOOL ExecuteDlgInit(const void* pData, DWORD cbData);

  // --- dialog item operations, one Win32 call each ---
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  void SetDlgItemText(int nID, LPCWSTR lpszString);
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // Moves the focus as the dialog manager does (WM_NEXTDLGCTL): the default button follows, and
  // the text of an edit control is selected.
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;

  // --- overridables ---
  // Carries out the template's initialisation resource (type 240, the template's id), then
  // UpdateData(FALSE). TRUE lets the dialog manager put the focus on the first control.
  virtual BOOL OnInitDialog();
  // UpdateData(TRUE), then EndDialog(IDOK); a refused field keeps the dialog open.
  virtual void OnOK();
  // EndDialog(IDCANCEL).
  virtual void OnCancel();
  // The exchange between the object's fields and the controls (DDX_ calls); nothing here.
  virtual void DoDataExchange(CDataExchange* pDX);
  // The dialog manager's keyboard handling for messages to the dialog and its controls.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The dialog's template: an id (MAKEINTRESOURCE) or a name; null for none.
  LPCWSTR GetTemplateName() const;

 protected:
  // The dialog manager's default processing of a message.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The object the next dialog window of this thread binds to at its WM_INITDIALOG (a property
  // page asks for this when the sheet is about to create it).
  static void BindNextDialogTo(CDialog* pDialog);

  CWnd* m_pParentWnd = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT OnInitDialogMessage(WPARAM, LPARAM);
  void SetTemplate(LPCWSTR lpszTemplateName);
  HINSTANCE FindTemplate(LPCDLGTEMPLATEW* ppTemplate) const;
  // TRUE when this call of the dialog procedure is the one DefWindowProc asked for (so it must
  // answer FALSE and let the dialog manager do its default processing).
  BOOL IsDefaultCall(UINT message, WPARAM wParam, LPARAM lParam);

  UINT m_nIDTemplate = 0;
  CString m_strTemplateName;
  bool m_bModal = false;
  bool m_bEnded = false;  // EndDialog came before the modal loop started
  int m_nModalResult = -1;
  struct PendingDefault {
    bool pending = false;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  } m_default;
};


// The dialog procedure of every dialog and property page of the layer.
LVAFX_API INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
