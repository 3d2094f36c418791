// SPDX-License-Identifier: GPL-3.0-or-later
// A system error as the user reads it: in French, the system's own words
// after it in parentheses, e.g. "le disque est plein (No space left on device)".
#pragma once
#include <string>

namespace common {

std::string FrenchReason(int error);

}  // namespace common
