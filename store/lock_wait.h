// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for a file another program holds locked in short steps, so that the
// caller's pause between two tries can keep a window alive, up to a limit
// that counts from the first try of each statement. The clock and the pause
// are the caller's, which lets a test script both.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "store/sqlite.h"

namespace store {

struct LockWaitHooks {
  // Milliseconds on a clock that never goes back.
  std::function<std::int64_t()> nowMs;
  // Waits about this long before the next try.
  std::function<void(int milliseconds)> pause;
  // A statement found the file locked and waits; it stopped waiting.
  std::function<void()> began;
  std::function<void()> ended;
};

class LockWait : public sql::BusyWaiter {
 public:
  // The length of one step between two tries.
  static constexpr int kStepMs = 50;

  explicit LockWait(LockWaitHooks hooks) : hooks_(std::move(hooks)) {}

  // How long one statement may wait in all; 0 or less: not at all.
  void SetLimit(int milliseconds) { limitMs_ = milliseconds; }
  int Limit() const { return limitMs_; }
  // Until EndSpan, every statement together waits at most this long from
  // now, however many of them find the file locked.
  void BeginSpan(int milliseconds);
  void EndSpan() { spanEndMs_.reset(); }
  // Whether a statement is waiting now (the pause runs inside the engine:
  // nothing may use the connection meanwhile).
  bool Waiting() const { return waiting_; }

  bool Busy(int tries) override;
  void Done() override;

 private:
  LockWaitHooks hooks_;
  int limitMs_ = 0;
  bool waiting_ = false;
  std::int64_t startMs_ = 0;
  std::optional<std::int64_t> spanEndMs_;
};

}  // namespace store
