// SPDX-License-Identifier: GPL-3.0-or-later
// A text the program proposes in a single-line field (a guess the user may
// keep or replace): the user's next entry into the field, by a click or Tab,
// selects it whole, so that typing replaces it instead of adding to it.
#pragma once
#include <string>

#include "toolkit/handles.h"

namespace tk {

// Writes the text as SetControlText does, and marks it proposed until the
// user edits the field or the program writes another text there. False (and
// nothing written) when the control is no single-line field.
bool SetProposedText(Control field, const std::string& text);

// Whether the field still holds a text the program proposed.
bool HoldsProposedText(Control field);

}  // namespace tk
