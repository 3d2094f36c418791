// SPDX-License-Identifier: GPL-3.0-or-later
// One program per sheet file: an advisory lock (flock) on the sheet file
// itself, taken without waiting. The system lets go of it when the process
// ends, however it ends, so a killed program never leaves a stale lock, and
// no file is added beside the sheets.
#pragma once
#include <string>

namespace store {

enum class LockResult {
  Held,           // this process holds the file now
  HeldElsewhere,  // another process holds it: leave the file alone
  Unavailable,    // no lock could be taken (missing file, a directory, no access)
};

class SheetFileLock {
 public:
  enum class Missing { Skip, Create };

  SheetFileLock() = default;
  ~SheetFileLock() { Release(); }
  SheetFileLock(const SheetFileLock&) = delete;
  SheetFileLock& operator=(const SheetFileLock&) = delete;

  // With Missing::Create a missing file is made empty first. Taking it again
  // while held changes nothing.
  LockResult Acquire(const std::string& path, Missing missing);
  // Closing this descriptor would also drop the engine's own locks on the
  // file (POSIX locks belong to the process): release only once every
  // connection to the file is closed.
  void Release() noexcept;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace store
