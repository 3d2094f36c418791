// SPDX-License-Identifier: GPL-3.0-or-later
// The plain « Information: » box with an OK button that the list's menu
// commands end with.
#pragma once
#include <string>

namespace ui {

void Tell(const std::string& text);

}  // namespace ui
