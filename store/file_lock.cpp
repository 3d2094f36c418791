// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet file's advisory lock; see file_lock.h.
#include "store/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace store {

LockResult SheetFileLock::Acquire(const std::string& path, Missing missing) {
  if (fd_ >= 0) return LockResult::Held;
  // Read-only: taking the lock never changes the file.
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
  if (missing == Missing::Create) flags |= O_CREAT;
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return LockResult::Unavailable;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return LockResult::Unavailable;
  }
  int rc = 0;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool elsewhere = errno == EWOULDBLOCK;
    close(fd);
    return elsewhere ? LockResult::HeldElsewhere : LockResult::Unavailable;
  }
  fd_ = fd;
  return LockResult::Held;
}

void SheetFileLock::Release() noexcept {
  if (fd_ < 0) return;
  close(fd_);  // drops the lock with the last descriptor of this open
  fd_ = -1;
}

}  // namespace store
