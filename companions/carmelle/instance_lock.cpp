// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace carmelle {

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(const std::string& path) {
  Release();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Failed;
  int rc;
  while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Result::Busy : Result::Failed;
  }
  fd_ = fd;
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd_, pid.data(), pid.size(), 0);
  }
  return Result::Acquired;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  // Emptied rather than removed: removing would let a newcomer lock a fresh
  // file while another still waits on the old one.
  if (ftruncate(fd_, 0) != 0) {
  }
  close(fd_);
  fd_ = -1;
}

}  // namespace carmelle
