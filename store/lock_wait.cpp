// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for a locked file in steps; see lock_wait.h.
#include "store/lock_wait.h"

#include <algorithm>

namespace store {

// The limit counts from the statement's first try, not from each lock the
// engine asks for on its way, so it bounds the whole wait the user sees.
bool LockWait::Busy(int /*tries*/) {
  // Without a clock no limit could be kept.
  if (limitMs_ <= 0 || !hooks_.nowMs) return false;
  const std::int64_t now = hooks_.nowMs();
  if (!waiting_) {
    startMs_ = now;
    waiting_ = true;
    if (hooks_.began) hooks_.began();
  }
  std::int64_t left = limitMs_ - (now - startMs_);
  if (spanEndMs_) left = std::min(left, *spanEndMs_ - now);
  if (left <= 0) return false;
  // The last step is cut short so the limit is kept to the millisecond.
  if (hooks_.pause) hooks_.pause(static_cast<int>(std::min<std::int64_t>(left, kStepMs)));
  return true;
}

void LockWait::BeginSpan(int milliseconds) {
  if (hooks_.nowMs) spanEndMs_ = hooks_.nowMs() + milliseconds;
}

void LockWait::Done() {
  if (!waiting_) return;
  waiting_ = false;
  if (hooks_.ended) hooks_.ended();
}

}  // namespace store
