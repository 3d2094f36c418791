// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/registry_key.h"

namespace common {

std::string RegistryKey(std::int64_t control) { return std::to_string(control); }

}  // namespace common
