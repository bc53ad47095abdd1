// A user at the keyboard and mouse for tests of modal windows: the steps run on a second thread
// (the test's thread sits in the modal loop) and reach the windows through SendInput, as real
// input does. Helpers to find the windows the steps act on.
#pragma once

#include <functional>
#include <thread>

#include "afx/afx.h"

// Runs the steps on a thread of its own; the destructor waits for them.
class UserSession {
 public:
  explicit UserSession(std::function<void()> steps);
  ~UserSession();
  UserSession(const UserSession&) = delete;
  UserSession& operator=(const UserSession&) = delete;

 private:
  std::thread m_thread;
};

// Polls until the condition holds or the time is up; whether it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);
// A visible top-level window of this process with this title (and class, when given).
HWND WaitForWindow(LPCWSTR title, LPCWSTR className = nullptr, DWORD timeoutMs = 5000);
// A visible top-level window of this process of the class that is not one of `except`.
HWND WaitForNewWindow(LPCWSTR className, HWND except, DWORD timeoutMs = 5000);
// Waits until the window is gone; false if it is still there after the time.
bool WaitForWindowGone(HWND hWnd, DWORD timeoutMs = 5000);
// Waits until the keyboard focus of the thread that owns hWndTop is in hWndFocus.
bool WaitForFocus(HWND hWndTop, HWND hWndFocus, DWORD timeoutMs = 5000);

// Real input (SendInput), with a short pause after each event for the receiver to catch up.
void PressKey(WORD vk);
void PressKeyWith(WORD modifierVk, WORD vk);
void TypeText(LPCWSTR text);
void ClickAt(POINT screenPoint);
// A click at the point with a key (VK_SHIFT, VK_CONTROL) held down.
void ClickAtWith(WORD modifierVk, POINT screenPoint);
// A click in the middle of the window.
void ClickWindow(HWND hWnd);

// The text of a window of another thread (WM_GETTEXT).
CString TextOf(HWND hWnd);
// The first child with this text (any depth); null when none.
HWND FindChildWithText(HWND hWndParent, LPCWSTR text);
