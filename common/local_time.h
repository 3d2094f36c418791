// SPDX-License-Identifier: GPL-3.0-or-later
// A local wall-clock moment as plain fields, so that Qt-free code can take a
// moment read from any clock.
#pragma once

namespace common {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

}  // namespace common
