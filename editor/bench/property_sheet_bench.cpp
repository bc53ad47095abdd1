// How long the tile wall's property sheet takes to open: from the call of Properties to the
// sheet on the screen with nothing left to paint and its thread waiting for input, against the
// module's two page templates in a plain property sheet (none of our code) and an empty two-page
// sheet of the same size, on the same Wine prefix and display. Also the parts the object's sheet
// does that the plain one does not: the font enumeration of the font list, and loading the two
// page templates with their list data. Windows build; needs a display (run it through
// tests/ui/with_display.sh).
//
// Under Wine some openings of any sheet, a blank one too, wait a quarter of a second for the X
// server's events of the virtual desktop. Such an opening says nothing of the sheet: each opening
// is classed as stalled when it took more than kStallMs above the fastest of its kind, and the
// medians are of the openings without a stall, with the share of stalled ones beside them. The
// three kinds open in turn, in an order that changes from round to round, and each opening is
// split into its phases: until the sheet is visible, until its thread answers from its message
// loop, until nothing is left to paint. Prints milliseconds.
//
//   lv_property_sheet_bench.exe [ROUNDS]      (default 15)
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
#include "afx/windows/wnd.h"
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

// The times of one opening, from its start: the sheet visible, its thread back in its message
// loop (a sent message answered), nothing left to paint.
struct Opening {
  double visible = 0, answering = 0, painted = 0;
};

// Watches for a visible sheet of this caption that answers a sent message and has nothing left
// to paint; notes when each happened and closes the sheet with Cancel.
class SheetWatch {
 public:
  SheetWatch(LPCWSTR caption, double start) : m_caption(caption), m_start(start), m_thread([this] { Watch(); }) {}
  ~SheetWatch() { Join(); }
  // Valid once the watch is over (after its destructor has joined, or after the sheet closed).
  const Opening& Times() const { return m_times; }
  void Join() { if (m_thread.joinable()) m_thread.join(); }

 private:
  void Watch() {
    HWND hSheet = nullptr;
    for (int i = 0; i < 20000; ++i) {
      hSheet = ::FindWindowW(L"#32770", m_caption);
      if (hSheet && ::IsWindowVisible(hSheet)) {
        if (!m_times.visible) m_times.visible = NowMs() - m_start;
        DWORD_PTR r = 0;
        // Answered only when the sheet's thread is back in its message loop.
        ::SendMessageTimeoutW(hSheet, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r);
        if (!m_times.answering) m_times.answering = NowMs() - m_start;
        bool pending = ::GetUpdateRect(hSheet, nullptr, FALSE) != FALSE;
        ::EnumChildWindows(hSheet, &HasUpdate, reinterpret_cast<LPARAM>(&pending));
        if (!pending) break;
      }
      ::Sleep(1);  // no spinning: the sheet's thread needs the processor
    }
    m_times.painted = NowMs() - m_start;
    ::PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  }

  LPCWSTR m_caption;
  double m_start;
  Opening m_times;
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
Opening OpenEmptySheet(HMODULE hModule = nullptr) {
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
  SheetWatch watch(L"Empty", NowMs());
  ::PropertySheetW(&header);
  watch.Join();
  return watch.Times();
}

Opening OpenObjectSheet(CZentaraExtension& object) {
  SheetWatch watch(L"Lumivane", NowMs());
  object.Properties(nullptr);
  watch.Join();
  return watch.Times();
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

// An opening that took this much longer than the fastest of its kind waited for the display.
const double kStallMs = 150;

// The openings of one kind of sheet, and what they come to.
struct Kind {
  const char* name;
  std::function<Opening()> open;
  std::vector<Opening> openings;

  double Fastest() const {
    double least = 1e300;
    for (const Opening& o : openings) least = std::min(least, o.painted);
    return least;
  }
  std::vector<Opening> StallFree() const {
    std::vector<Opening> kept;
    for (const Opening& o : openings)
      if (o.painted <= Fastest() + kStallMs) kept.push_back(o);
    return kept;
  }
  double Median(double Opening::*field) const {
    std::vector<double> v;
    for (const Opening& o : StallFree()) v.push_back(o.*field);
    return ::Median(v);
  }
  // The spread of the stall-free openings: the lowest and highest.
  std::pair<double, double> Range() const {
    std::vector<double> v;
    for (const Opening& o : StallFree()) v.push_back(o.painted);
    return v.empty() ? std::make_pair(0.0, 0.0) : std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
  }
  double StallRate() const {
    return openings.empty() ? 0 : 1.0 - static_cast<double>(StallFree().size()) / static_cast<double>(openings.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 15;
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

  Kind kinds[] = {{"empty two-page sheet", [] { return OpenEmptySheet(); }, {}},
                  {"its page templates, no code", [&] { return OpenEmptySheet(hModule); }, {}},
                  {"the object's sheet", [&] { return OpenObjectSheet(*object); }, {}}};
  // One of each first: the first sheet of a process also loads the common controls' classes.
  for (Kind& k : kinds) k.open();
  std::vector<double> fonts, templates;
  int families = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < 3; ++i) {
      Kind& k = kinds[(round + i) % 3];
      k.openings.push_back(k.open());
    }
    fonts.push_back(EnumerateFonts(&families));
    templates.push_back(LoadTemplates(hModule));
    AfxDeleteTempMaps();
  }
  destroy(object);

  std::printf("rounds %d; stall-free medians in ms (an opening is stalled %.0f ms above the fastest of its kind)\n",
              rounds, kStallMs);
  std::printf("%-30s %9s %9s %9s %9s %15s %8s\n", "", "visible", "answers", "painted", "fastest", "stall-free range",
              "stalled");
  for (const Kind& k : kinds) {
    auto range = k.Range();
    std::printf("%-30s %9.2f %9.2f %9.2f %9.2f %7.1f-%7.1f %7.0f%%\n", k.name, k.Median(&Opening::visible),
                k.Median(&Opening::answering), k.Median(&Opening::painted), k.Fastest(), range.first, range.second,
                100.0 * k.StallRate());
  }
  const double plain = kinds[1].Median(&Opening::painted), full = kinds[2].Median(&Opening::painted);
  std::printf("the object's sheet against its templates in a plain sheet: %.2f (goal: at most 1.2)\n",
              plain > 0 ? full / plain : 0);
  std::printf("  font enumeration            %8.2f ms (%d faces)\n", Median(fonts), families);
  std::printf("  page templates and list data%8.2f ms\n", Median(templates));
  return 0;
}
