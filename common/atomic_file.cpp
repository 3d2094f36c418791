// SPDX-License-Identifier: GPL-3.0-or-later
// The atomic writer; see atomic_file.h.
#include "common/atomic_file.h"

#include <cerrno>
#include <utility>

#include "common/path_parts.h"

namespace common {
namespace {

// Writes a file so that its target changes only once the new content is complete. The constructor
// opens a stream in place or creates a locked temporary beside the target, Write gathers bytes in
// a buffer, and Commit flushes, syncs and renames. Any failure goes through Fail, which keeps the
// first error and discards the temporary. The destructor discards too, so a writer that is never
// committed leaves no temporary behind when it is destroyed.
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kUniqueLength = 6;
// Used both to draw names and to recognise them: a character removed here would make older
// leftovers unrecognisable.
constexpr std::string_view kUniqueAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kCreateAttempts = 100;
// Small writes gather here before they cost a system call.
constexpr std::size_t kBufferSize = 65536;

// The folder must not be empty, since its last character is read.
std::string JoinName(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool UniqueChar(char c) { return kUniqueAlphabet.find(c) != std::string_view::npos; }

}  // namespace

bool IsTemporaryName(std::string_view fileName, std::string_view targetName) {
  // Two dots, six characters and ".tmp" make 12, so a temporary name has at least 13 bytes, one of
  // them from the target's name.
  const std::size_t fixed = 1 + 1 + kUniqueLength + kTempSuffix.size();
  if (fileName.size() <= fixed || fileName.front() != '.') return false;
  if (fileName.substr(fileName.size() - kTempSuffix.size()) != kTempSuffix) return false;
  // For ".journal.xml.a8Zq0K.tmp", 23 bytes long, this is 23 - 4 - 6 = 13; the dot before it is at
  // 12, and the target's name is the 11 bytes from 1.
  const std::size_t uniqueAt = fileName.size() - kTempSuffix.size() - kUniqueLength;
  if (fileName[uniqueAt - 1] != '.') return false;
  for (std::size_t i = uniqueAt; i < uniqueAt + kUniqueLength; ++i)
    if (!UniqueChar(fileName[i])) return false;
  if (targetName.empty()) return true;
  // The target's name is cut as the constructor cuts it, so targets sharing their first
  // kMaxNameKept bytes cannot be told apart.
  return fileName.substr(1, uniqueAt - 2) == targetName.substr(0, kMaxNameKept);
}

std::string_view TargetOfTemporary(std::string_view fileName) {
  if (!IsTemporaryName(fileName)) return {};
  // The result is a view into fileName and must not outlive its characters.
  return fileName.substr(1, fileName.size() - kTempSuffix.size() - kUniqueLength - 2);
}

AtomicFile::AtomicFile(std::string target, Placement placement, unsigned mode)
    : target_(std::move(target)), placement_(placement) {
  const std::string folder = FolderOf(target_);
  const std::string name = FileNameOf(target_).substr(0, kMaxNameKept);
  if (name.empty()) {
    status_ = FileStatus::Failed(FileStep::Create, EISDIR);
    return;
  }
  int refusal = 0;
  switch (platform::KindOfTarget(target_, refusal)) {
    case platform::TargetKind::Refused:
      status_ = FileStatus::Failed(FileStep::Check, refusal);
      return;
    case platform::TargetKind::Stream:
      // A stream target exists already, so new-only placement fails at once; for an ordinary file
      // that is found out in Commit.
      if (placement_ == Placement::NewOnly) {
        status_ = FileStatus::Failed(FileStep::Place, EEXIST);
        return;
      }
      status_ = platform::OpenStream(target_, file_);
      stream_ = status_.ok();
      if (stream_) buffer_.reserve(kBufferSize);
      return;
    case platform::TargetKind::Missing:
    case platform::TargetKind::File:
      break;
  }
  std::random_device seed;
  std::mt19937 draw(seed());
  std::uniform_int_distribution<std::size_t> pick(0, kUniqueAlphabet.size() - 1);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    std::string unique;
    for (std::size_t i = 0; i < kUniqueLength; ++i) unique += kUniqueAlphabet[pick(draw)];
    const std::string candidate = JoinName(folder, "." + name + "." + unique + std::string(kTempSuffix));
    status_ = platform::CreateExclusive(candidate, mode, file_);
    if (status_.ok()) {
      // Set only after the exclusive creation succeeded, so Discard can never remove a file that
      // belongs to another writer.
      temp_ = candidate;
      platform::LockWhileOpen(file_);
      buffer_.reserve(kBufferSize);
      return;
    }
    // Only a name already taken is worth another draw. If all the attempts collide, status_ keeps
    // the last EEXIST.
    if (status_.error != EEXIST) return;
  }
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

bool AtomicFile::Write(const void* data, std::size_t size) {
  if (!status_.ok() || done_) return false;
  const char* at = static_cast<const char*>(data);
  if (buffer_.size() + size <= kBufferSize) {
    buffer_.append(at, size);
    return true;
  }
  // The buffer goes out first to keep the bytes in order. With 60000 bytes waiting, 10000 more
  // exceed 65536: the 60000 are written and the 10000 start a new buffer. Pieces of 65536 or more
  // skip the buffer.
  if (!Flush()) return false;
  if (size < kBufferSize) {
    buffer_.append(at, size);
    return true;
  }
  FileStatus written = platform::WriteAll(file_, at, size);
  if (!written.ok()) Fail(std::move(written));
  return status_.ok();
}

bool AtomicFile::Flush() {
  FileStatus written = platform::WriteAll(file_, buffer_.data(), buffer_.size());
  buffer_.clear();
  if (!written.ok()) Fail(std::move(written));
  return status_.ok();
}

FileStatus AtomicFile::Commit() {
  if (done_ || !status_.ok()) return status_;
  // Set before the flush, so that a later Write is refused and a second Commit just returns the
  // stored status, whatever happens below.
  done_ = true;
  if (!Flush()) return status_;
  if (stream_) {
    // Nothing to sync or rename: a pipe or a device has no file on disk.
    FileStatus closed = platform::CloseFile(file_);
    file_ = platform::kNoFile;
    if (!closed.ok()) Fail(std::move(closed));
    return status_;
  }
  // Synced before the rename: otherwise a crash could leave the target's name on content that
  // never reached the disk.
  if (FileStatus synced = platform::SyncFile(file_); !synced.ok()) {
    Fail(std::move(synced));
    return status_;
  }
  // Where the system allows it, the temporary is named while still open, so
  // its lock keeps it from a leftover clearer up to the last moment.
  if (!platform::kRenameWhileOpen) {
    FileStatus closed = platform::CloseFile(file_);
    // Forgotten even when closing failed, so that Discard does not close the same handle twice.
    file_ = platform::kNoFile;
    if (!closed.ok()) {
      Fail(std::move(closed));
      return status_;
    }
  }
  FileStatus placed = placement_ == Placement::Replace ? platform::Replace(temp_, target_)
                                                       : platform::PlaceNew(temp_, target_);
  if (!placed.ok()) {
    Fail(std::move(placed));
    return status_;
  }
  // The temporary name no longer exists; clearing it keeps the destructor from trying to remove
  // it.
  temp_.clear();
  if (file_ != platform::kNoFile) {
    // Synced already: what a close could still report changes nothing.
    platform::CloseFile(file_);
    file_ = platform::kNoFile;
  }
  // The content is in place by now; this only makes the new name survive a crash.
  platform::SyncFolder(FolderOf(target_));
  return status_;
}

void AtomicFile::Fail(FileStatus status) {
  // Later errors are often consequences of the first, so only that one is kept.
  if (status_.ok()) status_ = std::move(status);
  Discard();
}

void AtomicFile::Discard() {
  done_ = true;
  // The name goes first where the system allows it: until then the lock
  // says the temporary is in use.
  if (platform::kRenameWhileOpen && !temp_.empty()) {
    platform::RemoveFile(temp_);
    temp_.clear();
  }
  if (file_ != platform::kNoFile) platform::CloseFile(file_);
  file_ = platform::kNoFile;
  // Reached with a name only where an open file cannot be renamed; there the file is closed before
  // it is removed.
  if (!temp_.empty()) platform::RemoveFile(temp_);
  temp_.clear();
}

FileStatus ReplaceFile(const std::string& path, std::string_view bytes, unsigned mode) {
  AtomicFile file(path, Placement::Replace, mode);
  // The result can be ignored because Commit returns the failure that Write recorded.
  file.Write(bytes);
  return file.Commit();
}

}  // namespace common
