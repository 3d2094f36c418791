// SPDX-License-Identifier: GPL-3.0-or-later
// The date of --ciel as people type it: JJ/MM/AAAA, the day and the month of
// one or two digits, the year of four; none for anything else or a day the
// calendar has not (31/02/2026).
#pragma once
#include <optional>
#include <string_view>

namespace cli {

struct ArgumentDate {
  int day = 0, month = 0, year = 0;
};

std::optional<ArgumentDate> ReadDateArgument(std::string_view text);

}  // namespace cli
