// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard shortcuts of a window, reported as menu events like toolbar clicks.
#pragma once
#include <string>
#include <vector>

#include "toolkit/handles.h"

namespace tk {

// keys in Qt's portable form: "Ctrl+P", "F1". The shortcut works while the
// window is the active one (never under a modal dialog) and posts a menu
// event of that window with the item number. False for unknown windows or
// keys that cannot be read. Adding the same keys again replaces the item.
bool AddKeyboardShortcut(Window window, const std::string& keys, MenuItem item);
void RemoveKeyboardShortcut(Window window, const std::string& keys);
// The same for keys that count only while the control has the keyboard focus
// ("Delete" in a list must not reach it from a text field). False for unknown
// controls or keys.
bool AddControlShortcut(Control control, const std::string& keys, MenuItem item);

// Every key combination that works in the window, in Qt's portable form
// ("Ctrl+F", "Del"), each once and sorted: its shortcuts, its controls', the
// toolkit's own (a search field's Ctrl+F, Alt+F4) and its menus' shortcuts.
// Empty for an unknown window.
std::vector<std::string> WindowShortcutKeys(Window window);

}  // namespace tk
