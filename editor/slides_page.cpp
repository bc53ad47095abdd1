// The Slides page: the list of slides and its buttons.
#include "editor/slides_page.h"

#include <vector>

#include "afx/windows/common_dialogs.h"
#include "afx/windows/data_exchange.h"
#include "afx/windows/message_box.h"
#include "editor/property_help.h"
#include "editor/slide_dialog.h"
#include "res/resource.h"

namespace {

// Shows the slides as rows of a list control and edits them there. OnInitDialog parses each string
// of m_arrSlides into a row, the buttons change the rows alone, and OnOK formats the rows back
// into the array, which until then stays as the caller filled it. The row order is therefore the
// slide order.
enum { kColumnImage = 0, kColumnLink = 1, kColumnTarget = 2 };

}  // namespace

IMPLEMENT_DYNCREATE(CLumivanePage1, CPropertyPage)

BEGIN_MESSAGE_MAP(CLumivanePage1, CPropertyPage)
  ON_BN_CLICKED(IDC_SLIDES_ADD, &CLumivanePage1::OnAdd)
  ON_BN_CLICKED(IDC_SLIDES_EDIT, &CLumivanePage1::OnEdit)
  ON_BN_CLICKED(IDC_SLIDES_REMOVE, &CLumivanePage1::OnRemove)
  ON_BN_CLICKED(IDC_SLIDES_REMOVE_ALL, &CLumivanePage1::OnRemoveAll)
  ON_BN_CLICKED(IDC_SLIDES_MOVE_UP, &CLumivanePage1::OnMoveUp)
  ON_BN_CLICKED(IDC_SLIDES_MOVE_DOWN, &CLumivanePage1::OnMoveDown)
  ON_NOTIFY(NM_DBLCLK, IDC_SLIDES_LIST, &CLumivanePage1::OnListDoubleClick)
END_MESSAGE_MAP()

CLumivanePage1::CLumivanePage1() : CPropertyPage(IDD_SLIDES_PAGE) {}
CLumivanePage1::~CLumivanePage1() = default;

void CLumivanePage1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SLIDES_LIST, m_listSlides);
}

BOOL CLumivanePage1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CRect client;
  m_listSlides.GetClientRect(&client);
  m_listSlides.InsertColumn(kColumnImage, L"Filename", LVCFMT_LEFT, client.Width() - 4 * ::GetSystemMetrics(SM_CXBORDER));
  // A width of 0 keeps the link and the target out of sight, but their cells hold the data that
  // RowAt reads back for editing, moving and saving.
  m_listSlides.InsertColumn(kColumnLink, L"URL", LVCFMT_LEFT, 0);
  m_listSlides.InsertColumn(kColumnTarget, L"Target", LVCFMT_LEFT, 0);
  m_listSlides.SetExtendedStyle(m_listSlides.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // The rows go in without a redraw each, into room made for all of them at once; the list is
  // drawn whole when the page shows.
  m_listSlides.SetRedraw(FALSE);
  m_listSlides.SetItemCount(m_arrSlides.GetSize());
  for (int i = 0; i < m_arrSlides.GetSize(); ++i) {
    // Fields beyond the target are not shown, and OK does not write them back.
    InsertRow(i, SlideEntry::Parse(m_arrSlides[i]));
  }
  m_listSlides.SetRedraw(TRUE);
  return TRUE;
}

void CLumivanePage1::OnOK() {
  // The rows are the current state, so the array is rebuilt from them in display order; an empty
  // list leaves it empty.
  m_arrSlides.RemoveAll();
  for (int i = 0; i < m_listSlides.GetItemCount(); ++i) {
    m_arrSlides.Add(RowAt(i).Format());
  }
  CPropertyPage::OnOK();
}

BOOL CLumivanePage1::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  OpenHelpOnSheetHelp(lParam);
  // The base class still has to see each notification, since it turns the sheet's own ones into
  // calls such as OnOK.
  return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

SlideEntry CLumivanePage1::RowAt(int nRow) const {
  return {m_listSlides.GetItemText(nRow, kColumnImage), m_listSlides.GetItemText(nRow, kColumnLink),
          m_listSlides.GetItemText(nRow, kColumnTarget)};
}

int CLumivanePage1::InsertRow(int nRow, const SlideEntry& slide) {
  int nItem = m_listSlides.InsertItem(nRow, slide.strImage);
  // On failure there is no row to fill; the negative index goes back to the caller.
  if (nItem < 0) return nItem;
  m_listSlides.SetItemText(nItem, kColumnLink, slide.strLink);
  m_listSlides.SetItemText(nItem, kColumnTarget, slide.strTarget);
  return nItem;
}

// Starting from -1 includes row 0 in the search; the result is -1 when nothing is selected.
int CLumivanePage1::FirstSelectedRow() const { return m_listSlides.GetNextItem(-1, LVNI_SELECTED); }

void CLumivanePage1::OnAdd() {
  // A negative value means that Shift was down when the click was made.
  if (::GetKeyState(VK_SHIFT) < 0)
    AddImagesFromFileDialog();
  else
    AddSlideFromEditor();
}

void CLumivanePage1::AddSlideFromEditor() {
  CSlideDialog dlg;
  dlg.m_pSiteStructure = m_pSiteStructure;
  if (dlg.DoModal() != IDOK) return;
  InsertRow(m_listSlides.GetItemCount(), {dlg.m_strImage, dlg.m_strURL, dlg.m_strTarget});
}

void CLumivanePage1::AddImagesFromFileDialog() {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOVALIDATE | OFN_ALLOWMULTISELECT,
                  CSlideDialog::kImageFilter, this);
  // Under Wine a list of several names can run past the length announced: the buffer has room
  // behind it, and the dialog refuses a list that does not end within the announced length.
  std::vector<WCHAR> names(kMultiSelectBufferLength + CFileDialog::kMultiSelectSlack, L'\0');
  // The dialog writes the names into this buffer and GetNextPathName reads them from it, so names
  // must outlive the loop below.
  dlg.m_ofn.lpstrFile = names.data();
  dlg.m_ofn.nMaxFile = kMultiSelectBufferLength;
  dlg.m_ofn.lpstrTitle = L"Select one or more images";
  if (dlg.DoModal() != IDOK) {
    // Cancel also ends up here, but with another error code, and passes without a message.
    if (dlg.GetExtendedError() == FNERR_BUFFERTOOSMALL) AfxMessageBox(L"Too many files selected!", MB_OK);
    return;
  }
  // The item count is read anew for each file, so every image lands at the end, in the order the
  // dialog lists them, with an empty link and target.
  for (POSITION pos = dlg.GetStartPosition(); pos;) InsertRow(m_listSlides.GetItemCount(), {dlg.GetNextPathName(pos), L"", L""});
}

void CLumivanePage1::OnEdit() {
  // With several rows selected, only the topmost one is edited.
  int nRow = FirstSelectedRow();
  if (nRow < 0) return;
  const SlideEntry slide = RowAt(nRow);
  CSlideDialog dlg;
  dlg.m_strImage = slide.strImage;
  dlg.m_strURL = slide.strLink;
  dlg.m_strTarget = slide.strTarget;
  dlg.m_pSiteStructure = m_pSiteStructure;
  if (dlg.DoModal() != IDOK) return;
  m_listSlides.SetItemText(nRow, kColumnImage, dlg.m_strImage);
  m_listSlides.SetItemText(nRow, kColumnLink, dlg.m_strURL);
  m_listSlides.SetItemText(nRow, kColumnTarget, dlg.m_strTarget);
}

void CLumivanePage1::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
  OnEdit();
  *pResult = 0;
}

void CLumivanePage1::OnRemove() {
  // Deleting a row moves the later ones up, so the search starts over each time. With rows 1 and 3
  // selected, row 1 goes first and the former row 3 is then found as row 2.
  for (int nRow = FirstSelectedRow(); nRow >= 0; nRow = FirstSelectedRow()) m_listSlides.DeleteItem(nRow);
}

void CLumivanePage1::OnRemoveAll() { m_listSlides.DeleteAllItems(); }

void CLumivanePage1::OnMoveUp() { MoveSelectedRow(-1); }
void CLumivanePage1::OnMoveDown() { MoveSelectedRow(1); }

void CLumivanePage1::MoveSelectedRow(int nStep) {
  int nRow = FirstSelectedRow();
  int nTarget = nRow + nStep;
  // The test of nRow is needed by itself: with no selection, a step of 1 gives target 0, which
  // would pass the other two.
  if (nRow < 0 || nTarget < 0 || nTarget >= m_listSlides.GetItemCount()) return;
  const SlideEntry slide = RowAt(nRow);
  m_listSlides.DeleteItem(nRow);
  // The target also holds after the deletion. Moving B down in A, B, C, D deletes row 1, leaving
  // A, C, D, and inserting at 2 gives A, C, B, D.
  int nItem = InsertRow(nTarget, slide);
  // The new row starts unselected; selecting it lets the next press move the same slide further.
  if (nItem >= 0) m_listSlides.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}
