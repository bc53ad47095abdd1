// The owner of a modal run (a dialog, a property sheet, a common dialog): found once for the
// window the run is opened for, disabled while the run lasts when it was enabled, and given back
// before the modal window goes, so that the system activates the owner rather than another window.
#pragma once

#include "afx/windows/wnd.h"

// The owner of a modal window opened for pParent: pParent's top-level window, or the active
// window when there is no parent.
LVAFX_API HWND AfxGetModalOwner(CWnd* pParent);

// Keyboard and mouse messages, the ones a modal window's dialog manager is offered first.
LVAFX_API bool AfxIsInputMessage(UINT message);

class LVAFX_API CModalOwner {
 public:
  explicit CModalOwner(CWnd* pParent) : m_hWnd(AfxGetModalOwner(pParent)) {}
  ~CModalOwner() { Release(nullptr); }
  CModalOwner(const CModalOwner&) = delete;
  CModalOwner& operator=(const CModalOwner&) = delete;

  // Disables the owner for the run, unless it is disabled already (another run's, left so).
  void Disable();
  // Enables the owner again, once, and activates it when hWndModal is the active window.
  void Release(HWND hWndModal);

  HWND m_hWnd;  // null when there is no owner

 private:
  bool m_bReenable = false;
};
