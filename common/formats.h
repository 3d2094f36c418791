// SPDX-License-Identifier: GPL-3.0-or-later
// How the program writes a moment as text: sheets store their date with
// kDateMask, the status bar and the start-up texts use both masks.
#pragma once

namespace common {

// Masks in the toolkit's date notation: %dd day, %mm month, %yyyy year,
// %hh hours, %ii minutes, %ss seconds.
inline constexpr const char* kDateMask = "%dd/%mm/%yyyy";
inline constexpr const char* kTimeMask = "%hh:%ii:%ss";

}  // namespace common
