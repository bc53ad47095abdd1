// CResizableDialog: size grip, smallest size and anchored controls.
#include "editor/resizable_dialog.h"

namespace {
// SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN | SBS_SIZEGRIP with WS_CHILD, WS_VISIBLE and
// WS_CLIPSIBLINGS: a size box that places itself in the lower right corner of its rectangle.
const DWORD kGripStyle = 0x5400001C;
const DWORD kAnyAnchor = ANCHOR_RIGHT | ANCHOR_BOTTOM | ANCHOR_MOVE_X | ANCHOR_MOVE_Y | ANCHOR_REPAINT;
// Holds nothing but the closing pair, so a class without a map of its own has only the grip to
// anchor.
const AnchorMapEntry kNoAnchors[] = {{static_cast<UINT>(-1), 0}};
}  // namespace

BEGIN_MESSAGE_MAP(CResizableDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CResizableDialog::CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

const AnchorMapEntry* CResizableDialog::GetAnchorMap() const { return kNoAnchors; }

RECT CResizableDialog::ClientRectOf(HWND hWndControl) const {
  RECT rc = {};
  ::GetWindowRect(hWndControl, &rc);
  // GetWindowRect answers in screen coordinates, while SetWindowPos places a child in its parent's
  // client coordinates.
  ScreenToClient(&rc);
  return rc;
}

void CResizableDialog::InitResizing(BOOL bGrip, BOOL bMinTrackSize, DWORD dwStyle) {
  if ((GetStyle() & dwStyle) != dwStyle) ModifyStyle(0, dwStyle);

  m_arrAnchors.RemoveAll();
  m_nMinTrackWidth = m_nMinTrackHeight = -1;
  RECT client = {};
  GetClientRect(&client);
  m_nInitialWidth = client.right - client.left;
  m_nInitialHeight = client.bottom - client.top;
  m_bGrip = FALSE;

  if (bGrip && !::GetDlgItem(m_hWnd, kSizeGripId)) CreateGrip();

  // The whole window is measured here, frame included, because ptMinTrackSize limits the window
  // and not its client area.
  if (bMinTrackSize) {
    RECT window = {};
    GetWindowRect(&window);
    m_nMinTrackWidth = window.right - window.left;
    m_nMinTrackHeight = window.bottom - window.top;
  }

  // The map ends only where both values match: a pair with id -1 and some flag set does not stop
  // the loop. Ids without a control in the dialog are skipped.
  for (const AnchorMapEntry* pair = GetAnchorMap(); pair && !(pair->nID == static_cast<UINT>(-1) && pair->dwFlags == 0);
       ++pair) {
    HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(pair->nID));
    if (!control) continue;
    m_arrAnchors.Add(AnchorEntry{pair->nID, pair->dwFlags, ClientRectOf(control)});
  }
}

void CResizableDialog::CreateGrip() {
  RECT client = {};
  GetClientRect(&client);
  m_wndGrip.Create(L"SCROLLBAR", L"", kGripStyle, client, this, kSizeGripId);
  // Without a grip the dialog still resizes; m_bGrip stays FALSE, so OnSize leaves the missing
  // window alone.
  if (!::IsWindow(m_wndGrip.GetSafeHwnd())) return;
  m_bGrip = TRUE;
  m_arrAnchors.Add(AnchorEntry{kSizeGripId, ANCHOR_MOVE_X | ANCHOR_MOVE_Y | ANCHOR_REPAINT, ClientRectOf(m_wndGrip)});
}

void CResizableDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (m_bGrip) {
    if (nType == SIZE_MAXIMIZED) m_wndGrip.ShowWindow(SW_HIDE);
    else if (nType == SIZE_RESTORED) m_wndGrip.ShowWindow(SW_SHOW);
  }
  // A minimized dialog reports no useful client size, and placing by it would push the controls to
  // negative positions.
  if (nType == SIZE_MINIMIZED) return;
  ArrangeControls(cx, cy);
}

// The distances count from the initial size, not the last one. With an initial width of 300 and cx
// 340, dx is 40: a control first at 200 to 280 goes to 240 to 320 under ANCHOR_MOVE_X, and to 200
// to 320 under ANCHOR_RIGHT.
void CResizableDialog::ArrangeControls(int cx, int cy) {
  const int dx = cx - m_nInitialWidth;
  const int dy = cy - m_nInitialHeight;
  for (int i = 0; i < m_arrAnchors.GetSize(); ++i) {
    const AnchorEntry& anchor = m_arrAnchors[i];
    HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(anchor.nID));
    if (!control) continue;
    // Edges that no flag names keep their current place; the others are overwritten below from
    // rcInitial.
    RECT rc = ClientRectOf(control);
    if (anchor.dwFlags & (ANCHOR_RIGHT | ANCHOR_MOVE_X)) {
      rc.right = anchor.rcInitial.right + dx;
      if (anchor.dwFlags & ANCHOR_MOVE_X) rc.left = anchor.rcInitial.left + dx;
    }
    if (anchor.dwFlags & (ANCHOR_BOTTOM | ANCHOR_MOVE_Y)) {
      rc.bottom = anchor.rcInitial.bottom + dy;
      if (anchor.dwFlags & ANCHOR_MOVE_Y) rc.top = anchor.rcInitial.top + dy;
    }
    if (anchor.dwFlags & ANCHOR_REPAINT) ::InvalidateRect(control, nullptr, TRUE);
    if (anchor.dwFlags & kAnyAnchor)
      ::SetWindowPos(control, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CResizableDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  // Both stay -1 until InitResizing has run with bMinTrackSize, and the system's own minimum then
  // applies.
  if (m_nMinTrackWidth != -1 && m_nMinTrackHeight != -1) {
    lpMMI->ptMinTrackSize.x = m_nMinTrackWidth;
    lpMMI->ptMinTrackSize.y = m_nMinTrackHeight;
  }
  CDialog::OnGetMinMaxInfo(lpMMI);
}

BOOL CResizableDialog::OnEraseBkgnd(CDC* pDC) { return CDialog::OnEraseBkgnd(pDC); }
