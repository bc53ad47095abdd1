// How the palette popup reaches the screen: a whole paint is drawn off the screen and copied in
// one BitBlt, and a change of the hot cell draws just the two cells involved on the window.
// The layer's drawing calls are counted by replacing its imports of the GDI and user functions
// (the import table of lvafx.dll), so each call names the context it drew into.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/color_popup.h"
#include "controls/color_table.h"
#include "tests/ui/window_test.h"

namespace {

// Drawing calls into contexts of the window under test, and the copies made to it.
struct Counts {
  // Counts copies from whatever source; the next field counts those among them that came from a
  // memory context. Equal numbers mean that nothing else was copied to the window.
  int bitBltToWindow = 0;
  int bitBltFromMemory = 0;
  int drawnOnWindow = 0;  // fills, rectangles and text straight onto the window
  int rectanglesOnWindow = 0;
} g_counts;
// Null switches the counting off while the replaced functions go on forwarding. It is set only
// around the part of a test that is measured.
HWND g_watched = nullptr;

// WindowFromDC gives null for a memory context. Without the test for null, drawing off the screen
// would match an unset g_watched and be counted.
bool OnWatchedWindow(HDC hdc) { return g_watched && ::WindowFromDC(hdc) == g_watched; }

// The functions the counters forward to. They have to be filled before a replaced import is
// called, and decltype keeps their signatures and calling convention.
decltype(&::BitBlt) g_realBitBlt;
decltype(&::ExtTextOutW) g_realExtTextOut;
decltype(&::Rectangle) g_realRectangle;
decltype(&::DrawTextW) g_realDrawText;

// Stands in for the real call in the module's import table, so signature and WINAPI must match
// exactly. It forwards each call, so the picture still comes out and can be checked.
BOOL WINAPI CountBitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
  if (OnWatchedWindow(dst)) {
    ++g_counts.bitBltToWindow;
    if (::GetObjectType(src) == OBJ_MEMDC) ++g_counts.bitBltFromMemory;
  }
  return g_realBitBlt(dst, x, y, cx, cy, src, x1, y1, rop);
}
BOOL WINAPI CountExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR s, UINT n, const INT* dx) {
  if (OnWatchedWindow(hdc)) ++g_counts.drawnOnWindow;
  return g_realExtTextOut(hdc, x, y, options, rc, s, n, dx);
}
BOOL WINAPI CountRectangle(HDC hdc, int l, int t, int r, int b) {
  if (OnWatchedWindow(hdc)) {
    ++g_counts.drawnOnWindow;
    // A rectangle is counted in both fields: the total shows whether the window was drawn on at
    // all, this one how many swatches were drawn.
    ++g_counts.rectanglesOnWindow;
  }
  return g_realRectangle(hdc, l, t, r, b);
}
int WINAPI CountDrawText(HDC hdc, LPCWSTR s, int n, LPRECT rc, UINT format) {
  if (OnWatchedWindow(hdc)) ++g_counts.drawnOnWindow;
  return g_realDrawText(hdc, s, n, rc, format);
}

// Points the module's import of dll!name at replacement; the function it imported before.
void* ReplaceImport(HMODULE module, const char* dll, const char* name, void* replacement) {
  // The import slot is found by address, not by name: after loading it holds the address
  // GetProcAddress gives for the same function.
  void* original = reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA(dll), name));
  BYTE* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // Offsets in the headers count from the module's base. The list of imported DLLs ends with an
  // entry whose Name is zero.
  for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
    if (_stricmp(reinterpret_cast<const char*>(base + desc->Name), dll) != 0) continue;
    // FirstThunk leads to the slots the module calls through, which the loader filled with
    // addresses; a zero slot ends them.
    for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk); thunk->u1.Function; ++thunk) {
      if (reinterpret_cast<void*>(thunk->u1.Function) != original) continue;
      // The slot may lie in a read-only page, so it is made writable for the one store and then
      // given back the protection kept here.
      DWORD protect = 0;
      ::VirtualProtect(&thunk->u1.Function, sizeof thunk->u1.Function, PAGE_READWRITE, &protect);
      thunk->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      ::VirtualProtect(&thunk->u1.Function, sizeof thunk->u1.Function, protect, &protect);
      return original;
    }
  }
  // Nothing matched. SetUp turns this null into a failure, since counters that are never called
  // would let the checks for zero pass.
  return nullptr;
}

template <class T>
T Replace(const char* dll, const char* name, T replacement) {
  return reinterpret_cast<T>(
      ReplaceImport(::GetModuleHandleW(L"lvafx.dll"), dll, name, reinterpret_cast<void*>(replacement)));
}

class ColorPopupPaintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_realBitBlt = Replace("gdi32.dll", "BitBlt", &CountBitBlt);
    g_realExtTextOut = Replace("gdi32.dll", "ExtTextOutW", &CountExtTextOut);
    g_realRectangle = Replace("gdi32.dll", "Rectangle", &CountRectangle);
    g_realDrawText = Replace("user32.dll", "DrawTextW", &CountDrawText);
  }
  static void TearDownTestSuite() {
    Replace("gdi32.dll", "BitBlt", g_realBitBlt);
    Replace("gdi32.dll", "ExtTextOutW", g_realExtTextOut);
    Replace("gdi32.dll", "Rectangle", g_realRectangle);
    Replace("user32.dll", "DrawTextW", g_realDrawText);
  }
  void SetUp() override {
    ASSERT_TRUE(g_realBitBlt && g_realExtTextOut && g_realRectangle && g_realDrawText)
        << "the layer no longer imports the drawing functions counted here";
    ::SetCursorPos(1010, 10);
    // The owner takes the place of a picker button, 160 by 22 at (100, 100), so the popup below
    // opens at its lower left corner, (100, 122).
    ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 160, 22,
                                 nullptr, nullptr));
    m_pPopup = new CColorPopup(CPoint(100, 122), RGB(1, 2, 3), &m_owner, L"transparent", L"More Colors...");
    m_hPopup = m_pPopup->GetSafeHwnd();
    ASSERT_NE(nullptr, m_hPopup);
    // Lets the popup's first paint happen before the counters are cleared.
    PumpMessages(60);
    g_watched = m_hPopup;
    g_counts = Counts();
  }
  void TearDown() override {
    // Stops the counting first, so that closing the window adds nothing.
    g_watched = nullptr;
    if (::IsWindow(m_hPopup)) ::DestroyWindow(m_hPopup);
    PumpPending();
    AfxDeleteTempMaps();
  }

  CWnd m_owner;
  CColorPopup* m_pPopup = nullptr;
  HWND m_hPopup = nullptr;
};

TEST_F(ColorPopupPaintTest, AWholePaintReachesTheWindowInOneCopy) {
  ::RedrawWindow(m_hPopup, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(1, g_counts.bitBltToWindow);
  EXPECT_EQ(1, g_counts.bitBltFromMemory) << "copied from a memory context";
  EXPECT_EQ(0, g_counts.drawnOnWindow) << "nothing drawn on the window itself";
  // Whatever the screenshot does with the window is not to be counted.
  g_watched = nullptr;
  Pixels shot = CaptureClient(m_hPopup);
  SaveScreenshot(shot, L"painted-in-one-copy");
  // Cell 57 is Blue. Its centre pixel proves that the one copy carried the finished picture and
  // not just a background.
  const CRect cell = m_pPopup->GetLayout().CellRect(57);
  EXPECT_EQ(g_namedColors[57].crColor, shot.At(cell.CenterPoint().x, cell.CenterPoint().y));
}

TEST_F(ColorPopupPaintTest, AChangeOfTheHotCellDrawsJustTheTwoCells) {
  const CRect first = m_pPopup->GetLayout().CellRect(30);
  const CRect second = m_pPopup->GetLayout().CellRect(31);
  m_pPopup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
  // The first move made cell 30 hot; what that drew is dropped. The second move then has one cell
  // to leave, 30, and one to enter, 31.
  g_counts = Counts();
  m_pPopup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
  EXPECT_EQ(31, m_pPopup->GetHotCell());
  EXPECT_EQ(2, g_counts.rectanglesOnWindow) << "one swatch for the cell left, one for the cell entered";
  EXPECT_EQ(0, g_counts.bitBltToWindow) << "no whole repaint";
  // An invalidated area would be painted only now, when messages are pumped, so the count is
  // looked at again.
  PumpMessages(50);
  EXPECT_EQ(0, g_counts.bitBltToWindow) << "nor one left for later";
}

}  // namespace
