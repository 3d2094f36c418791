// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a running filter that its settings file was written, replaced or
// removed, through a descriptor its main loop polls. The folder is watched
// rather than the file, since writers replace the file by renaming a new one
// over it; a missing folder is created so that there is something to watch.
#pragma once
#include <string>

namespace carmelle {

class SettingsWatch {
 public:
  SettingsWatch() = default;
  SettingsWatch(const SettingsWatch&) = delete;
  SettingsWatch& operator=(const SettingsWatch&) = delete;
  ~SettingsWatch();

  // Starts watching the folder of `path`. False (and fd() -1) when it cannot:
  // the filter then keeps the brightness it started with.
  bool Open(const std::string& path);
  int fd() const { return fd_; }
  // Reads every waiting notice; true when one concerned the settings file.
  bool Changed();

 private:
  int fd_ = -1;
  std::string name_;
};

}  // namespace carmelle
