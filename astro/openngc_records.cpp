// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/openngc_records.h"

namespace astro {

std::string_view OpenNgcRecords() {
  // Constant data in the program image: reading it costs no start-up time.
  static constexpr char kRecords[] =
#include "astro/openngc_records.inc"
      ;
  return std::string_view(kRecords, sizeof kRecords - 1);
}

}  // namespace astro
