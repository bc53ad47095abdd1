// The gallery, a program of its own beside the host (`./lumivane gallery`): the module's controls
// in one window, for a person to try them: the Style page's three colour pickers (background with
// the default entry "transparent", border, text), its font list and the slide editor's address
// history. --shot saves the window (or, with --popup, the first picker's palette) as PNG and ends.
// It links the controls and reaches the module only through its exports, for a new wall's colours.
#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"
#include "host/frame/host_program.h"
#include "host/frame/module_loader.h"
#include "host/frame/working_folder.h"

#ifdef _WIN32
#include "afx/windows/controls.h"
#include "afx/windows/message_loop.h"
#include "controls/color_picker.h"
#include "controls/font_combo.h"
#include "controls/history_combo.h"
#include "host/frame/dib_canvas.h"
#include "host/pictures/png_writer.h"
#endif

namespace {

const char kUsage[] = "lumivane gallery [--shot OUT.png] [--popup] [--color 0xBBGGRR] [--no-default]";

#ifdef _WIN32

// Control ids, those of the Style page and the slide editor where they have one.
enum : UINT {
  kBackgroundId = 155,
  kBorderId = 157,
  kTextId = 151,
  kFontId = 5043,
  kUrlId = 149,
  kRememberId = 300,
};

struct GalleryOptions {
  CString shot;           // empty: stay open
  bool popup = false;     // open the first picker's palette
  bool hasColor = false;  // the first picker's colour
  COLORREF color = 0;
  bool defaultText = true;  // "transparent" on the first picker
};

// "0xBBGGRR" (or "0xFF000000", no colour) as a COLORREF.
COLORREF ParseColorRef(const CString& text) {
  bool ok = text.GetLength() > 2 && text.GetLength() <= 10 && text[0] == '0' && (text[1] | 0x20) == 'x';
  unsigned long long v = 0;
  for (int i = 2; ok && i < text.GetLength(); ++i) {
    WCHAR c = static_cast<WCHAR>(text[i] | 0x20);
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    ok = d >= 0;
    v = v * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
  }
  if (!ok || v > 0xFFFFFFFFull) Fail("--color: expected a COLORREF as 0xBBGGRR, not " + U8(text));
  return static_cast<COLORREF>(v);
}

// The window of the gallery: labels and controls in rows, in the dialog font.
class CGalleryWindow : public CWnd {
 public:
  ~CGalleryWindow() override {
    if (m_hWnd) DestroyWindow();
  }
  // The window and its controls; the pickers show the object's colours (with the options' first).
  BOOL CreateGallery(const GalleryOptions& options, const COLORREF (&colors)[3]);
  // The first picker's palette, as a click on it opens it; its window, or null.
  HWND OpenFirstPalette();

  CColorPicker m_pickers[3];
  CFontCombo m_fontCombo;
  CHistoryCombo m_urlCombo;

 protected:
  void OnRemember();
  DECLARE_MESSAGE_MAP()

 private:
  HWND AddChild(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height, UINT id);
  CFont m_font;
};

BEGIN_MESSAGE_MAP(CGalleryWindow, CWnd)
  ON_BN_CLICKED(kRememberId, &CGalleryWindow::OnRemember)
END_MESSAGE_MAP()

const int kClientWidth = 372;
const int kClientHeight = 184;
const int kLabelX = 12, kFieldX = 100, kRowHeight = 32;

BOOL CGalleryWindow::CreateGallery(const GalleryOptions& options, const COLORREF (&colors)[3]) {
  m_font.CreatePointFont(80, L"MS Shell Dlg");
  RECT r = {0, 0, kClientWidth, kClientHeight};
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  ::AdjustWindowRectEx(&r, style, FALSE, 0);
  LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
  if (!CreateEx(0, cls, L"Lumivane controls", style, 40, 40, r.right - r.left, r.bottom - r.top, nullptr, nullptr))
    return FALSE;

  static const struct {
    LPCWSTR label;
    LPCWSTR text;
    UINT id;
  } kPickers[] = {{L"Background:", L"Background", kBackgroundId}, {L"Border color:", L"Border", kBorderId},
                  {L"Text color:", L"Text", kTextId}};
  for (int i = 0; i < 3; ++i) {
    int y = 12 + i * kRowHeight;
    AddChild(L"STATIC", kPickers[i].label, SS_LEFT, kLabelX, y + 4, 84, 16, 0xFFFF);
    HWND button = AddChild(L"BUTTON", kPickers[i].text, BS_PUSHBUTTON | WS_TABSTOP, kFieldX, y, 128, 22, kPickers[i].id);
    m_pickers[i].SubclassWindow(button);
    m_pickers[i].SetColor(colors[i]);
  }
  // As the Style page sets them up: only the background has a default entry.
  if (options.defaultText) m_pickers[0].SetDefaultText(L"transparent");
  if (options.hasColor) m_pickers[0].SetColor(options.color);

  int y = 12 + 3 * kRowHeight + 4;
  AddChild(L"STATIC", L"Font family:", SS_LEFT, kLabelX, y + 4, 84, 16, 0xFFFF);
  HWND font = AddChild(L"COMBOBOX", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, kFieldX, y, 180, 240, kFontId);
  m_fontCombo.SubclassWindow(font);
  // What the Style page shows for a family that is not installed.
  m_fontCombo.SelectString(-1, L"Arial");

  y += kRowHeight;
  AddChild(L"STATIC", L"URL:", SS_LEFT, kLabelX, y + 4, 84, 16, 0xFFFF);
  HWND url = AddChild(L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, kFieldX, y, 180, 160, kUrlId);
  m_urlCombo.SubclassWindow(url);
  m_urlCombo.LoadHistory(L"URL_History");
  m_urlCombo.SetWindowText(L"http://");
  AddChild(L"BUTTON", L"Remember", BS_PUSHBUTTON | WS_TABSTOP, kFieldX + 188, y, 72, 24, kRememberId);
  return TRUE;
}

HWND CGalleryWindow::AddChild(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height, UINT id) {
  HWND h = ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  if (h) ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
  return h;
}

// The visible top-level windows of this thread other than the gallery: the palette once open.
struct PaletteSearch {
  HWND gallery;
  HWND found;
};

BOOL CALLBACK FindPalette(HWND hwnd, LPARAM lParam) {
  PaletteSearch* search = reinterpret_cast<PaletteSearch*>(lParam);
  if (hwnd != search->gallery && ::IsWindowVisible(hwnd)) search->found = hwnd;
  return search->found == nullptr;
}

HWND CGalleryWindow::OpenFirstPalette() {
  m_pickers[0].SendMessage(BM_CLICK);
  PaletteSearch search = {m_hWnd, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindPalette, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CGalleryWindow::OnRemember() { m_urlCombo.AddToHistory(); }

// Dispatches this thread's messages for about the given time, before a picture is taken, freeing
// the temporary wrappers when the queue is empty.
void PumpFor(DWORD milliseconds) {
  DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < milliseconds) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    AfxDeleteTempMaps();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// The pixels of a window's part of the screen (its client area, or the whole window), as PNG.
std::vector<BYTE> ShotOf(HWND hwnd, bool clientOnly) {
  RECT r;
  if (clientOnly) {
    ::GetClientRect(hwnd, &r);
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else {
    ::GetWindowRect(hwnd, &r);
  }
  int width = r.right - r.left, height = r.bottom - r.top;
  void* bits = nullptr;
  CBitmap bitmap;
  CDC memory;
  CClientDC screen(nullptr);
  if (!CreateTopDownDib(bitmap, width, height, bits) || !memory.CreateCompatibleDC(&screen))
    Fail("gallery: the window could not be copied");
  CBitmap* old = memory.SelectObject(&bitmap);
  memory.BitBlt(0, 0, width, height, &screen, r.left, r.top, SRCCOPY);
  ::GdiFlush();
  std::vector<BYTE> png = EncodePng(width, height, static_cast<const DWORD*>(bits));
  memory.SelectObject(old);
  return png;
}

GalleryOptions TakeOptions(HostArgs& args) {
  GalleryOptions options;
  CString color;
  args.TakePathOption("--shot", options.shot);
  options.popup = args.TakeFlag("--popup");
  options.hasColor = args.TakeOption("--color", color);
  if (options.hasColor) options.color = ParseColorRef(color);
  options.defaultText = !args.TakeFlag("--no-default");
  args.Positional(0, 0);
  return options;
}

#endif

}  // namespace

// The gallery's work within the host's program frame.
int RunGallery(const std::vector<CString>& commandLine, HostArgs& rArgs) {
  rArgs = HostArgs(commandLine, kUsage);
  if (rArgs.TakeFlag("--help")) {
    WriteOut(std::string("the colour pickers, the font list and the address history in a window, to try\nusage: ") +
             kUsage + "\n");
    return 0;
  }
#ifndef _WIN32
  (void)commandLine;
  (void)rArgs;
  Fail("gallery: the native build has no windows to show; use the Windows build: ./lumivane gallery ...");
#else
  GalleryOptions options = TakeOptions(rArgs);
  RefuseOtherWorkingFolder();
  // The colours a new tile wall starts with.
  LoadedModule module(DefaultModulePath());
  LoadedModule::Object object = module.Create();
  const COLORREF colors[3] = {object->m_crBackground, object->m_crBorder, object->m_crText};
  CGalleryWindow gallery;
  if (!gallery.CreateGallery(options, colors)) Fail("gallery: the window could not be created");
  gallery.ShowWindow(SW_SHOW);
  gallery.UpdateWindow();
  PumpFor(200);
  HWND shown = gallery.m_hWnd;
  if (options.popup) {
    shown = gallery.OpenFirstPalette();
    if (!shown) Fail("gallery: the palette did not open");
    PumpFor(200);
  }
  if (options.shot.IsEmpty()) {
    // The host's own loop, which frees the temporary wrappers whenever it is idle.
    AfxRunMessageLoop(gallery.m_hWnd);
    return 0;
  }
  std::vector<BYTE> png = ShotOf(shown, shown == gallery.m_hWnd);
  if (png.empty()) Fail("gallery: the picture could not be encoded");
  WriteWholeFile(HostFile::Named(options.shot), png);
  return 0;
#endif
}

int main(int argc, char** argv) { return RunHostProgram(argc, argv, RunGallery); }
