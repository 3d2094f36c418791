// SPDX-License-Identifier: GPL-3.0-or-later
// Where Carmelle keeps its state: one folder per user, one lock file and one
// ramp file per X display, so that filters on two displays never meet.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace carmelle {

// Looks an environment variable up; nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;

struct Places {
  std::string folder;
  std::string lock;
  std::string ramps;
};

// A file-name-safe key for a display name: ":0.1" -> "0", "host:10.0" ->
// "host_10"; anything outside [A-Za-z0-9_-] becomes '_', so the environment
// can never steer the files out of the folder.
std::string DisplayKey(const std::string& displayName);

// The folder is $XDG_RUNTIME_DIR/carmelle, or $XDG_CACHE_HOME/carmelle, or
// $HOME/.cache/carmelle (only absolute values count). Nothing is created.
std::optional<Places> PlacesFor(const EnvLookup& env, const std::string& displayName);

// Creates the folder (and a missing cache folder above it) private to the
// user; false when it cannot be made or is not a folder of this user.
bool MakeFolder(const Places& places);

}  // namespace carmelle
