// CPagePickerDialog: the tree of the project's folders and pages.
#include "editor/page_picker.h"

#include "afx/module.h"
#include "afx/windows/data_exchange.h"
#include "res/resource.h"
#include "sitetree/page_tree_walk.h"

// Doubles as a marker for no choice: when m_strSelected equals this text, Preselect goes on to the
// remembered branch instead of looking for a page of that name.
const wchar_t kChoosePagePrompt[] = L"Click 'Select' to choose a page";

namespace {

// GetAnchorMap returns this table without a length, so the entry with id -1 marks its end and must
// stay last.
const AnchorMapEntry kPickerAnchors[] = {
    {IDC_PICKER_TREE, ANCHOR_RIGHT | ANCHOR_BOTTOM},
    {IDOK, ANCHOR_MOVE_X | ANCHOR_MOVE_Y},
    {IDCANCEL, ANCHOR_MOVE_X | ANCHOR_MOVE_Y},
    {static_cast<UINT>(-1), 0},
};

// Images of the tree, by their place in the image list.
const int kImageSite = 0;
// The numbers follow the order in which LoadImages adds the icons (house, page, folder), so change
// both together.
const int kImagePage = 1;
const int kImageFolder = 2;

const wchar_t kProfileSection[] = L"Settings";
const wchar_t kProfileLastExpanded[] = L"LastExpanded";

}  // namespace

BEGIN_MESSAGE_MAP(CPagePickerDialog, CResizableDialog)
  ON_NOTIFY(NM_DBLCLK, IDC_PICKER_TREE, &CPagePickerDialog::OnDblClkTree)
  ON_NOTIFY(TVN_SELCHANGED, IDC_PICKER_TREE, &CPagePickerDialog::OnSelChangedTree)
  ON_NOTIFY(TVN_ITEMEXPANDED, IDC_PICKER_TREE, &CPagePickerDialog::OnItemExpandedTree)
END_MESSAGE_MAP()

CPagePickerDialog::CPagePickerDialog(CWnd* pParent) : CResizableDialog(IDD_PAGE_PICKER, pParent) {}

const AnchorMapEntry* CPagePickerDialog::GetAnchorMap() const { return kPickerAnchors; }

// Picks one of three icon sizes: 96 dpi gives 16, 120 or 144 gives 24, and 192 or more gives 32.
int CPagePickerDialog::IconSizeForDpi(int nDpi) {
  if (nDpi == 96) return 16;
  return nDpi >= 192 ? 32 : 24;
}

void CPagePickerDialog::DoDataExchange(CDataExchange* pDX) {
  CResizableDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PICKER_TREE, m_tree);
}

BOOL CPagePickerDialog::OnInitDialog() {
  CResizableDialog::OnInitDialog();
  InitResizing(TRUE, TRUE, WS_THICKFRAME | WS_CLIPCHILDREN);
  LoadImages();
  // The top item gets no node as item data, so the handlers recognise it by m_hTop or by a null
  // lParam.
  m_hTop = m_tree.InsertItem(L"Web Site", kImageSite, kImageSite, TVI_ROOT, TVI_LAST);
  if (m_pSiteStructure) AddChildItems(&m_pSiteStructure->m_root, m_hTop);
  m_tree.Expand(m_hTop, TVE_EXPAND);
  // Comes after the tree is filled, since it finds its item by searching the item texts.
  Preselect();
  return TRUE;
}

void CPagePickerDialog::LoadImages() {
  const int size = IconSizeForDpi(CClientDC(nullptr).GetDeviceCaps(LOGPIXELSX));

  m_imageList.Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 1);
  for (int id : {IDI_SITE_HOUSE, IDI_SITE_PAGE, IDI_SITE_FOLDER}) {
    LPCWSTR name = MAKEINTRESOURCEW(id);
    HICON icon = static_cast<HICON>(
        ::LoadImageW(AfxFindResourceHandle(name, RT_GROUP_ICON), name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    m_imageList.Add(icon);
    // The image list keeps its own copy of the picture, so the loaded icon is still ours to
    // destroy.
    if (icon) ::DestroyIcon(icon);
  }
  m_tree.SetImageList(&m_imageList, TVSIL_NORMAL);
}

void CPagePickerDialog::AddChildItems(CSiteNode* node, HTREEITEM hParent) {
  // The callback returns the item it inserted, which serves as the parent for that node's own
  // children. Items hold plain CSiteNode pointers, so the nodes must outlive the tree's use of
  // them.
  ForEachFolderAndPage(*m_pSiteStructure, node, hParent, [this](CSiteNode* child, bool folder, void* parent) -> void* {
    const int image = folder ? kImageFolder : kImagePage;
    return m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, child->GetAttribute(L"name"),
                             image, image, 0, 0, reinterpret_cast<LPARAM>(child), static_cast<HTREEITEM>(parent),
                             TVI_LAST);
  });
}

// Walks depth first from the root, ignoring case. With duplicate names the uppermost item wins;
// null or empty text finds nothing.
HTREEITEM CPagePickerDialog::FindItemByText(LPCWSTR text) const {
  if (!text || !*text) return nullptr;
  HTREEITEM item = m_tree.GetRootItem();
  while (item) {
    if (m_tree.GetItemText(item).CompareNoCase(text) == 0) return item;
    HTREEITEM next = m_tree.GetChildItem(item);
    // After the last child of a branch, the next sibling of the nearest ancestor that has one.
    while (!next && item) {
      // With A (child A1) followed by B, A1 has no sibling, so the climb reaches A and continues
      // at B. Climbing past the root leaves both handles null and ends the search.
      next = m_tree.GetNextSiblingItem(item);
      if (!next) item = m_tree.GetParentItem(item);
    }
    item = next;
  }
  return nullptr;
}

void CPagePickerDialog::Preselect() {
  if (!m_strSelected.IsEmpty() && m_strSelected.Compare(kChoosePagePrompt) != 0) {
    if (HTREEITEM item = FindItemByText(m_strSelected)) m_tree.SelectItem(item);
    // A given name that isn't in the tree selects nothing; the remembered branch is not tried in
    // its place.
    return;
  }
  CWinApp* app = AfxGetApp();
  if (!app) return;
  CString last = app->GetProfileString(kProfileSection, kProfileLastExpanded, L"");
  if (last.IsEmpty()) return;
  if (HTREEITEM item = FindItemByText(last)) {
    m_tree.EnsureVisible(item);
    m_tree.Expand(item, TVE_EXPAND);
  }
}

void CPagePickerDialog::OnOK() {
  HTREEITEM item = m_tree.GetSelectedItem();
  // Returning without the base call keeps the dialog open, as happens for a folder below.
  if (!item || item == m_hTop) return;
  m_pSelectedNode = reinterpret_cast<CSiteNode*>(m_tree.GetItemData(item));
  if (m_pSelectedNode && !IsFolderNode(m_pSelectedNode)) CResizableDialog::OnOK();
}

// Calls OnOK directly, whatever the button's state, so the folder test there is what stops a
// double-clicked folder from closing the dialog.
void CPagePickerDialog::OnDblClkTree(NMHDR*, LRESULT* pResult) {
  OnOK();
  *pResult = 0;
}

void CPagePickerDialog::OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const NMTREEVIEWW* change = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
  const CSiteNode* node = reinterpret_cast<const CSiteNode*>(change->itemNew.lParam);
  if (!(change->itemNew.state & TVIS_SELECTED) || !node) return;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!IsFolderNode(node));
}

void CPagePickerDialog::OnItemExpandedTree(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const NMTREEVIEWW* change = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
  HTREEITEM item = change->itemNew.hItem;
  // Skipping the top item keeps the expansion done in OnInitDialog from replacing the remembered
  // branch before Preselect reads it.
  if (!item || change->itemNew.state != TVIS_EXPANDED || item == m_hTop) return;
  if (CWinApp* app = AfxGetApp())
    app->WriteProfileString(kProfileSection, kProfileLastExpanded, m_tree.GetItemText(item));
}
