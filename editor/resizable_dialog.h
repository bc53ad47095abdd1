// CResizableDialog: a dialog that the user can resize, with a size grip in its lower right
// corner, a smallest size (the size it was created with) and controls that follow the dialog's
// edges by anchor flags. Windows build only.
//
// A derived class returns its anchors from GetAnchorMap and calls InitResizing from its
// OnInitDialog after CDialog::OnInitDialog. Every placement is computed from the rectangles the
// controls had when InitResizing ran, never from the previous placement, so resizing back and
// forth does not drift.
#pragma once

#include "afx/collections.h"
#include "afx/windows/dialog.h"

// Anchor flags: what a control does when the dialog's client area grows by dx and dy.
const DWORD ANCHOR_RIGHT = 0x01;    // the right edge moves by dx (the control stretches)
const DWORD ANCHOR_BOTTOM = 0x02;   // the bottom edge moves by dy
const DWORD ANCHOR_MOVE_X = 0x04;   // both side edges move by dx (the control moves)
const DWORD ANCHOR_MOVE_Y = 0x08;   // top and bottom move by dy
const DWORD ANCHOR_REPAINT = 0x10;  // the control is invalidated, with erasing, each time it is placed

// One pair of an anchor map; a map ends with the pair (-1, 0).
struct AnchorMapEntry {
  UINT nID;
  DWORD dwFlags;
};

// One anchored control, as InitResizing recorded it.
struct AnchorEntry {
  UINT nID;
  DWORD dwFlags;
  RECT rcInitial;  // in the dialog's client coordinates
};

// The id of the size grip.
const UINT kSizeGripId = 59393;

class CResizableDialog : public CDialog {
 public:
  explicit CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Records the anchors of GetAnchorMap with the controls' current rectangles, creates the grip
  // (bGrip), makes the current window size the smallest one (bMinTrackSize), and adds dwStyle
  // to the dialog's style when any of its bits is missing.
  void InitResizing(BOOL bGrip, BOOL bMinTrackSize, DWORD dwStyle);
  // This class's anchor map; the base class's is empty.
  virtual const AnchorMapEntry* GetAnchorMap() const;

  CArray<AnchorEntry> m_arrAnchors;
  int m_nInitialWidth = 0;   // client size when InitResizing ran
  int m_nInitialHeight = 0;
  int m_nMinTrackWidth = -1;  // smallest window size; -1 for none
  int m_nMinTrackHeight = -1;
  BOOL m_bGrip = FALSE;
  CWnd m_wndGrip;

 protected:
  void OnSize(UINT nType, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  BOOL OnEraseBkgnd(CDC* pDC);
  // Places every anchored control for the client size cx by cy, then repaints the dialog.
  void ArrangeControls(int cx, int cy);

  DECLARE_MESSAGE_MAP()

 private:
  void CreateGrip();
  // The control's rectangle in this dialog's client coordinates.
  RECT ClientRectOf(HWND hWndControl) const;
};
