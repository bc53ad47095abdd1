// How long the tile wall's property sheet takes to open: from the call of Properties to the
// sheet on the screen with nothing left to paint and its thread waiting for input, against the
// module's two page templates in a plain property sheet (none of our code), the same with the
// Slides list filled as the object's page fills it (the rows the sheet shows, drawn by the system
// alone: the floor of what the sheet shows), and an empty two-page sheet of the same size, on the
// same Wine prefix and display. Also the parts the object's sheet does that the plain one does not:
// the font enumeration of the font list, and loading the two page templates with their list data.
// Windows build; needs a display (run it through tests/ui/with_display.sh).
//
// "Painted" is what tests/ui/paint_watch.h says: nothing pending on either side of an answer
// of the sheet's thread. Under Wine's default theme every sheet spends a few hundred milliseconds
// of that in one paint of its tab control (the themed pane, stretched over the whole page), which
// a look at the update regions alone took for done. Some openings still wait far longer than the
// rest of their kind for reasons of the display: an opening more than kStallMs above the fastest
// of its kind is classed as stalled, and the medians are of the openings without a stall, with the
// share of stalled ones beside them. The four kinds open in turn, in an order that changes from
// round to round, and each opening is split into its phases: until the sheet is visible, until its
// thread answers from its message loop, until nothing is left to paint. Prints milliseconds.
//
//   lv_property_sheet_bench.exe [ROUNDS]      (default 15)
#include <windows.h>
// The common controls' headers after the system's.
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
#include "res/resource.h"
#include "tests/ui/paint_watch.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// The times of one opening, from its start: the sheet visible, its thread back in its message
// loop (a sent message answered), nothing left to paint.
struct Opening {
  double visible = 0, answering = 0, painted = 0;
};

// Watches for a visible sheet of this caption, its first answer and the end of its painting;
// notes when each happened and closes the sheet with Cancel.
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
    for (int i = 0; i < 20000 && !(hSheet && ::IsWindowVisible(hSheet)); ++i) {
      ::Sleep(1);  // no spinning: the sheet's thread needs the processor
      hSheet = ::FindWindowW(L"#32770", m_caption);
    }
    m_times.visible = NowMs() - m_start;
    WindowPaintProbe probe;
    probe.WaitForAnswer(hSheet);
    m_times.answering = NowMs() - m_start;
    WaitUntilPainted(probe, hSheet, 20000);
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

// The slides of the object the benchmark opens, one entry's three fields each.
const int kSlides = 12;
const WCHAR kSlideImage[] = L"Z:\\pictures\\tile.png";
const WCHAR kSlideLink[] = L"http://example.com/";
const WCHAR kSlideTarget[] = L"_blank";

// The Slides page's list filled with the same rows as the object's page fills it (its columns,
// full-row selection, the rows put in with the list's redraw off), by the system's calls alone.
INT_PTR CALLBACK RowsPageProc(HWND hPage, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  HWND hList = ::GetDlgItem(hPage, IDC_SLIDES_LIST);
  RECT client;
  ::GetClientRect(hList, &client);
  const LPCWSTR headings[3] = {L"Filename", L"URL", L"Target"};
  for (int c = 0; c < 3; ++c) {
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.pszText = const_cast<LPWSTR>(headings[c]);
    column.cx = c == 0 ? client.right - client.left - 4 * ::GetSystemMetrics(SM_CXBORDER) : 0;
    ::SendMessageW(hList, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  const DWORD extended = static_cast<DWORD>(::SendMessageW(hList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  ::SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extended | LVS_EX_FULLROWSELECT);
  ::SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(hList, LVM_SETITEMCOUNT, kSlides, 0);
  for (int i = 0; i < kSlides; ++i) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(kSlideImage);
    const int row = static_cast<int>(::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int sub : {1, 2}) {
      LVITEMW text = {};
      text.iSubItem = sub;
      text.pszText = const_cast<LPWSTR>(sub == 1 ? kSlideLink : kSlideTarget);
      ::SendMessageW(hList, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&text));
    }
  }
  ::SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
  return TRUE;
}

// What the plain sheet's pages are: blank ones of the object's size, the module's two page
// templates with their controls but none of the pages' own code, or those with the Slides list
// filled as the object's page fills it.
enum class PlainPages { blank, templates, templatesWithRows };

Opening OpenPlainSheet(PlainPages kind, HMODULE hModule) {
  std::vector<WORD> slides = BlankPageTemplate(L"Slides"), style = BlankPageTemplate(L"Style");
  PROPSHEETPAGEW pages[2] = {};
  std::vector<WORD>* templates[2] = {&slides, &style};
  const WORD ids[2] = {IDD_SLIDES_PAGE, IDD_STYLE_PAGE};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof pages[i];
    pages[i].dwFlags = (kind == PlainPages::blank ? PSP_DLGINDIRECT : 0) | PSP_HASHELP;
    if (kind == PlainPages::blank) {
      pages[i].pResource = reinterpret_cast<LPCDLGTEMPLATEW>(templates[i]->data());
    } else {
      pages[i].hInstance = hModule;
      pages[i].pszTemplate = MAKEINTRESOURCEW(ids[i]);
    }
    pages[i].pfnDlgProc = (kind == PlainPages::templatesWithRows && i == 0) ? &RowsPageProc : &BlankPageProc;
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
  for (WORD id : {IDD_STYLE_PAGE, IDD_SLIDES_PAGE}) {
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
  for (int i = 0; i < kSlides; ++i)
    object->m_arrSlides.Add(CString(kSlideImage) + L"|" + kSlideLink + L"|" + kSlideTarget);

  Kind kinds[] = {
      {"empty two-page sheet", [&] { return OpenPlainSheet(PlainPages::blank, hModule); }, {}},
      {"its page templates, no code", [&] { return OpenPlainSheet(PlainPages::templates, hModule); }, {}},
      {"the same rows, no code", [&] { return OpenPlainSheet(PlainPages::templatesWithRows, hModule); }, {}},
      {"the object's sheet", [&] { return OpenObjectSheet(*object); }, {}}};
  const int kKinds = static_cast<int>(sizeof kinds / sizeof kinds[0]);
  // One of each first: the first sheet of a process also loads the common controls' classes.
  for (Kind& k : kinds) k.open();
  std::vector<double> fonts, templates;
  int families = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < kKinds; ++i) {
      Kind& k = kinds[(round + i) % kKinds];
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
  // The object's sheet against a plain one, phase by phase: the templates alone (the goal's
  // figure) and the same rows (what the sheet shows, drawn by the system alone).
  const Kind& sheet = kinds[3];
  const auto compare = [&](const char* what, const Kind& plain, const char* goal) {
    const auto ratio = [&](double Opening::*phase) {
      const double p = plain.Median(phase);
      return p > 0 ? sheet.Median(phase) / p : 0;
    };
    std::printf("the object's sheet against %s: painted %.2f%s, answers %.2f, visible %.2f\n", what,
                ratio(&Opening::painted), goal, ratio(&Opening::answering), ratio(&Opening::visible));
  };
  compare("its templates in a plain sheet", kinds[1], " (goal: at most 1.2)");
  compare("the same rows in a plain sheet", kinds[2], "");
  std::printf("  font enumeration            %8.2f ms (%d faces)\n", Median(fonts), families);
  std::printf("  page templates and list data%8.2f ms\n", Median(templates));
  return 0;
}
