// Top-level windows addressed by number; sizes are logical (inner) pixels.
#pragma once
#include <string>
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
// controls). Returns the number (fresh for kAny) or 0 on failure. The new
// window becomes the one that receives new controls.
int OpenWindow(int window, int x, int y, int width, int height, const std::string& title, int flags);
void CloseWindow(int window);
void CloseAllWindows();
bool IsWindow(int window);
void ShowWindow(int window);
// Shows the window (restored if minimised) above the others with the focus.
void ActivateWindow(int window);
void HideWindow(int window);
void MinimizeWindow(int window);
void RestoreWindow(int window);
bool IsMinimized(int window);
int WindowWidth(int window);   // inner width
int WindowHeight(int window);  // inner height
int WindowX(int window);
int WindowY(int window);
std::string WindowTitle(int window);
// Moves and resizes the inner area; kKeep keeps a value.
void ResizeWindow(int window, int x, int y, int width, int height);
// Minimum inner size; kKeep for "no limit" on one axis.
void SetWindowMinSize(int window, int width, int height);
void SetWindowMaxSize(int window, int width, int height);
Handle WindowHandle(int window);
int WindowFromHandle(Handle handle);  // -1 when no open window has it
// The window that new controls go into (0 when none).
int CurrentControlWindow();
void UseControlWindow(int window);
// Paints the image as the window's background, from its top-left corner.
void SetWindowBackgroundImage(int window, int image);
// Repaints the whole inner area and every control in it.
void InvalidateWindow(int window);
// Number of open windows.
int OpenWindowCount();

}  // namespace tk
