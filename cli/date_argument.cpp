// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the date of --ciel; see date_argument.h.
#include "cli/date_argument.h"

#include "astro/calendar.h"

namespace cli {

std::optional<ArgumentDate> ReadDateArgument(std::string_view text) {
  int parts[3] = {0, 0, 0}, digits[3] = {0, 0, 0}, part = 0;
  for (const char c : text) {
    if (c == '/') {
      if (++part > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      if (++digits[part] > (part == 2 ? 4 : 2)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] != 4) return std::nullopt;
  if (!moon::IsValidDate(parts[2], parts[1], parts[0])) return std::nullopt;
  return ArgumentDate{parts[0], parts[1], parts[2]};
}

}  // namespace cli
