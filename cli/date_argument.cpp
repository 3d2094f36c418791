// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the date of --ciel; see date_argument.h.
#include "cli/date_argument.h"

#include "astro/calendar.h"

namespace cli {

std::optional<ArgumentDate> ReadDateArgument(std::string_view text) {
  const std::optional<moon::CivilTime> date = moon::ReadDayMonthYear(text);
  if (!date) return std::nullopt;
  return ArgumentDate{date->day, date->month, date->year};
}

}  // namespace cli
