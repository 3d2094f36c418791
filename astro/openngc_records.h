// SPDX-License-Identifier: GPL-3.0-or-later
// The OpenNGC objects compiled into the program, as the text lines
// tools/openngc_to_records.py writes (the columns are listed in
// astro/openngc_records.inc). Data under CC BY-SA 4.0.
#pragma once
#include <string_view>

namespace astro {

std::string_view OpenNgcRecords();

}  // namespace astro
