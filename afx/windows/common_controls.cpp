// The common controls' operations, one message each.
#include "afx/windows/common_controls.h"

namespace {
// Thin wrappers that turn method calls into window messages for the list view, tree view, up-down
// and tooltip controls. Create makes the window, and the other operations need it to exist. They
// pack their arguments into WPARAM, LPARAM or a zeroed structure on the stack, send one message
// through CWnd and cast the answer back. Convenience overloads fill such a structure and hand it
// to the overload or sibling that sends it. Almost no state is kept here: the items, texts and
// positions live in the control. W widens a signed int, so -1 arrives as all ones, which the
// controls read as -1 again.
inline WPARAM W(int n) { return static_cast<WPARAM>(n); }
inline LPARAM P(const void* p) { return reinterpret_cast<LPARAM>(p); }
}  // namespace

// --- CListCtrl ---

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Here -1 means "not given" for nWidth and nSubItem: the mask bit stays clear and the control uses
// its own default instead of reading the zeroed field.
int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMNW column = {};
  column.mask = LVCF_FMT | LVCF_TEXT;
  column.fmt = nFormat;
  // The structure serves both reading and writing, so its text pointer is not const. An insert
  // only reads through it, which is why the cast is acceptable here and in the other insert and
  // set methods.
  column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}
int CListCtrl::InsertColumn(int nCol, const LVCOLUMNW* pColumn) {
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, W(nCol), P(pColumn)));
}
BOOL CListCtrl::DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, W(nCol))); }
int CListCtrl::GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, W(nCol))); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  // Only the low 16 bits of cx travel in the message, so widths must fit in them.
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, W(nCol), MAKELPARAM(cx, 0)));
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
// On an LVS_OWNERDATA list this sets the real number of items. On an ordinary list it only
// reserves memory, and GetItemCount does not change.
BOOL CListCtrl::SetItemCount(int nItems) { return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, W(nItems))); }
// Use the returned index for later calls, not nItem: a sorted list may place the item elsewhere,
// and an index past the end appends.
int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  return InsertItem(&item);
}
int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem, int nImage) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(&item);
}
int CListCtrl::InsertItem(const LVITEMW* pItem) { return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, P(pItem))); }
// The items after nItem move down by one, so a loop that deletes several should run from the
// highest index to the lowest.
BOOL CListCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, W(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEMW* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, P(pItem))); }
BOOL CListCtrl::SetItem(const LVITEMW* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, P(pItem))); }

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The control copies at most the buffer's size and answers the length it copied, so a text
  // that filled the buffer may be longer: try again with twice the room.
  CString text;
  // For a text of 300 units, the first pass gets 255 of them, which is not below 255, so the
  // second pass with 512 reads all 300. A text of exactly 255 units also takes a second pass,
  // since it cannot be told from a cut one. A failed read copies nothing, so it gives an empty
  // string.
  for (int size = 256;; size *= 2) {
    LVITEMW item = {};
    item.iSubItem = nSubItem;
    item.cchTextMax = size;
    item.pszText = text.GetBuffer(size);
    int n = static_cast<int>(SendMessage(LVM_GETITEMTEXTW, W(nItem), P(&item)));
    text.ReleaseBuffer(n);
    if (n < size - 1) return text;
  }
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText) {
  LVITEMW item = {};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPWSTR>(lpszText);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, W(nItem), P(&item)));
}
// Returns 0 when the item cannot be read, which looks the same as a stored 0. The control only
// keeps the value: whatever it points to must be freed by the caller.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEMW item = {};
  // iSubItem stays 0 from the zeroed structure, as it must, because the value belongs to the whole
  // item and not to a column.
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, W(nItem), static_cast<LPARAM>(nMask)));
}
// Only the bits set in nMask change, so selecting an item can leave its focus alone. An nItem of
// -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEMW item = {};
  item.state = nState;
  item.stateMask = nMask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, W(nItem), P(&item)));
}
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, W(nItem), bPartialOK));
}
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, W(nItem), MAKELPARAM(nFlags, 0)));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int first = GetNextItem(-1, LVNI_SELECTED);
  // Adding one keeps item 0 apart from the end: index 0 becomes position 1, while the -1 for
  // "none" becomes null.
  return reinterpret_cast<POSITION>(static_cast<INT_PTR>(first + 1));
}
// With items 2 and 5 selected, pos comes in as 3: the method returns 2 and leaves pos at 6. The
// next call returns 5 and sets pos to null. Start only with a non-null pos, since null decodes to
// -1 and searches from the top again. The following index is looked up before returning, so
// inserting or deleting rows during the walk makes pos stale.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int item = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
  int next = GetNextItem(item, LVNI_SELECTED);
  pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
  return item;
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}
CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, W(nImageList))));
}
// A null pImageList detaches the current list. Unless the list view has LVS_SHAREIMAGELISTS, it
// destroys its image lists along with itself, so the handle must not have a second owner.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  HIMAGELIST h = pImageList ? pImageList->m_hImageList : nullptr;
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, W(nImageListType), P(h))));
}

// --- CTreeCtrl ---

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TREEVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
}
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCTW lpInsertStruct) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, P(lpInsertStruct)));
}
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}
// The other field-by-field overloads end here. nMask decides which fields the control reads, so
// the zeros they pass for images, state and lParam have no effect.
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCTW insert = {};
  insert.hParent = hParent;
  insert.hInsertAfter = hInsertAfter;
  insert.item.mask = nMask;
  insert.item.pszText = const_cast<LPWSTR>(lpszItem);
  insert.item.iImage = nImage;
  insert.item.iSelectedImage = nSelectedImage;
  insert.item.state = nState;
  insert.item.stateMask = nStateMask;
  insert.item.lParam = lParam;
  return InsertItem(&insert);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, P(hItem))); }
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, P(hItem)));
}
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
// Reads the item's child flag and does not look for actual children, so an item can answer TRUE
// before any child is inserted. A failed read gives FALSE.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEMW item = {};
  item.mask = TVIF_CHILDREN;
  item.hItem = hItem;
  return GetItem(&item) && item.cChildren != 0;
}

BOOL CTreeCtrl::GetItem(TVITEMW* pItem) const { return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, P(pItem))); }
BOOL CTreeCtrl::SetItem(TVITEMW* pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, P(pItem))); }

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  // As for the list view: a text that filled the buffer is read again with more room.
  CString text;
  for (int size = 256;; size *= 2) {
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.cchTextMax = size;
    item.pszText = text.GetBuffer(size);
    // GetItem answers only success or failure, not a length as the list view does. On failure the
    // buffer is released as empty, so the caller gets an empty string.
    if (!GetItem(&item)) {
      text.ReleaseBuffer(0);
      return text;
    }
    // Without an argument the length is measured up to the terminating null, and that length then
    // shows whether the buffer was filled.
    text.ReleaseBuffer();
    if (text.GetLength() < size - 1) return text;
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCWSTR lpszItem) {
  TVITEMW item = {};
  item.mask = TVIF_TEXT;
  item.hItem = hItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  return SetItem(&item);
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEMW item = {};
  item.mask = TVIF_PARAM;
  item.hItem = hItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  TVITEMW item = {};
  item.mask = TVIF_PARAM;
  item.hItem = hItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  // The item handle travels in WPARAM here, and W takes only an int, hence the direct cast.
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), static_cast<LPARAM>(nStateMask)));
}
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  TVITEMW item = {};
  item.mask = TVIF_STATE;
  item.hItem = hItem;
  item.state = nState;
  item.stateMask = nStateMask;
  return SetItem(&item);
}
// A null hItem clears the selection.
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
  return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, P(hItem)));
}
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, P(hItem))); }
// FALSE does not mean failure: the control also answers it when it had to expand parents to show
// the item.
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, P(hItem))); }
CImageList* CTreeCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, W(nImageList))));
}
// Unlike a list view, a tree view never destroys its image lists, so the owner must keep the list
// alive while it is set and free it afterwards.
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  HIMAGELIST h = pImageList ? pImageList->m_hImageList : nullptr;
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, W(nImageListType), P(h))));
}

// --- CSpinButtonCtrl ---

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(UPDOWN_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}
// The upper limit goes in the low word and the lower one in the high word: a range of -5 to 10 is
// sent as 0xFFFB000A.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, W(nLower), nUpper); }
void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), P(&nUpper));
}
// The cast to short restores the sign of a 16-bit position: a previous -5 comes back as 0xFFFB and
// is returned as -5.
int CSpinButtonCtrl::SetPos(int nPos) { return static_cast<short>(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0)))); }
// The answer is passed on whole to keep the error flag, so the caller must cut out the low word
// and cast it to short: a position of -5 without an error arrives here as 65531.
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
  return static_cast<int>(SendMessage(UDM_GETPOS32, 0, P(lpbError)));
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  HWND h = pWndBuddy ? pWndBuddy->m_hWnd : nullptr;
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(h))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
int CSpinButtonCtrl::SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, W(nBase))); }

// --- CToolTipCtrl ---

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  // dwStyle can only add styles to the two fixed ones. The default coordinates do no harm, since a
  // tooltip places and sizes itself when it shows.
  return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | dwStyle, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

// Builds the identity, window plus id, by which the control finds a tool. Adding, deleting and
// updating all go through here, so the same arguments name the same tool. It clears the whole
// structure first, so callers must set the rectangle and text after this call.
void CToolTipCtrl::FillToolInfo(TTTOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool) {
  ti = {};
  ti.cbSize = sizeof(ti);
  ti.hwnd = pWnd ? pWnd->m_hWnd : nullptr;
  ti.uId = nIDTool;
  if (nIDTool == 0 && ti.hwnd) {
    // Tool 0 is the whole window, known by its handle.
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(ti.hwnd);
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TTTOOLINFOW ti;
  // Without a rectangle, 0 replaces nIDTool: a tool added with id 7 and no rectangle is registered
  // under the window handle, so DelTool needs 0 to find it, not 7.
  FillToolInfo(ti, pWnd, lpRectTool ? nIDTool : 0);
  if (lpRectTool) ti.rect = *lpRectTool;
  ti.lpszText = const_cast<LPWSTR>(lpszText);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, P(&ti)));
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TTTOOLINFOW ti;
  FillToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOLW, 0, P(&ti));
}
// FillToolInfo never sets TTF_SUBCLASS, so the tooltip does not watch the tools' windows itself.
// Without these relayed messages no tip appears on hover.
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, P(lpMsg)); }
void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, W(bActivate)); }
void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TTTOOLINFOW ti;
  FillToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPWSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXTW, 0, P(&ti));
}
void CToolTipCtrl::SetDelayTime(UINT nDelay) { SetDelayTime(TTDT_INITIAL, static_cast<int>(nDelay)); }
// Only the low 16 bits of iTime are sent, so the delay in milliseconds must fit in them.
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, dwDuration)); }
int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
// Setting a width lets long tips wrap onto several lines, and -1 removes the limit. The result is
// the previous width.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
