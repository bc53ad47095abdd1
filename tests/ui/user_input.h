// A person at the keyboard and mouse, for the tests of real windows: real input (SendInput) from
// a thread of its own while the windows' thread runs its loop, and the waiting and looking that
// go with it. Windows build, under Wine and Xvfb.
//
// What the input takes care of, so that no test has to:
//   - a click goes down only once the pointer has stayed where it was sent: under Xvfb, Wine
//     can move the pointer late, or a late repeat of an earlier move can put it back;
//   - the button events carry the position too, so they happen there whatever came between;
//   - a click that would pair with the one before it (the same spot, within the double-click
//     time) waits that time out, so it stays a click; DoubleClickAt is the one double click;
//   - a key held with a click goes down after the pointer has moved (a move sent while the key
//     is down would drop it) and comes up only after the click's handler could read it;
//   - every event is followed by a short pause, and every action by a longer one, for the
//     receiving thread to handle it.
#pragma once

#include <functional>
#include <thread>

#include "afx/afx.h"

// --- who pumps while the user acts ---

// Runs the steps on a thread of its own; the destructor waits for them. For windows whose modal
// loop runs on the test's thread meanwhile (a DoModal, a property sheet).
class UserSession {
 public:
  explicit UserSession(std::function<void()> steps);
  ~UserSession();
  UserSession(const UserSession&) = delete;
  UserSession& operator=(const UserSession&) = delete;

 private:
  std::thread m_thread;
};

// Runs drive on a thread of its own while modal runs on this one, and gives modal's result.
// drive should end the modal run (OK, Cancel, Escape) before it returns.
INT_PTR RunModalWithDriver(const std::function<INT_PTR()>& modal, const std::function<void()>& drive);

// Runs script on a thread of its own while this thread pumps its messages as a dialog's loop
// does (each offered to PreTranslateMessage first), for windows without a loop of their own;
// then pumps a little longer, so that what the last input caused is handled, and frees the
// temporary wrappers as the loop does when idle.
void RunScript(const std::function<void()>& script);

// --- waiting for windows ---

// Polls until the condition holds or the time is up; whether it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);
// A visible top-level window of this process with this title (and class, when given), once it
// is painted (WaitForPainted); null when none appears within the time.
HWND WaitForWindow(LPCWSTR title, LPCWSTR className = nullptr, DWORD timeoutMs = 5000);
// A visible top-level window of this process of the class that is not `except`, once painted.
HWND WaitForNewWindow(LPCWSTR className, HWND except, DWORD timeoutMs = 5000);
// Waits until the window and every window inside it have nothing left to paint (no update
// region) and the thread that owns it is back in its message loop, so done with the painting it
// began (the paint watch, tests/ui/paint_watch.h); false if something is still to paint when the
// time is up. Any thread or process.
bool WaitForPainted(HWND hWnd, DWORD timeoutMs = 5000);
// Waits until the window is no longer shown (hidden, or destroyed); false if it still is.
bool WaitForWindowGone(HWND hWnd, DWORD timeoutMs = 5000);
// Waits until the keyboard focus of the thread that owns hWndTop is in hWndFocus.
bool WaitForFocus(HWND hWndTop, HWND hWndFocus, DWORD timeoutMs = 5000);
// Waits until a dialog just shown (of any thread or process) is ready for a user's keys: the
// foreground window, the focus of its thread inside it, and painted.
bool WaitForDialogReady(HWND hDlg, DWORD timeoutMs = 5000);
// Lets the receiving thread handle what was sent.
void Settle(DWORD ms = 150);

// --- real input ---

// Moves the pointer onto the point (screen coordinates) and waits until it stays there.
void MoveMouseTo(POINT screen);
void ClickAt(POINT screen);
void DoubleClickAt(POINT screen);
// A click at the point with a key (VK_SHIFT, VK_CONTROL) held down.
void ClickAtWith(WORD modifierVk, POINT screen);
// A click in the middle of the window.
void ClickWindow(HWND hWnd);
// The system clock in milliseconds since 1970 (as Date.now() in Node gives them), and when the
// last click was sent on it: for timing, from outside, what the click sets off in another process.
ULONGLONG SystemClockMs();
ULONGLONG LastClickSentAt();
// Acts, then waits until done holds; acts again when it does not, attempts times at most;
// whether done came to hold. For input with a key held (PressKeyWith, ClickAtWith): when an X
// event about the pointer or the focus comes between the keys, Wine takes the keys' state from
// the X server, where no key is held, and a busy machine now and then gets the key without its
// modifier however the events are sent. act must make its own start again (select what a
// first attempt may have left unselected).
bool ActUntil(const std::function<void()>& act, const std::function<bool()>& done, int attempts = 3,
              DWORD waitMs = 3000);
// Presses at from, moves in steps to to, releases there.
void DragMouse(POINT from, POINT to);
void PressKey(WORD vk);
// Holds modifierVk (VK_SHIFT, VK_CONTROL, VK_MENU) while pressing vk.
void PressKeyWith(WORD modifierVk, WORD vk);
// Types text as Unicode characters, one key press each.
void TypeText(LPCWSTR text);
// Gives a window of this thread the keyboard focus, its top-level window brought to the front.
void FocusWindow(HWND hWnd);

// --- looking at windows (of another thread or process too) ---

// The whole text of a window (WM_GETTEXT), without waiting on a window that hangs.
CString TextOf(HWND hWnd);
// The first child with this text (any depth); null when none.
HWND FindChildWithText(HWND hWndParent, LPCWSTR text);
// The first child of the window class (any depth, in the order of the window tree); null when
// none.
HWND FindChildOfClass(HWND hWndParent, LPCWSTR className);
// The edit field of the system open dialog's name box (control 0x47C, a ComboBoxEx32 holding a
// ComboBox holding an Edit); the box itself when it holds none.
HWND OpenDialogNameEdit(HWND hDialog);
RECT ScreenRectOf(HWND hWnd);
// A control's rectangle in its parent's client coordinates.
RECT ClientRectInParent(HWND hWndControl);
// The centre of a window on the screen.
POINT CentreOf(HWND hWnd);
// The centre of a rectangle of a window's client area, on the screen.
POINT ScreenCentre(HWND hWnd, const RECT& rcClient);
// Whether the whole text of an edit field (of any thread or process) is selected.
bool AllTextSelected(HWND hEdit);
// Whether the window has the WS_VISIBLE style.
bool IsShown(HWND hWnd);
// The window that has the keyboard focus on the thread that owns hWnd.
HWND FocusOfThreadOf(HWND hWnd);
