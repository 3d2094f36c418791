// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line text field's right-click menu: Qt's editing entries, then, after a
// separator, entries the program adds that stand for its own menu items.
#pragma once
#include <string>
#include <vector>

#include "toolkit/handles.h"

namespace tk {

// Adds an entry at the end of the field's right-click menu (entries added
// later follow it). Choosing it posts the menu event of item in the field's
// window, as the item's keyboard shortcut does. The entry goes with the
// control's widget, like the control's shortcuts. False for anything but a
// one-line text field.
bool AddFieldMenuItem(Control field, const std::string& label, MenuItem item);

namespace test {

// The field's right-click menu, built as a right click builds it but never
// shown: its entries' texts in order, "" for a separator. Empty for anything
// but a one-line text field.
std::vector<std::string> FieldMenuTexts(Control field);
// Builds that menu and triggers its entry at index as a choice would. False
// when there is no such entry or it cannot be chosen (a separator, a disabled
// entry).
bool ChooseFieldMenuEntry(Control field, int index);

}  // namespace test
}  // namespace tk
