// SPDX-License-Identifier: GPL-3.0-or-later
// Leftover temporaries; see leftover_temporaries.h.
#include "common/leftover_temporaries.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "common/platform_file.h"

namespace common {
namespace {

// What SQLite may leave beside a database file it was writing.
constexpr std::string_view kJournalEndings[] = {"-journal", "-wal", "-shm"};

// The temporary a name belongs to: itself, or the file whose journal it is.
std::string_view TemporaryOf(std::string_view name) {
  for (const std::string_view ending : kJournalEndings) {
    if (name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending)
      return name.substr(0, name.size() - ending.size());
  }
  return name;
}

}  // namespace

std::vector<std::string> RemoveLeftoverTemporaries(const std::string& folder,
                                                   const std::function<bool(std::string_view target)>& ownsTarget) {
  namespace fs = std::filesystem;
  std::vector<std::string> removed;
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : fs::path(folder), error);
  if (error) return removed;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    const std::string_view temporary = TemporaryOf(name);
    if (!IsTemporaryName(temporary) || !ownsTarget(TargetOfTemporary(temporary))) continue;
    // A folder of that name is no file of ours.
    if (entry.is_directory(error) && !entry.is_symlink(error)) continue;
    // A writer still at work holds its temporary locked, and the journal
    // beside it belongs to it too; a killed one holds nothing any more.
    if (platform::HeldByRunningProgram((entry.path().parent_path() / std::string(temporary)).string())) continue;
    if (fs::remove(entry.path(), error)) removed.push_back(name);
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

}  // namespace common
