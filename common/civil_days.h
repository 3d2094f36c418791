// SPDX-License-Identifier: GPL-3.0-or-later
// Civil dates of the proleptic Gregorian calendar as whole days since
// 1970-01-01, and back: exact integer arithmetic over any year an int holds.
#pragma once
#include <cstdint>

namespace common {

struct CivilDay {
  int year = 1970;
  int month = 1;
  int day = 1;
};

std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
CivilDay CivilFromDays(std::int64_t days);

}  // namespace common
