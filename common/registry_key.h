// SPDX-License-Identifier: GPL-3.0-or-later
// The key under which the self-drawn controls keep a control's record.
#pragma once
#include <cstdint>
#include <string>

namespace common {

// The decimal text of the control number: "16" for 16, "-1" for -1.
std::string RegistryKey(std::int64_t control);

}  // namespace common
