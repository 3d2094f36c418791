// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/information_box.h"

#include "toolkit/dialogs.h"

namespace ui {

// Puts the caller's text, unchanged, under the one title these messages share.
void Tell(const std::string& text) { tk::MessageRequester("Information:", text, tk::MessageOk); }

}  // namespace ui
