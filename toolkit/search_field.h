// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line field for searching: grey placeholder text while empty, the
// window's Find key (Ctrl+F) puts the focus in it with its text selected,
// Escape empties it. Every change by the user, Escape included, is a
// TypeChange event; it reads and writes like a StringControl.
#pragma once
#include <optional>
#include <string>

#include "toolkit/handles.h"

namespace tk {

Control SearchControl(std::optional<Control> control, int x, int y, int w, int h, const std::string& placeholder);
std::string ControlPlaceholder(Control control);
void SetControlPlaceholder(Control control, const std::string& placeholder);

}  // namespace tk
