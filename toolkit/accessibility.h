// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (a screen reader) reads of a control: a name for
// any control, and for a self-drawn canvas its own role and state and the parts
// it draws, each with a name, a description, a role, a state and an action.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/handles.h"

namespace tk {

enum class AccessibleRole { Client, ToolBar, PushButton, CheckBox };

struct AccessiblePart {
  // Empty for the canvas itself: the name given with SetAccessibleName is read.
  std::string name;
  std::string description;
  AccessibleRole role = AccessibleRole::Client;
  bool checked = false;  // read for CheckBox only
  bool disabled = false;
  // The part's place on its canvas, in the canvas's pixels; an empty size
  // stands for the whole canvas.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // What a click on the part does, run by the tool's action (« Appuyer » for
  // a button, « Basculer » for a check box); none: the part offers no action.
  std::function<void()> press;
};

// Asked afresh every time a tool looks, so that what is read is what is drawn.
struct AccessibleView {
  std::function<AccessiblePart()> self;
  std::function<std::vector<AccessiblePart>()> parts;  // none: no parts
};

// Replaces what a canvas tells of itself. False when the control is no canvas.
bool SetAccessibleView(Control canvas, AccessibleView view);
// Tells listening tools that a state changed: of the part at that index among
// the view's parts, or of the canvas itself for -1.
void AccessibleStateChanged(Control canvas, int part = -1);

// The name a screen reader says for the control (a field: its label's text).
void SetAccessibleName(Control control, const std::string& name);
std::string AccessibleName(Control control);  // "" for none or no control

// The names of the two actions, as tools read and ask for them (Qt's own
// « Press » and « Toggle » are taken as well).
inline constexpr const char* kPressActionName = "Appuyer";
inline constexpr const char* kToggleActionName = "Basculer";

}  // namespace tk
