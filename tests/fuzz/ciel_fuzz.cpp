// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the date and time arguments of --ciel: the input is
// the date, a line feed, the time. What is read is a day of the calendar and
// a time of the clock, and reads back the same once written out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "astro/calendar.h"
#include "cli/date_argument.h"
#include "common/time_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string_view dateText = input.substr(0, cut);
  const std::string_view timeText = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  if (const std::optional<cli::ArgumentDate> date = cli::ReadDateArgument(dateText)) {
    if (!moon::IsValidDate(date->year, date->month, date->day) || date->year < 0 || date->year > 9999) std::abort();
    char written[32];
    std::snprintf(written, sizeof written, "%02d/%02d/%04d", date->day, date->month, date->year);
    const std::optional<cli::ArgumentDate> again = cli::ReadDateArgument(written);
    if (!again || again->day != date->day || again->month != date->month || again->year != date->year) std::abort();
  }
  if (const std::optional<common::ClockTime> time = common::ReadClockTime(timeText)) {
    if (time->hour > 23 || time->minute > 59 || time->second > 59) std::abort();
    char written[32];
    std::snprintf(written, sizeof written, "%02d:%02d:%02d", time->hour, time->minute, time->second);
    if (common::ReadClockTime(written) != time) std::abort();
  }
  return 0;
}
