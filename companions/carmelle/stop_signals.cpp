// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/stop_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace carmelle {

// Turns three stop signals into a descriptor that can be polled. Open must succeed before Take is
// of use, and the destructor closes the descriptor but leaves the signals blocked.
StopSignals::~StopSignals() {
  if (fd_ >= 0) close(fd_);
}

bool StopSignals::Open() {
  signal(SIGPIPE, SIG_IGN);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  // Unblocked, a signal would take its default action and end the process instead of waiting for
  // signalfd.
  if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return false;
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  return fd_ >= 0;
}

int StopSignals::Take() {
  signalfd_siginfo info{};
  ssize_t n;
  while ((n = read(fd_, &info, sizeof info)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

}  // namespace carmelle
