// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/settings_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace carmelle {
namespace {

// mkdir -p, private to the user; true when the folder is there afterwards.
bool MakeFolders(const std::string& folder) {
  // Starting at 1 skips the root's slash. "/a/b" makes "/a", then "/a/b" once find returns npos
  // and substr takes everything.
  for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also what mkdir reports for a plain file of that name, hence this last look.
  struct stat st{};
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

SettingsWatch::~SettingsWatch() {
  if (fd_ >= 0) close(fd_);
}

bool SettingsWatch::Open(const std::string& path) {
  const auto slash = path.rfind('/');
  // A file directly under the root is refused as well: its folder part would be empty.
  if (slash == std::string::npos || slash == 0) return false;
  const std::string folder = path.substr(0, slash);
  name_ = path.substr(slash + 1);
  if (!MakeFolders(folder)) return false;
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;
  if (inotify_add_watch(fd_, folder.c_str(), mask) < 0) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

// Reads until the non-blocking descriptor has nothing left, so that a burst of notices gives one
// answer and does not wake the poll again.
bool SettingsWatch::Changed() {
  bool ours = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      // The name is padded with NULs up to `len`; comparing it as a C string ignores the padding.
      if (event.len > 0 && name_ == buffer + at + sizeof event) ours = true;
      // An overflow means notices were lost and carries no name, so a change is assumed.
      if (event.mask & IN_Q_OVERFLOW) ours = true;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  return ours;
}

}  // namespace carmelle
