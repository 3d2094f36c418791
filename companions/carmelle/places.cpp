// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/path_parts.h"

namespace carmelle {
namespace {

// Turns the environment and a display name into file paths, then prepares the folder on disk. The
// two halves are separate: choosing the paths touches no file, and the folder must be made before
// the lock or ramp file in it can be created.
bool Absolute(const char* value) { return value != nullptr && value[0] == '/'; }

bool MakePrivateFolder(const std::string& path) {
  // An existing path is let through here, so the lstat below decides: a symbolic link fails the
  // directory test even when it points to a folder of this user.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

}  // namespace

std::string DisplayKey(const std::string& displayName) {
  std::string name = displayName;
  const auto colon = name.rfind(':');
  if (colon != std::string::npos) {
    // Searched from the last colon on, so only the screen number goes: "host.lan:10.0" becomes
    // "host.lan:10" here and "host_lan_10" after the loop.
    const auto dot = name.find('.', colon);
    if (dot != std::string::npos) name.erase(dot);
    if (colon == 0) name.erase(0, 1);
  }
  for (char& c : name) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!keep) c = '_';
  }
  return name.empty() ? "defaut" : name;
}

std::optional<Places> PlacesFor(const EnvLookup& env, const std::string& displayName) {
  std::string base;
  if (const char* runtime = env("XDG_RUNTIME_DIR"); Absolute(runtime)) {
    base = runtime;
  } else if (const char* cache = env("XDG_CACHE_HOME"); Absolute(cache)) {
    base = cache;
  } else if (const char* home = env("HOME"); Absolute(home)) {
    base = std::string(home) + "/.cache";
  } else {
    return std::nullopt;
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  Places places;
  places.folder = base + "/carmelle";
  const std::string key = DisplayKey(displayName);
  places.lock = places.folder + "/" + key + ".verrou";
  places.ramps = places.folder + "/" + key + ".rampes";
  return places;
}

bool MakeFolder(const Places& places) {
  const std::string parent = common::FolderOf(places.folder);
  struct stat info {};
  // mkdir adds a single level, so this fails when the parent's own parent is missing too.
  if (stat(parent.c_str(), &info) != 0) {
    // Only the user's cache folder may be missing; a runtime folder never is.
    if (errno != ENOENT || mkdir(parent.c_str(), 0700) != 0) return false;
  }
  return MakePrivateFolder(places.folder);
}

}  // namespace carmelle
