// Driving the editor's modal dialogs in tests the way a person does: the dialog runs its modal
// loop on the test's thread while a driver thread waits for windows, looks at them, saves
// screenshots and sends real input (SendInput: mouse and keyboard). Windows build, under Xvfb.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <thread>

#include "afx/afx.h"

// Runs drive on a thread of its own while modal runs on this one (a DoModal call), and gives
// modal's result. drive should end the modal run (OK, Cancel, Escape) before it returns.
INT_PTR RunModalWithDriver(const std::function<INT_PTR()>& modal, const std::function<void()>& drive);

// Polls cond every 20 ms until it holds or timeoutMs passes; whether it held.
bool WaitUntil(const std::function<bool()>& cond, DWORD timeoutMs = 5000);
// The visible top-level window of this process with this caption; null when none appears
// within the time.
HWND WaitForWindow(LPCWSTR caption, DWORD timeoutMs = 5000);
// Waits until the window is gone.
bool WaitForWindowGone(HWND hwnd, DWORD timeoutMs = 5000);

// --- real input ---
void MoveMouseTo(POINT screen);
void ClickAt(POINT screen);
void DoubleClickAt(POINT screen);
// Presses at from, moves in steps to to, releases there.
void DragMouse(POINT from, POINT to);
// The centre of a window on the screen.
POINT CentreOf(HWND hwnd);
void ClickWindow(HWND hwnd);
void PressKey(WORD vk);
// Holds modifier (VK_SHIFT, VK_MENU, ...) while pressing vk.
void PressKeyWith(WORD modifier, WORD vk);
// Types text as Unicode characters.
void TypeText(LPCWSTR text);
// Lets the target thread handle what was sent.
void Settle(DWORD ms = 150);

// --- looking at windows from the driver thread ---
CString TextOf(HWND hwnd);
RECT ScreenRectOf(HWND hwnd);
// A control's rectangle in its parent's client coordinates.
RECT ClientRectInParent(HWND control);
bool IsShown(HWND hwnd);
// The window that has the keyboard focus on the thread that owns hwnd.
HWND FocusOfThreadOf(HWND hwnd);
// Saves the window (frame included) as a screenshot of the given name.
void Shoot(HWND hwnd, LPCWSTR name);
// The tree item's label rectangle on the screen (TVM_GETITEMRECT with the text only).
RECT TreeItemScreenRect(HWND tree, HTREEITEM item);
CString TreeItemText(HWND tree, HTREEITEM item);
// The first item, in pre-order, whose text is text; null when none.
HTREEITEM FindTreeItem(HWND tree, LPCWSTR text);
