// Wrappers of the common controls: CListCtrl (list view), CTreeCtrl (tree view),
// CSpinButtonCtrl (up-down) and CToolTipCtrl.
//
// Each operation is one message to the control, named in a comment. Windows and image lists
// handed back are FromHandle wrappers: temporary unless an object of ours owns the handle.
#pragma once

#include "afx/collections.h"
#include "afx/windows/wnd.h"

#include <commctrl.h>

class LVAFX_API CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // --- columns (report view) ---
  int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);                                 // LVM_INSERTCOLUMN
  int InsertColumn(int nCol, const LVCOLUMNW* pColumn);              // LVM_INSERTCOLUMN
  BOOL DeleteColumn(int nCol);                                       // LVM_DELETECOLUMN
  int GetColumnWidth(int nCol) const;                                // LVM_GETCOLUMNWIDTH
  BOOL SetColumnWidth(int nCol, int cx);                             // LVM_SETCOLUMNWIDTH

  // --- items and subitems ---
  int GetItemCount() const;                                          // LVM_GETITEMCOUNT
  BOOL SetItemCount(int nItems);                                     // LVM_SETITEMCOUNT: room for this many items
  int InsertItem(int nItem, LPCWSTR lpszItem);                       // LVM_INSERTITEM: its index, -1 on failure
  int InsertItem(int nItem, LPCWSTR lpszItem, int nImage);           // LVM_INSERTITEM
  int InsertItem(const LVITEMW* pItem);                              // LVM_INSERTITEM
  BOOL DeleteItem(int nItem);                                        // LVM_DELETEITEM
  BOOL DeleteAllItems();                                             // LVM_DELETEALLITEMS
  BOOL GetItem(LVITEMW* pItem) const;                                // LVM_GETITEMW
  BOOL SetItem(const LVITEMW* pItem);                                // LVM_SETITEMW
  CString GetItemText(int nItem, int nSubItem) const;                // LVM_GETITEMTEXTW (growing the buffer)
  BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText);       // LVM_SETITEMTEXTW
  DWORD_PTR GetItemData(int nItem) const;                            // LVM_GETITEMW with LVIF_PARAM
  BOOL SetItemData(int nItem, DWORD_PTR dwData);                     // LVM_SETITEMW with LVIF_PARAM
  UINT GetItemState(int nItem, UINT nMask) const;                    // LVM_GETITEMSTATE
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);             // LVM_SETITEMSTATE
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);                    // LVM_ENSUREVISIBLE

  // --- selection ---
  // The next item after nItem (-1: from the top) with the LVNI_ flags; -1 when none.
  int GetNextItem(int nItem, int nFlags) const;                      // LVM_GETNEXTITEM
  UINT GetSelectedCount() const;                                     // LVM_GETSELECTEDCOUNT
  // Walks the selected items: the position is the index of the next selected item plus one,
  // null at the end.
  POSITION GetFirstSelectedItemPosition() const;                     // LVM_GETNEXTITEM with LVNI_SELECTED
  int GetNextSelectedItem(POSITION& pos) const;                      // LVM_GETNEXTITEM with LVNI_SELECTED

  // --- looks ---
  DWORD GetExtendedStyle() const;                                    // LVM_GETEXTENDEDLISTVIEWSTYLE
  DWORD SetExtendedStyle(DWORD dwNewStyle);                          // LVM_SETEXTENDEDLISTVIEWSTYLE: the previous styles
  CImageList* GetImageList(int nImageList) const;                    // LVM_GETIMAGELIST
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);  // LVM_SETIMAGELIST: the previous list
};

class LVAFX_API CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // --- inserting and deleting ---
  HTREEITEM InsertItem(LPTVINSERTSTRUCTW lpInsertStruct);            // TVM_INSERTITEMW
  HTREEITEM InsertItem(LPCWSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  BOOL DeleteItem(HTREEITEM hItem);                                  // TVM_DELETEITEM
  BOOL DeleteAllItems();                                             // TVM_DELETEITEM with TVI_ROOT
  UINT GetCount() const;                                             // TVM_GETCOUNT

  // --- walking (TVM_GETNEXTITEM with the TVGN_ code) ---
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
  HTREEITEM GetRootItem() const;                                     // TVGN_ROOT
  HTREEITEM GetParentItem(HTREEITEM hItem) const;                    // TVGN_PARENT
  HTREEITEM GetChildItem(HTREEITEM hItem) const;                     // TVGN_CHILD
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;               // TVGN_NEXT
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;               // TVGN_PREVIOUS
  HTREEITEM GetSelectedItem() const;                                 // TVGN_CARET
  BOOL ItemHasChildren(HTREEITEM hItem) const;                       // TVM_GETITEMW with TVIF_CHILDREN

  // --- items ---
  BOOL GetItem(TVITEMW* pItem) const;                                // TVM_GETITEMW
  BOOL SetItem(TVITEMW* pItem);                                      // TVM_SETITEMW
  CString GetItemText(HTREEITEM hItem) const;                        // TVM_GETITEMW with TVIF_TEXT
  BOOL SetItemText(HTREEITEM hItem, LPCWSTR lpszItem);               // TVM_SETITEMW with TVIF_TEXT
  DWORD_PTR GetItemData(HTREEITEM hItem) const;                      // TVM_GETITEMW with TVIF_PARAM
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);               // TVM_SETITEMW with TVIF_PARAM
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;         // TVM_GETITEMSTATE
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);  // TVM_SETITEMW with TVIF_STATE

  // --- selection, expansion, scrolling ---
  BOOL SelectItem(HTREEITEM hItem);                                  // TVM_SELECTITEM with TVGN_CARET
  BOOL Select(HTREEITEM hItem, UINT nCode);                          // TVM_SELECTITEM
  BOOL Expand(HTREEITEM hItem, UINT nCode);                          // TVM_EXPAND
  BOOL EnsureVisible(HTREEITEM hItem);                               // TVM_ENSUREVISIBLE

  // --- images ---
  CImageList* GetImageList(int nImageList) const;                    // TVM_GETIMAGELIST
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);  // TVM_SETIMAGELIST: the previous list
};

class LVAFX_API CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetRange(short nLower, short nUpper);                         // UDM_SETRANGE
  void SetRange32(int nLower, int nUpper);                           // UDM_SETRANGE32
  void GetRange32(int& nLower, int& nUpper) const;                   // UDM_GETRANGE32
  int SetPos(int nPos);                                              // UDM_SETPOS (16 bits): the previous position
  int GetPos() const;                                                // UDM_GETPOS: position low, error flag high
  int SetPos32(int nPos);                                            // UDM_SETPOS32: the previous position
  int GetPos32(LPBOOL lpbError = nullptr) const;                     // UDM_GETPOS32
  CWnd* SetBuddy(CWnd* pWndBuddy);                                   // UDM_SETBUDDY: the previous buddy
  CWnd* GetBuddy() const;                                            // UDM_GETBUDDY
  int SetBase(int nBase);                                            // UDM_SETBASE
};

class LVAFX_API CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  // A tooltip window owned by pParentWnd's window (WS_POPUP | TTS_ALWAYSTIP | dwStyle).
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

  // A tool of pWnd: the whole window when lpRectTool is null (nIDTool is then ignored; the other
  // operations name it by nIDTool 0), else that rectangle of its client area, named nIDTool
  // (not 0). The text is copied.
  BOOL AddTool(CWnd* pWnd, LPCWSTR lpszText = LPSTR_TEXTCALLBACKW, LPCRECT lpRectTool = nullptr,
               UINT_PTR nIDTool = 0);                                // TTM_ADDTOOLW
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);                    // TTM_DELTOOLW
  // Passes a mouse message of a tool's window on to the tooltip, which shows and hides itself
  // by them; other messages are ignored.
  void RelayEvent(LPMSG lpMsg);                                      // TTM_RELAYEVENT
  void Activate(BOOL bActivate);                                     // TTM_ACTIVATE
  void UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);  // TTM_UPDATETIPTEXTW
  // The initial delay, in milliseconds (TTDT_INITIAL).
  void SetDelayTime(UINT nDelay);                                    // TTM_SETDELAYTIME
  void SetDelayTime(DWORD dwDuration, int iTime);                    // TTM_SETDELAYTIME
  int GetDelayTime(DWORD dwDuration) const;                          // TTM_GETDELAYTIME
  int GetToolCount() const;                                          // TTM_GETTOOLCOUNT
  int SetMaxTipWidth(int iWidth);                                    // TTM_SETMAXTIPWIDTH
  void Pop();                                                        // TTM_POP

 private:
  static void FillToolInfo(TTTOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool);
};
