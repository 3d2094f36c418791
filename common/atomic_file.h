// SPDX-License-Identifier: GPL-3.0-or-later
// A file's content replaced all at once: the bytes go to a new file beside the
// target, reach the disk, and only then take the target's name. Whatever fails
// (creating, writing, a short write, syncing, closing, renaming), the target
// stays exactly as it was, the temporary file is removed, and the caller gets
// a FileStatus. A target that is a symbolic link is itself replaced by the new
// file, as rename does; the file it points to is never touched.
//
// Temporary names, so that the leftovers of an interrupted program can be
// found again (IsTemporaryName): in the target's folder,
//     "." + target's file name (its first kMaxNameKept bytes) + "." + six
//     letters or digits + ".tmp"
// e.g. ".journal.xml.a8Zq0K.tmp" for "journal.xml". Each writer draws its own
// six characters, so writers to one folder at once never share a file. The
// writer holds a lock on its temporary for as long as it lives, so a program
// clearing leftovers (leftover_temporaries.h) leaves a live one alone.
//
// A target that is a stream rather than a file (a FIFO, a character device
// such as /dev/null or a terminal, /dev/stdout and its kin) is written where
// it is, piece by piece, and never replaced: renaming over it would put a
// file where the system's node was, and its reader would get nothing. A
// folder, a socket or a block device is refused (step Check: EISDIR, ENXIO,
// ENODEV). A new-only target that is already there, stream or not, fails
// with EEXIST.
#pragma once
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "common/file_status.h"
#include "common/platform_file.h"

namespace common {

enum class Placement {
  Replace,  // the target is replaced when it exists
  NewOnly,  // Commit fails with EEXIST (step Place) when the target exists
};

inline constexpr std::size_t kMaxNameKept = 200;

// True for a name (no folder) shaped like the temporary files above; with a
// target name, only for that target's temporaries.
bool IsTemporaryName(std::string_view fileName, std::string_view targetName = {});
// The target's name (its first kMaxNameKept bytes) a temporary name was made
// for; empty for a name that is no temporary.
std::string_view TargetOfTemporary(std::string_view fileName);

// A writer filled piece by piece. Destroyed without a successful Commit, it
// removes its temporary file and leaves the target alone.
class AtomicFile {
 public:
  // mode: the POSIX permission of the new file, narrowed by the umask.
  explicit AtomicFile(std::string target, Placement placement = Placement::Replace, unsigned mode = 0666);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once anything has failed; Status() keeps the first failure.
  bool Write(std::string_view bytes);
  bool Write(const void* data, std::size_t size);
  // Flushes, syncs and closes the file, gives it the target's name and syncs
  // the folder. Only the first call does anything.
  FileStatus Commit();

  const FileStatus& Status() const { return status_; }
  const std::string& Target() const { return target_; }
  // For a writer that fills the file by its own means (the SQLite backup
  // copy): the file exists as long as this object and is synced by Commit.
  // Empty when the target is written in place (Streams()).
  const std::string& TemporaryPath() const { return temp_; }
  // Whether the target is a stream written in place, with no temporary.
  bool Streams() const { return stream_; }

 private:
  bool Flush();
  void Fail(FileStatus status);
  void Discard();

  std::string target_;
  Placement placement_;
  std::string temp_;
  platform::NativeFile file_ = platform::kNoFile;
  std::string buffer_;
  FileStatus status_;
  bool done_ = false;
  bool stream_ = false;
};

// The whole content at once, with the same guarantees.
FileStatus ReplaceFile(const std::string& path, std::string_view bytes, unsigned mode = 0666);

}  // namespace common
