// SPDX-License-Identifier: GPL-3.0-or-later
// Top-level windows addressed by number; sizes are logical (inner) pixels.
#pragma once
#include <string>
#include <optional>

#include "toolkit/handles.h"
#include "toolkit/types.h"

namespace tk {

enum WindowFlags : int {
  WindowCentered = 0x1,
  WindowSystemMenu = 0x2,   // a close box
  WindowMinimizeBox = 0x4,
  WindowMaximizeBox = 0x8,
  WindowSizable = 0x10,
  WindowBorderless = 0x20,  // no frame and no title bar
  WindowInvisible = 0x40,   // opened hidden; ShowWindow shows it
  WindowTitleBar = 0x80,    // a title bar without a system menu
};

// Opens a window; an open window of the same number is closed first (with its
// controls). Returns the window (a fresh number for kFresh) or Window{} on
// failure. The new window becomes the one that receives new controls.
Window OpenWindow(std::optional<Window> window, int x, int y, int width, int height, const std::string& title, int flags);
void CloseWindow(Window window);
void CloseAllWindows();
bool IsWindow(Window window);
void ShowWindow(Window window);
// Shows the window (restored if minimised) above the others with the focus.
void ActivateWindow(Window window);
void HideWindow(Window window);
void MinimizeWindow(Window window);
void RestoreWindow(Window window);
bool IsMinimized(Window window);
int WindowWidth(Window window);   // inner width
int WindowHeight(Window window);  // inner height
int WindowX(Window window);
int WindowY(Window window);
std::string WindowTitle(Window window);
// Moves and resizes the inner area; a value left out (std::nullopt) is kept.
void ResizeWindow(Window window, std::optional<int> x, std::optional<int> y, std::optional<int> width,
                  std::optional<int> height);
// Minimum inner size; std::nullopt for "no limit" on one axis.
void SetWindowMinSize(Window window, std::optional<int> width, std::optional<int> height);
void SetWindowMaxSize(Window window, std::optional<int> width, std::optional<int> height);
Handle WindowHandle(Window window);
Window WindowFromHandle(Handle handle);  // kNoWindow when no open window has it
// The window that new controls go into (Window{} when none).
Window CurrentControlWindow();
void UseControlWindow(Window window);
// Paints the image as the window's background, from its top-left corner.
void SetWindowBackgroundImage(Window window, Image image);
// Repaints the whole inner area and every control in it.
void InvalidateWindow(Window window);
// Number of open windows.
int OpenWindowCount();

}  // namespace tk
