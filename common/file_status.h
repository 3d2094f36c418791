// SPDX-License-Identifier: GPL-3.0-or-later
// How a file operation of common/ ended: the step that failed, the system's
// error number and its text. One contract for reading and writing alike.
#pragma once
#include <string>

namespace common {

enum class FileStep {
  None,    // it worked
  Open,    // the file to read could not be opened
  Check,   // not a regular file (EISDIR, EINVAL) or over the limit (EFBIG)
  Read,
  Create,  // the temporary file beside the target could not be made
  Write,   // includes a short write that made no progress
  Sync,
  Close,
  Place,   // the rename over the target; EEXIST when a new-only target exists
};

struct FileStatus {
  FileStep step = FileStep::None;
  int error = 0;
  std::string reason;  // the system's text for error, empty when it worked

  bool ok() const { return step == FileStep::None; }
  static FileStatus Failed(FileStep step, int error);
};

}  // namespace common
