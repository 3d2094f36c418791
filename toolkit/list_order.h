// SPDX-License-Identifier: GPL-3.0-or-later
// Lists whose rows the program filters and orders: rows shown by their data,
// the column-title clicks that ask for an order, and the arrow that tells it.
#pragma once
#include <cstdint>
#include <span>

#include "toolkit/handles.h"

namespace tk {

// ListControl flag: a click on a column title is a control event of this type
// whose data is the column. The list never reorders its rows by itself.
inline constexpr int ListSortableColumns = 0x10;
inline constexpr int TypeColumnClick = 65560;

// Shows only the rows whose data are listed, in that order; the others stay
// in the list, hidden, and every row index of the list calls then counts
// shown rows. Rows added later are shown. Clears the selection (raising no
// event); returns the number of rows shown.
int ShowListRowsByData(Control list, std::span<const std::int64_t> data);
int ListStoredRowCount(Control list);  // shown and hidden
// The arrow on a column title telling the order; column -1 takes it away.
void SetListSortMark(Control list, int column, bool descending);
int ListSortMarkColumn(Control list, bool* descending = nullptr);  // -1 for none

}  // namespace tk
