// A person's hand on the property sheet of another process (the host's `edit`), for tests and
// benchmarks that run the verbs from outside: it waits for the sheet captioned "Lumivane", works
// it by real input (clicks and keys through SendInput) and waits until the sheet has closed.
// Windows build, on the tests' display; the screenshot of the sheet before it closes goes to
// LV_UI_ARTIFACTS.
//
//   lv_sheet_hand.exe title TEXT    the Style page's title typed over with TEXT, then OK
//   lv_sheet_hand.exe ok            OK with nothing changed
//   lv_sheet_hand.exe escape        Escape, the sheet's Cancel
//   lv_sheet_hand.exe wait          nothing: only waits until the sheet is there
//
// For OK it prints "OK sent at MS" on standard output, MS being when the click was sent on the
// system clock (milliseconds since 1970), and once the sheet has closed "Sheet gone at MS", when
// it was first seen hidden or destroyed, so that a benchmark can time what the click sets off.
// Each step is written on standard error with its time since the start, and a step that fails
// saves the whole screen as sheet_hand-failure.png beside the screenshots.
//
// Every step waits for the state it needs rather than for a time: keys go to whichever window is
// active, so the sheet is made the active window first (a click on an empty spot of it, as a
// person would) whenever it is not, and keys wait until its thread has handled its pending
// events (Settled); a page, a typed text and the closing are each waited for, with time enough
// for a machine that is busy, and a step whose state was not reached is done again. An OK is
// never sent twice: under `--again` a second click could land on the sheet opened after the first.
//
// Exit code 0 when the sheet was there, was worked and closed (for wait: was there); 1 otherwise.
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "editor/tests/property_sheet_driver.h"
#include "res/resource.h"

namespace {

// Generous: a sheet opening on a loaded machine under Wine can take many seconds.
const DWORD kSheetWaitMs = 60000;
// How long one try of a step waits for its effect before it looks again and tries once more.
const DWORD kStepWaitMs = 5000;
const int kTries = 6;

const DWORD g_start = ::GetTickCount();

void Log(const char* what) {
  std::fprintf(stderr, "lv_sheet_hand: %6lu ms  %s\n", ::GetTickCount() - g_start, what);
  std::fflush(stderr);
}

// A step that did not reach its state: said, and the whole screen kept to show why.
bool Failed(const char* what) {
  Log(what);
  SaveScreenshot(CaptureScreen(), L"sheet_hand-failure");
  return false;
}

// Whether the sheet's thread has handled what is queued for it: a message sent to it comes back
// only once its loop has taken its pending events. Among them are the focus events of a window
// just shown, on which Wine takes the keyboard's state from the X server, where no key is held:
// arriving between a Ctrl's press and a Tab's, one turns Ctrl+Tab into Tab (the focus moves to
// the next control, the page stays), which is how this hand failed a third of the time.
bool Settled(HWND hSheet) {
  DWORD_PTR answer = 0;
  return ::SendMessageTimeoutW(hSheet, WM_NULL, 0, 0, SMTO_NORMAL, kStepWaitMs, &answer) != 0;
}

// The sheet as the active window, its thread settled, so that keys reach it whole. A click on
// the sheet left of its buttons, where it has no control, activates it and does nothing else.
bool MakeActive(HWND hSheet) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (WaitUntil([&] { return ::GetForegroundWindow() == hSheet; }, attempt == 0 ? 1000 : kStepWaitMs) &&
        Settled(hSheet))
      return true;
    Log("the sheet is not the active window: clicking on it");
    RECT ok = ScreenRectOf(::GetDlgItem(hSheet, IDOK));
    RECT sheet = ScreenRectOf(hSheet);
    ClickAt({sheet.left + (ok.left - sheet.left) / 4, (ok.top + ok.bottom) / 2});
  }
  return ::GetForegroundWindow() == hSheet;
}

bool OnStylePage(HWND hSheet) {
  HWND title = PageItem(hSheet, IDC_STYLE_TITLE);
  return title && ::IsWindowVisible(title);
}

// Keys, not clicks on the tabs: the tab control's item rectangles cannot be asked for from
// another process. A Ctrl+Tab that went nowhere (the sheet was not active yet) is sent again;
// one that was only slow has turned the page before the next look.
bool ShowStylePage(HWND hSheet) {
  for (int attempt = 0; attempt < kTries && !OnStylePage(hSheet); ++attempt) {
    if (!MakeActive(hSheet)) return Failed("the sheet never became the active window");
    Log("Ctrl+Tab to the Style page");
    PressKeyWith(VK_CONTROL, VK_TAB);
    WaitUntil([&] { return OnStylePage(hSheet); }, kStepWaitMs);
  }
  return OnStylePage(hSheet) || Failed("the Style page was not shown");
}

bool TypeTitle(HWND hSheet, const CString& text) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    HWND title = PageItem(hSheet, IDC_STYLE_TITLE);
    Log("typing the title");
    ReplaceText(title, text);
    if (WaitUntil([&] { return TextOf(title) == text; }, kStepWaitMs)) return true;
  }
  return Failed("the title could not be typed");
}

// When the sheet was last seen shown, on the system clock: watched from before a click until the
// sheet is gone, a few milliseconds apart, since the click's own pause after it is longer than
// the sheet takes to go.
class GoneWatch {
 public:
  explicit GoneWatch(HWND hSheet)
      : m_thread([this, hSheet] {
          while (!m_stop && ::IsWindow(hSheet) && ::IsWindowVisible(hSheet)) ::Sleep(2);
          m_goneAt = SystemClockMs();
        }) {}
  ~GoneWatch() { Stop(); }
  ULONGLONG GoneAt() {
    m_thread.join();
    return m_goneAt;
  }
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  ULONGLONG m_goneAt = 0;
  std::thread m_thread;
};

std::unique_ptr<GoneWatch> g_goneWatch;

bool ClickOk(HWND hSheet) {
  Log("clicking OK");
  g_goneWatch = std::make_unique<GoneWatch>(hSheet);
  ClickSheetButton(hSheet, IDOK);
  std::printf("OK sent at %llu\n", LastClickSentAt());
  std::fflush(stdout);
  return true;
}

bool Work(HWND hSheet, const CString& action, const CString& text) {
  if (action == L"title") {
    if (!ShowStylePage(hSheet) || !TypeTitle(hSheet, text)) return false;
    Shoot(hSheet, L"sheet_title_typed");
    return ClickOk(hSheet);
  }
  if (action == L"ok") return ClickOk(hSheet);
  if (action == L"escape") {
    if (!MakeActive(hSheet)) return Failed("the sheet never became the active window");
    Log("pressing Escape");
    PressKey(VK_ESCAPE);
    return true;
  }
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: lv_sheet_hand.exe title TEXT | ok | escape | wait\n", stderr);
    return 2;
  }
  HWND hSheet = WaitForOtherSheet(kSheetWaitMs);
  if (!hSheet) {
    Failed("no sheet captioned Lumivane appeared");
    return 1;
  }
  Log("the sheet is there");
  if (CString(argv[1]) == L"wait") return 0;
  if (!Work(hSheet, argv[1], argc > 2 ? CString(argv[2]) : CString())) {
    std::fputs("lv_sheet_hand: the sheet could not be worked as asked\n", stderr);
    return 1;
  }
  if (!WaitForWindowGone(hSheet, kSheetWaitMs)) {
    Failed("the sheet stayed open");
    return 1;
  }
  if (g_goneWatch) std::printf("Sheet gone at %llu\n", g_goneWatch->GoneAt());
  g_goneWatch.reset();
  Log("the sheet has closed");
  return 0;
}
