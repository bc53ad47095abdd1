// How long the tile wall's property sheet takes to open: from the call of Properties to the
// sheet on the screen with nothing left to paint and its thread waiting for input, against an
// empty two-page property sheet of the same size, on the same Wine prefix and display. Also the
// parts the object's sheet does that the empty one does not: the font enumeration of the font
// list, and loading the two page templates with their list data. Windows build; needs a display
// (run it through tests/ui/with_display.sh). Prints medians of the runs, in milliseconds.
//
//   lv_property_sheet_bench.exe [RUNS]      (default 15)
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "afx/afx.h"
#include "afx/module.h"
#include "afx/wnd.h"
#include "extension/extension_object.h"
#include "module/module.h"

namespace {

double NowMs() {
  LARGE_INTEGER f, t;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

BOOL CALLBACK HasUpdate(HWND hWnd, LPARAM lParam) {
  if (::IsWindowVisible(hWnd) && ::GetUpdateRect(hWnd, nullptr, FALSE)) *reinterpret_cast<bool*>(lParam) = true;
  return TRUE;
}

// Watches for a visible "Lumivane" sheet that answers a sent message and has nothing left to
// paint; then gives the time and closes the sheet with Cancel.
class SheetWatch {
 public:
  explicit SheetWatch(LPCWSTR caption) : m_caption(caption), m_thread([this] { Watch(); }) {}
  ~SheetWatch() { m_thread.join(); }
  double ReadyAt() const { return m_readyAt; }

 private:
  void Watch() {
    HWND hSheet = nullptr;
    for (int i = 0; i < 20000; ++i) {
      hSheet = ::FindWindowW(L"#32770", m_caption);
      if (hSheet && ::IsWindowVisible(hSheet)) {
        DWORD_PTR r = 0;
        // Answered only when the sheet's thread is back in its message loop.
        ::SendMessageTimeoutW(hSheet, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r);
        bool pending = ::GetUpdateRect(hSheet, nullptr, FALSE) != FALSE;
        ::EnumChildWindows(hSheet, &HasUpdate, reinterpret_cast<LPARAM>(&pending));
        if (!pending) break;
      }
      ::Sleep(1);  // no spinning: the sheet's thread needs the processor
    }
    m_readyAt = NowMs();
    ::PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  }

  LPCWSTR m_caption;
  double m_readyAt = 0;
  std::thread m_thread;
};

// A blank page template of the Style page's size and font, in memory.
std::vector<WORD> BlankPageTemplate(LPCWSTR caption) {
  std::vector<WORD> t;
  auto dword = [&](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto text = [&](LPCWSTR s) {
    for (; *s; ++s) t.push_back(*s);
    t.push_back(0);
  };
  dword(WS_CHILD | WS_CAPTION | DS_SETFONT);  // style
  dword(0);                                     // extended style
  t.push_back(0);                               // no controls
  t.push_back(0); t.push_back(0); t.push_back(380); t.push_back(340);
  t.push_back(0);  // menu
  t.push_back(0);  // class
  text(caption);
  t.push_back(8);
  text(L"MS Sans Serif");
  return t;
}

INT_PTR CALLBACK BlankPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// hModule null: blank pages of the same size; else the module's two page templates, with their
// controls but none of the pages' own code.
double OpenEmptySheet(HMODULE hModule = nullptr) {
  std::vector<WORD> slides = BlankPageTemplate(L"Slides"), style = BlankPageTemplate(L"Style");
  PROPSHEETPAGEW pages[2] = {};
  std::vector<WORD>* templates[2] = {&slides, &style};
  const WORD ids[2] = {32534, 32533};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof pages[i];
    pages[i].dwFlags = (hModule ? 0 : PSP_DLGINDIRECT) | PSP_HASHELP;
    if (hModule) {
      pages[i].hInstance = hModule;
      pages[i].pszTemplate = MAKEINTRESOURCEW(ids[i]);
    } else {
      pages[i].pResource = reinterpret_cast<LPCDLGTEMPLATEW>(templates[i]->data());
    }
    pages[i].pfnDlgProc = &BlankPageProc;
  }
  PROPSHEETHEADERW header = {};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
  header.pszCaption = L"Empty";
  header.nPages = 2;
  header.ppsp = pages;
  double start = NowMs();
  SheetWatch watch(L"Empty");
  ::PropertySheetW(&header);
  return watch.ReadyAt() - start;
}

double OpenObjectSheet(CZentaraExtension& object) {
  double start = NowMs();
  SheetWatch watch(L"Lumivane");
  object.Properties(nullptr);
  return watch.ReadyAt() - start;
}

int CALLBACK CountFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  ++*reinterpret_cast<int*>(lParam);
  return 1;
}

// What the font list does to fill itself: every family of every character set.
double EnumerateFonts(int* families) {
  HDC hdc = ::GetDC(nullptr);
  LOGFONTW lf = {};
  lf.lfCharSet = DEFAULT_CHARSET;
  *families = 0;
  double start = NowMs();
  ::EnumFontFamiliesExW(hdc, &lf, reinterpret_cast<FONTENUMPROCW>(&CountFont), reinterpret_cast<LPARAM>(families), 0);
  double ms = NowMs() - start;
  ::ReleaseDC(nullptr, hdc);
  return ms;
}

// Finding and loading the two page templates and their list data from the module.
double LoadTemplates(HMODULE hModule) {
  double start = NowMs();
  for (WORD id : {32533, 32534}) {
    for (LPCWSTR type : {RT_DIALOG, MAKEINTRESOURCEW(240)}) {
      HRSRC r = ::FindResourceW(hModule, MAKEINTRESOURCEW(id), type);
      if (r) ::LockResource(::LoadResource(hModule, r));
    }
  }
  return NowMs() - start;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(10, std::atoi(argv[1])) : 15;
  CWinApp app(L"Lumivane Sheet Benchmark");
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  HMODULE hModule = ::LoadLibraryW(L"Lumivane.uzex");
  if (!hModule) {
    std::fprintf(stderr, "Lumivane.uzex is not beside the benchmark\n");
    return 1;
  }
  auto create = reinterpret_cast<PFN_CreateExtensionObject>(::GetProcAddress(hModule, "CreateExtensionObject"));
  auto destroy = reinterpret_cast<PFN_DeleteExtensionObject>(::GetProcAddress(hModule, "DeleteExtensionObject"));
  CZentaraExtension* object = create();
  for (int i = 0; i < 12; ++i) object->m_arrSlides.Add(L"Z:\\pictures\\tile.png|http://example.com/|_blank");

  // One of each first: the first sheet of a process also loads the common controls' classes.
  OpenEmptySheet();
  OpenObjectSheet(*object);
  std::vector<double> empty, plain, full, fonts, templates;
  int families = 0;
  for (int i = 0; i < runs; ++i) {
    empty.push_back(OpenEmptySheet());
    plain.push_back(OpenEmptySheet(hModule));
    full.push_back(OpenObjectSheet(*object));
    fonts.push_back(EnumerateFonts(&families));
    templates.push_back(LoadTemplates(hModule));
    AfxDeleteTempMaps();
  }
  destroy(object);
  double e = Median(empty), f = Median(full);
  std::printf("runs                          %d\n", runs);
  std::printf("empty two-page sheet          %8.2f ms\n", e);
  std::printf("the object's sheet            %8.2f ms\n", f);
  std::printf("ratio                         %8.2f (goal: at most 1.5)\n", e > 0 ? f / e : 0);
  std::printf("  its page templates, no code %8.2f ms\n", Median(plain));
  std::printf("  font enumeration            %8.2f ms (%d faces)\n", Median(fonts), families);
  std::printf("  page templates and list data%8.2f ms\n", Median(templates));
  return 0;
}
