// Which button ended a property sheet the host shows (Windows build). The object's Properties
// answers nothing, so the host watches, on its own thread, the commands its sheet receives
// while it is open: the last OK or Cancel the sheet was sent is the user's choice.
#pragma once

#include <windows.h>

class CSheetChoiceWatch {
 public:
  // Watches the top-level windows owned by hOwner (the sheet) from now until destroyed.
  explicit CSheetChoiceWatch(HWND hOwner);
  ~CSheetChoiceWatch();
  CSheetChoiceWatch(const CSheetChoiceWatch&) = delete;
  CSheetChoiceWatch& operator=(const CSheetChoiceWatch&) = delete;

  // Whether OK was the last of OK, Cancel and closing the window that the sheet received
  // (an OK a page refused, then Cancel, is Cancel).
  bool ChoseOk() const { return m_lastChoice == IDOK; }

 private:
  static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam);
  void Note(const CWPSTRUCT& message);

  HWND m_hOwner;
  HHOOK m_hHook;
  int m_lastChoice = IDCANCEL;
};
