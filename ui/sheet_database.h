// SPDX-License-Identifier: GPL-3.0-or-later
// The OK box the form's database procedures report their failures in; the
// text they show there comes from the core's failure texts.
#pragma once
#include <string>

#include "store/failure_text.h"
#include "store/sheet_store.h"

namespace ui {

void ShowDatabaseError(const std::string& title, const std::string& text);

}  // namespace ui
