// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the coordinates and sheet times people type: any text
// is read as a latitude, a longitude and a time of day. Nothing may throw;
// what is read lies in its range and reads back the same once written out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "astro/coordinates.h"
#include "common/time_text.h"

namespace {

void CheckCoordinate(std::string_view text, sky::Axis axis, double limit) {
  const std::optional<double> read = sky::ReadCoordinate(text, axis);
  if (!read) return;
  if (!std::isfinite(*read) || *read > limit || *read < -limit) std::abort();
  char decimal[64];
  std::snprintf(decimal, sizeof decimal, "%.9f", *read);
  const std::optional<double> again = sky::ReadCoordinate(decimal, axis);
  if (!again || std::fabs(*again - *read) > 1e-9) std::abort();
}

void CheckTime(std::string_view text) {
  const std::optional<common::ClockTime> read = common::ReadClockTime(text);
  if (!read) return;
  if (read->hour < 0 || read->hour > 23 || read->minute < 0 || read->minute > 59 || read->second < 0 ||
      read->second > 59)
    std::abort();
  char written[32];
  std::snprintf(written, sizeof written, "%02d:%02d:%02d", read->hour, read->minute, read->second);
  if (common::ReadClockTime(written) != read) std::abort();
  std::snprintf(written, sizeof written, "%dh%02dm%02ds", read->hour, read->minute, read->second);
  if (common::ReadClockTime(written) != read) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckCoordinate(text, sky::Axis::Latitude, 90);
  CheckCoordinate(text, sky::Axis::Longitude, 180);
  CheckTime(text);
  return 0;
}
