// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM (how Orvenne switches the filter off), SIGINT and SIGHUP, taken as
// readable events on a descriptor instead of handlers: the restoring is then
// ordinary code in the main loop, with nothing to keep async-signal-safe.
// SIGPIPE is ignored so that a vanished X server shows up as a read error.
#pragma once

namespace carmelle {

class StopSignals {
 public:
  StopSignals() = default;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  ~StopSignals();

  // Blocks the three signals for this process and opens the descriptor; call
  // before the screen is touched. False when the descriptor cannot be made.
  bool Open();
  int fd() const { return fd_; }
  // The signal waiting on the descriptor, or 0 when none is.
  int Take();

 private:
  int fd_ = -1;
};

}  // namespace carmelle
