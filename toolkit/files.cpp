// SPDX-License-Identifier: GPL-3.0-or-later
// Plain file helpers on the C library, with the system's own failure reasons.
#include "toolkit/files.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

#include "common/atomic_file.h"
#include "common/whole_file.h"

#include "toolkit/detail/common.h"

namespace tk {
namespace {

// Helpers that share no state and report failure through their result: a negative size, false or
// an empty string. Where the caller passes a reason, the system's text is copied into it, and
// success leaves it untouched. Whole-file reading and replacing are handed to the common library,
// and the filesystem calls take an error code so that a failed lookup does not throw.
void SetReason(std::string* reason, int error) {
  if (reason != nullptr) *reason = std::strerror(error);
}

}  // namespace

std::int64_t FileSize(const std::string& path) {
  if (path.empty()) return -1;
  std::error_code error;
  // Follows symbolic links, so a dangling link counts as missing and a link to a directory gives
  // -2.
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return -1;
  if (std::filesystem::is_directory(status)) return -2;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

bool CreateEmptyFile(const std::string& path, std::string* reason) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    SetReason(reason, errno);
    return false;
  }
  // Closing can fail too, so success is reported only after it.
  if (std::fclose(file) != 0) {
    SetReason(reason, errno);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* reason) {
  // Cleared first, so a failed read leaves the caller with no stale bytes.
  bytes.clear();
  // No limit of its own: the callers that need one measure the file first.
  common::FileBytes read = common::ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  if (!read.ok()) {
    SetReason(reason, read.status.error);
    return false;
  }
  bytes.assign(read.bytes.begin(), read.bytes.end());
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes, std::string* reason) {
  const common::FileStatus written = common::ReplaceFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written.ok() && reason != nullptr) *reason = written.reason;
  return written.ok();
}

bool RemoveFile(const std::string& path) {
  std::error_code error;
  // remove() itself returns false for a missing file, so the answer comes from the error code.
  std::filesystem::remove(path, error);
  return !error;
}

std::string ExecutableDirectory() {
  if (QCoreApplication::instance() != nullptr) return detail::S(QCoreApplication::applicationDirPath());
  std::error_code error;
  // Without an application object Qt cannot give the path, so the link Linux keeps to the running
  // program is read; where it cannot be read the result is empty.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path().string();
}

std::string CurrentDirectory() {
  std::error_code error;
  const auto dir = std::filesystem::current_path(error);
  return error ? std::string() : dir.string();
}

}  // namespace tk
