// SPDX-License-Identifier: GPL-3.0-or-later
// ReadWholeFile; see whole_file.h.
#include "common/whole_file.h"

#include "common/platform_file.h"

namespace common {

// Both readers hand the platform call the result's own byte buffer, keep the status it returns and
// empty the buffer on failure, so a caller never finds part of a file beside a failed status.
FileBytes ReadWholeFile(const std::string& path, std::uint64_t limit, Links links) {
  FileBytes result;
  result.status = platform::ReadRegularFile(path, limit, links == Links::Follow, result.bytes);
  if (!result.ok()) result.bytes.clear();
  return result;
}

FileBytes ReadWholeFileBeneath(const std::string& folder, const std::string& relative, std::uint64_t limit) {
  FileBytes result;
  result.status = platform::ReadRegularFileBeneath(folder, relative, limit, result.bytes);
  if (!result.ok()) result.bytes.clear();
  return result;
}

}  // namespace common
