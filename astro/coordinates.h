// SPDX-License-Identifier: GPL-3.0-or-later
// Latitudes and longitudes as observers paste them: "43.7533", "43,7533",
// "43°45'12\" N", "43° 45′ 12″ N", "N 43 45 12", "-6.9", "6°55' O" (ouest),
// "W", "E". Degrees, minutes and seconds, the last with decimals; either a
// sign or a hemisphere letter, not both.
#pragma once
#include <optional>
#include <string_view>

namespace sky {

enum class Axis { Latitude, Longitude };

// Decimal degrees, north and east positive; none when the text is not an
// angle of that axis or lies beyond ±90° (latitude) or ±180° (longitude).
std::optional<double> ReadCoordinate(std::string_view text, Axis axis);

}  // namespace sky
