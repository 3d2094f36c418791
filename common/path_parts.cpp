// SPDX-License-Identifier: GPL-3.0-or-later
// FolderOf and FileNameOf; see path_parts.h.
#include "common/path_parts.h"

namespace common {
namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

}  // namespace

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return ".";
  // "a//c" names a file of "a", not of "a/".
  while (slash > 0 && path.find_first_of(kSeparators, slash - 1) == slash - 1) --slash;
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace common
