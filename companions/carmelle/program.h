// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program behind `main`: settings, display, lock, filter and the
// loop that waits for a stop signal. Returns the exit status: 0 done (also
// when another Carmelle already filters this display), 1 no RandR gamma or a
// failure (French reason on standard error), 2 bad command line.
#pragma once
#include <string>
#include <vector>

#include "companions/carmelle/places.h"

namespace carmelle {

int RunCarmelle(const std::vector<std::string>& args, const EnvLookup& env);

}  // namespace carmelle
