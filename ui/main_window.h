// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: toolbar, sheet form, photo area, sheet list, status bar and
// its clock. Built once, while the splash is still up.
#pragma once
#include <string>

#include "controls/switch/switch.h"
#include "controls/toolbar/toolbar.h"
#include "layout/anchor.h"
#include "toolkit/types.h"

namespace ui {

constexpr const char* kMainTitle = "Orvenne - Version 1.0.0 (Béta 1).";
constexpr int kMainWidth = 1234;
constexpr int kMainHeight = 820;

// Opens WindowMain with every control, registers the anchors and shows it.
// The toolbar and the switch join the run's own. Returns its native handle, or
// 0 (and makes nothing) when it cannot be opened.
tk::Handle BuildMainWindow(layout::Anchoring& anchors, toolbar::Toolbars& toolbars, switchctl::Switches& switches);

// Writes the full path of the database in use into the wide status-bar field.
void ShowDatabasePath(const std::string& path);

// Status-bar clock (timer 1 of WindowMain, 200 ms): one clock reading per tick
// writes both the time (field 0) and the date (field 1), centred.
void StatusClock();

}  // namespace ui
