// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: the user's guide, opened by "Aide" and F1.
#pragma once
#include "layout/anchor.h"
#include "toolkit/handles.h"
#include "ui/help_ids.h"

namespace ui {

constexpr const char* kHelpTitle = "Aide - Orvenne";

// Opens the guide at its first page, or brings the open window to the front
// as it is; the guide follows the window's size through anchors. Returns
// form::WindowHelp, or tk::Window{} when it cannot be opened.
tk::Window OpenHelp(layout::Anchoring& anchors);
void CloseHelp();

}  // namespace ui
