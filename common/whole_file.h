// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of a regular file read at once, refused beyond a size limit so that
// no file can exhaust memory; directories, FIFOs and devices are refused too.
#pragma once
#include <cstdint>
#include <string>

#include "common/file_status.h"

namespace common {

enum class Links {
  Follow,  // a symbolic link is read through
  Refuse,  // a symbolic link fails with ELOOP (step Open)
};

struct FileBytes {
  std::string bytes;  // empty unless status.ok()
  FileStatus status;  // Open: ENOENT for a missing file; Check: EISDIR, EINVAL
                      // (not a regular file) or EFBIG (over limit); Read
  bool ok() const { return status.ok(); }
};

FileBytes ReadWholeFile(const std::string& path, std::uint64_t limit, Links links = Links::Follow);

// A file named by relative below folder, reached without following any link
// below folder and without leaving it: Open fails with EXDEV for an absolute
// path or a ".." step, with ELOOP for a link on the way or at the end.
FileBytes ReadWholeFileBeneath(const std::string& folder, const std::string& relative, std::uint64_t limit);

}  // namespace common
