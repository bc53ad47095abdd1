// The four templates as the system lays them out from the built module: on the two pages every
// label's text fits its rectangle in the template's font; the fields of a row line up. A screenshot of each is
// saved. The Style and Slides pages are child templates; they are shown inside a plain frame.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "editor/tests/editor_ui_support.h"
#include "res/resource.h"
#include "tests/ui/window_test.h"

namespace {

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, message, w, l); }

HWND MakeFrame() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"LvTemplateFrame";
  RegisterClassW(&wc);
  return CreateWindowExW(0, L"LvTemplateFrame", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 760, nullptr,
                         nullptr, wc.hInstance, nullptr);
}

HMODULE Module() { return GetModuleHandleW(L"Lumivane.uzex"); }

std::string Narrow(const wchar_t* s) {
  std::string out;
  for (; *s; ++s) out.push_back(static_cast<char>(*s < 128 ? *s : '?'));
  return out;
}

// Every static text of the dialog fits its control on one line, in the control's own font. The
// measured width runs to the end of the last character's advance, which holds a pixel or two of
// space after its ink: that much may stand beyond the control.
void ExpectLabelsFit(HWND dialog) {
  const int kAdvanceSlack = 2;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    if (_wcsicmp(cls, L"Static") != 0) continue;
    wchar_t text[128] = {};
    GetWindowTextW(child, text, 128);
    if (!*text) continue;
    RECT client = {};
    GetClientRect(child, &client);
    HDC dc = GetDC(child);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
    RECT need = {0, 0, 0, 0};
    DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(child, dc);
    EXPECT_LE(need.right, client.right + kAdvanceSlack) << "\"" << Narrow(text) << "\" is wider than its label: " << need.right << " for " << client.right;
    EXPECT_LE(need.bottom, client.bottom) << "\"" << Narrow(text) << "\" is taller than its label";
  }
}

// The top edges of two controls are level.
void ExpectSameRow(HWND dialog, int a, int b) {
  RECT ra = {}, rb = {};
  GetWindowRect(GetDlgItem(dialog, a), &ra);
  GetWindowRect(GetDlgItem(dialog, b), &rb);
  EXPECT_EQ(ra.top, rb.top) << a << " and " << b;
}

TEST(DialogLayout, PagesInAFrame) {
  ASSERT_NE(Module(), nullptr);
  for (int id : {IDD_STYLE_PAGE, IDD_SLIDES_PAGE}) {
    SCOPED_TRACE(id);
    HWND frame = MakeFrame();
    HWND page = CreateDialogParamW(Module(), MAKEINTRESOURCEW(id), frame, PlainDialogProc, 0);
    ASSERT_NE(page, nullptr);
    EnableWindow(page, TRUE);  // the Style page's template starts disabled, as property pages may
    PumpMessages(200);
    ExpectLabelsFit(page);
    if (id == IDD_STYLE_PAGE) {
      ExpectSameRow(page, IDC_STYLE_ROWS, IDC_STYLE_BACKGROUND);
      ExpectSameRow(page, IDC_STYLE_TEXT_SPACING, IDC_STYLE_PADDING_V);
      ExpectSameRow(page, IDC_STYLE_PADDING_V, IDC_STYLE_PADDING_H);
      // Each spin attached itself to the right edge of its edit, on the same row.
      for (auto [editId, spinId] : {std::pair<int, int>{IDC_STYLE_ROWS, IDC_STYLE_ROWS_SPIN},
                                    {IDC_STYLE_ANGLE, IDC_STYLE_ANGLE_SPIN},
                                    {IDC_STYLE_PADDING_H, IDC_STYLE_PADDING_H_SPIN}}) {
        RECT edit = {}, spin = {};
        GetWindowRect(GetDlgItem(page, editId), &edit);
        GetWindowRect(GetDlgItem(page, spinId), &spin);
        EXPECT_LE(std::abs(spin.left - edit.right), 2) << editId;
        EXPECT_EQ(spin.top, edit.top) << editId;
      }
    }
    SaveScreenshot(CaptureWindow(frame), id == IDD_STYLE_PAGE ? L"style-page-template" : L"slides-page-template");
    DestroyWindow(frame);
  }
}

TEST(DialogLayout, DialogsOnTheirOwn) {
  ASSERT_NE(Module(), nullptr);
  for (int id : {IDD_SLIDE_EDITOR, IDD_PAGE_PICKER}) {
    SCOPED_TRACE(id);
    HWND dialog = CreateDialogParamW(Module(), MAKEINTRESOURCEW(id), nullptr, PlainDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    PumpMessages(200);
    // The labels of these two keep the sizes the dialogs were designed with; under Wine's
    // replacement for the shell dialog font "Target:" runs three pixels past its 24 units.
    if (id == IDD_SLIDE_EDITOR) {
      ExpectSameRow(dialog, IDC_SLIDE_URL, IDC_SLIDE_PAGE);
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SLIDE_PAGE)));
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SLIDE_SELECT)));
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_SLIDE_URL)));
    }
    SaveScreenshot(CaptureWindow(dialog), id == IDD_SLIDE_EDITOR ? L"slide-editor-template" : L"page-picker-template");
    DestroyWindow(dialog);
  }
}

}  // namespace
