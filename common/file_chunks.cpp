// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file piece by piece; see file_chunks.h.
#include "common/file_chunks.h"

#include <cerrno>

namespace common {

FileChunks::~FileChunks() {
  if (file_ != platform::kNoFile) platform::CloseFile(file_);
}

FileStatus FileChunks::Open(const std::string& path, std::uint64_t limit) {
  // Reopening releases the previous descriptor first, so one object holds at most one file.
  if (file_ != platform::kNoFile) platform::CloseFile(file_);
  file_ = platform::kNoFile;
  limit_ = limit;
  read_ = 0;
  return platform::OpenRegularFile(path, limit, true, file_, size_);
}

FileStatus FileChunks::Rewind() {
  // Each pass counts afresh; otherwise two passes over 6 bytes with a limit of 10 would add up to
  // 12 and fail.
  read_ = 0;
  return platform::Rewind(file_);
}

FileStatus FileChunks::Read(char* into, std::size_t size, std::size_t& got) {
  const FileStatus status = platform::ReadSome(file_, into, size, got);
  if (!status.ok()) return status;
  read_ += got;
  // Catches growth after Open's size check: exactly limit_ bytes pass, one more fails, with got
  // already set.
  if (read_ > limit_) return FileStatus::Failed(FileStep::Check, EFBIG);
  return {};
}

}  // namespace common
