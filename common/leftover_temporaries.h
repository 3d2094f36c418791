// SPDX-License-Identifier: GPL-3.0-or-later
// Clearing up after a writer that was killed before it could remove its
// temporary file: only names of exactly the atomic writer's temporary shape
// (IsTemporaryName) made for targets the caller owns, and the SQLite journals
// beside such temporaries, are removed; any other file stays, and so does a
// temporary whose writer is still running (it holds it locked).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// ownsTarget gets the target's file name a temporary was made for. Returns the
// names removed; a folder that cannot be read removes nothing.
std::vector<std::string> RemoveLeftoverTemporaries(const std::string& folder,
                                                   const std::function<bool(std::string_view target)>& ownsTarget);

}  // namespace common
