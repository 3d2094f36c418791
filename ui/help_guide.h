// SPDX-License-Identifier: GPL-3.0-or-later
// The user's guide shown by "Aide": a few linked pages in French, part of the
// program itself (nothing is read from disk).
#pragma once
#include <vector>

#include "toolkit/help_view.h"

namespace ui {

constexpr const char* kGuideFirstPage = "index.html";

const std::vector<tk::HelpPage>& GuidePages();

}  // namespace ui
