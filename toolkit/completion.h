// SPDX-License-Identifier: GPL-3.0-or-later
// Completion for a single-line field: while the user types, the program's
// provider gives up to kCompletionRows rows for the text, shown in a list over
// the window beside the field, so that it covers none of the fields under it
// (no control moves and the field keeps the typing focus). Down and Up move in
// the list, Enter or Return or a click chooses, Escape closes it; a click
// anywhere else closes it and reaches what it was aimed at. Choosing puts the
// row's value into the field and tells the program. Only the user's typing
// asks the provider, never SetControlText.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/handles.h"

namespace tk {

inline constexpr int kCompletionRows = 10;

struct CompletionRow {
  std::vector<std::string> columns;  // shown side by side, the first at the left
  std::string value;                 // what the field holds once the row is chosen
};

struct Completion {
  // Rows for the typed text (never empty); none: no list. Rows past
  // kCompletionRows are not shown.
  std::function<std::vector<CompletionRow>(const std::string& typed)> rows;
  // After the field took the chosen row's value.
  std::function<void(const CompletionRow& chosen)> chosen;
  // The keyboard focus went from the field to another control of its window
  // (not to another window, not to the list).
  std::function<void()> left;
};

// False (and nothing changes) when the control is no single-line field. A
// field's earlier completion is replaced; it goes with the field.
bool SetCompletion(Control field, Completion completion);
void RemoveCompletion(Control field);

// What the list shows now: 0 rows when it is closed.
int CompletionRowCount(Control field);
std::string CompletionCellText(Control field, int row, int column);
int CompletionSelectedRow(Control field);  // -1 for none

}  // namespace tk
