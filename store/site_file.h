// SPDX-License-Identifier: GPL-3.0-or-later
// The observing sites of a sheet file, for a program that only looks at it
// while the notebook may have it open: never created, changed or locked for long.
#pragma once
#include <string>
#include <vector>

#include "store/sheet_store.h"
#include "store/sites.h"

namespace store {

// Through a read-only connection that makes no table; a missing file, a file
// without the sites' table or one locked past a short wait is a failure.
StoreResult<std::vector<Site>> ReadSitesOfFile(const std::string& path);

}  // namespace store
