// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file read piece by piece, as many times over as its reader needs,
// refused beyond a size limit (also when it grows while read); directories,
// FIFOs and devices are refused as ReadWholeFile refuses them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/file_status.h"
#include "common/platform_file.h"

namespace common {

class FileChunks {
 public:
  FileChunks() = default;
  ~FileChunks();
  FileChunks(const FileChunks&) = delete;
  FileChunks& operator=(const FileChunks&) = delete;

  FileStatus Open(const std::string& path, std::uint64_t limit);
  std::uint64_t Size() const { return size_; }
  // Back to the first byte.
  FileStatus Rewind();
  // The next bytes, up to size; got is 0 at the end.
  FileStatus Read(char* into, std::size_t size, std::size_t& got);

 private:
  platform::NativeFile file_ = platform::kNoFile;
  std::uint64_t size_ = 0, limit_ = 0, read_ = 0;
};

}  // namespace common
