// SPDX-License-Identifier: GPL-3.0-or-later
// One filter per display: an exclusive flock on the display's lock file.
// The kernel drops the lock when the holder ends, even by SIGKILL, so a lock
// file left behind never blocks the next start.
#pragma once
#include <string>

namespace carmelle {

class InstanceLock {
 public:
  enum class Result { Acquired, Busy, Failed };

  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Never waits. Once acquired, the file holds the holder's pid (for people
  // and scripts; the lock itself is what counts). Busy touches nothing.
  Result Acquire(const std::string& path);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace carmelle
