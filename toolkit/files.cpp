// Plain file helpers on the C library, with the system's own failure reasons.
#include "toolkit/files.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "toolkit/detail/common.h"

namespace tk {
namespace {

void SetReason(std::string* reason, int error) {
  if (reason != nullptr) *reason = std::strerror(error);
}

}  // namespace

std::int64_t FileSize(const std::string& path) {
  if (path.empty()) return -1;
  std::error_code error;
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
  if (std::fclose(file) != 0) {
    SetReason(reason, errno);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* reason) {
  bytes.clear();
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    SetReason(reason, EISDIR);
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    SetReason(reason, errno);
    return false;
  }
  unsigned char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  const bool failed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (failed) {
    bytes.clear();
    SetReason(reason, readError);
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes, std::string* reason) {
  // QSaveFile writes a temporary file in the same folder, syncs it to disk on
  // commit and renames it over the target.
  QSaveFile file(detail::Q(path));
  if (!file.open(QIODevice::WriteOnly)) {
    if (reason != nullptr) *reason = detail::S(file.errorString());
    return false;
  }
  const auto size = static_cast<qint64>(bytes.size());
  if (size > 0 && file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
    if (reason != nullptr) *reason = detail::S(file.errorString());
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (reason != nullptr) *reason = detail::S(file.errorString());
    return false;
  }
  return true;
}

bool RemoveFile(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  return !error;
}

std::string ExecutableDirectory() {
  if (QCoreApplication::instance() != nullptr) return detail::S(QCoreApplication::applicationDirPath());
  std::error_code error;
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
