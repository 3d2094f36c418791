// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of a toolkit message box, set up apart from showing it so that
// tests can read them without a modal loop.
#pragma once
class QMessageBox;

namespace tk::detail {

// Gives the box its buttons for tk::MessageFlags: OK, or Yes and No with
// Escape answering No and Return pressing Yes (No with MessageDefaultNo).
void SetUpMessageButtons(QMessageBox& box, int flags);

}  // namespace tk::detail
