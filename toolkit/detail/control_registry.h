// SPDX-License-Identifier: GPL-3.0-or-later
// Toolkit-private registry of controls: number -> widget and the settings the
// public calls read back. Widgets are owned by their parent widgets.
#pragma once
#include <cstdint>
#include <map>

#include <QRect>

#include "toolkit/types.h"

class QWidget;

namespace tk::detail {

enum class ControlKind {
  Frame, Text, String, Editor, Date, Image, ImageButton, Button, HyperLink, Progress, List, Canvas, HelpView,
};

struct ControlRecord {
  int number = 0;
  int window = -1;
  ControlKind kind = ControlKind::Text;
  QWidget* widget = nullptr;
  QRect logical;  // the place the program gave, in logical pixels
  std::map<int, Color> colors;  // slot -> colour, only slots that were set
  int image = -1;
  int cursor = 0;
  Color hover = -1;
  int flags = 0;
};

ControlRecord* FindControl(int control);
// The widget of a control of the given kind, nullptr otherwise.
QWidget* WidgetOf(int control, ControlKind kind);

// Where a new control goes: its parent widget and window number; nullptr when
// no window receives controls.
QWidget* CreationParent(int& window);
// The number a new control gets: kAny takes a fresh one; a control already
// under that number is freed. 0 for a number that cannot be used.
int ClaimNumber(int control);
// CreationParent and ClaimNumber together: sets control to the number to use
// and window to its window; returns the parent, or nullptr (control 0).
QWidget* BeginControl(int& control, int& window);
// Registers a made widget under a claimed number and places it at x, y, w, h.
void RegisterControl(int control, ControlKind kind, QWidget* widget, int window, int x, int y, int w, int h);
// A container canvas: controls made from now on go into it.
void OpenContainer(int control);
void CloseContainer();
void ResetContainers();

// Forgets the controls of a closing window; the widgets die with the window.
void ForgetControlsOfWindow(int window);

// Raises a control event of a control (kind EventControl, its window).
void RaiseControlEvent(int control, int type, std::int64_t data = 0, int x = 0, int y = 0);

}  // namespace tk::detail
