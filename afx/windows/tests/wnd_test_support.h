// What the tests of CWnd on real windows share: a log of what the windows did, the ids they use,
// a top-level parent with a handler for each kind of map entry, and the fixture that clears the
// log and lets the temporary wrappers go after each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "afx/windows/wnd.h"
#include "tests/ui/user_input.h"
#include "tests/ui/window_test.h"

// What the test windows did, in order.
extern std::vector<std::string> g_log;
void Log(const std::string& s);

const UINT kButtonId = 101;
const UINT kMenuId = 202;
const UINT kNotifyCode = static_cast<UINT>(-950);
const UINT kPrivate = WM_APP + 1;
const UINT kEnd = WM_APP + 2;

// A window class of the layer's, with the window colour for its background.
LPCWSTR OurClass();

// A top-level window whose map has an entry of each kind; it logs what reaches it.
class CTestParent : public CWnd {
 public:
  int m_nCreateResult = 0;
  BOOL CreateTop(LPCWSTR title = L"parent") {
    return CreateEx(0, OurClass(), title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 200, nullptr, nullptr);
  }

 protected:
  void PreSubclassWindow() override { Log(m_hWnd ? "parent bound" : "parent bound without handle"); }
  int OnCreate(LPCREATESTRUCTW cs) {
    Log("parent create");
    return m_nCreateResult ? m_nCreateResult : CWnd::OnCreate(cs);
  }
  void OnButton() { Log("parent clicked"); }
  void OnMenu() { Log("parent command"); }
  void OnItemNotify(NMHDR* hdr, LRESULT* result) {
    Log("parent notify " + std::to_string(hdr->idFrom));
    *result = 5;
  }
  LRESULT OnPrivate(WPARAM w, LPARAM l) {
    const MSG* current = GetCurrentMessage();
    Log(current && current->message == kPrivate ? "private seen as current" : "private not current");
    return static_cast<LRESULT>(w + l);
  }
  void OnSize(UINT type, int cx, int cy) { Log("size " + std::to_string(type) + " " + std::to_string(cx) + " " + std::to_string(cy)); }
  void OnKeyDown(UINT ch, UINT rep, UINT flags) {
    Log("keydown " + std::to_string(ch) + " " + std::to_string(rep) + " " + std::to_string(flags));
  }
  void OnMouseMove(UINT flags, CPoint pt) { Log("mousemove " + std::to_string(flags) + " " + std::to_string(pt.x) + " " + std::to_string(pt.y)); }
  void OnLButtonUp(UINT flags, CPoint pt) { Log("lbuttonup " + std::to_string(flags) + " " + std::to_string(pt.x) + " " + std::to_string(pt.y)); }
  DECLARE_MESSAGE_MAP()
};

class WndTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  void TearDown() override {
    PumpPending();
    AfxDeleteTempMaps();
  }
  static std::vector<std::string> Log() { return g_log; }
};

// A push button (or another button style) with the id kButtonId.
HWND CreateButton(HWND parent, DWORD style = BS_PUSHBUTTON);
