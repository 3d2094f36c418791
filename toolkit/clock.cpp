// SPDX-License-Identifier: GPL-3.0-or-later
// The real clock: local wall time, a precise sleep and QTimer-based timers.
#include "toolkit/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

#include "toolkit/detail/common.h"

namespace tk {
namespace {

// Serves the toolkit's time functions through one replaceable clock. The free functions go to the
// clock in force, which is the Qt-based one until SetClock names another. The Qt clock keeps its
// timers in a map keyed by window and timer id, one QTimer for each pair, and drops the entry when
// the timer is stopped. The two functions in detail address the Qt clock directly, so they stop
// its timers whichever clock is in force.
class QtClock : public Clock {
 public:
  std::int64_t Now() override {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return MakeDate(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
  }

  // Sleeps without running the event loop: nothing is handled meanwhile.
  void Pause(int milliseconds) override {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  void StartTimer(Window window, Timer id, int periodMs, TimerCallback callback) override {
    // Comes before the callback test, so starting with an empty callback just stops the old timer.
    StopTimer(window, id);
    if (!callback || QCoreApplication::instance() == nullptr) return;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [callback = std::move(callback)] { callback(); });
    // A period of zero or less becomes 0, with which Qt fires each time the event loop has handled
    // its pending events.
    timer->start(periodMs > 0 ? periodMs : 0);
    timers_[{window.id, id.id}] = timer;
  }

  void StopTimer(Window window, Timer id) override {
    auto it = timers_.find({window.id, id.id});
    if (it == timers_.end()) return;
    it->second->stop();
    // Deleted later because a callback may stop its own timer, and deleting it at once would
    // destroy the callback while it runs.
    it->second->deleteLater();
    timers_.erase(it);
  }

  void StopWindow(int window) {
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->first.first == window) {
        it->second->stop();
        it->second->deleteLater();
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void StopAll() {
    for (auto& entry : timers_) {
      entry.second->stop();
      entry.second->deleteLater();
    }
    timers_.clear();
  }

 private:
  std::map<std::pair<int, int>, QTimer*> timers_;
};

QtClock g_qtClock;
Clock* g_clock = nullptr;

}  // namespace

namespace detail {
void StopWindowTimers(int window) { g_qtClock.StopWindow(window); }
void StopAllTimers() { g_qtClock.StopAll(); }
}  // namespace detail

Clock& CurrentClock() { return g_clock != nullptr ? *g_clock : g_qtClock; }
void SetClock(Clock* clock) { g_clock = clock; }

std::int64_t Clock::MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t Now() { return CurrentClock().Now(); }
std::int64_t MonotonicMs() { return CurrentClock().MonotonicMs(); }
void Pause(int milliseconds) { CurrentClock().Pause(milliseconds); }
void StartTimer(Window window, Timer id, int periodMs, TimerCallback callback) {
  CurrentClock().StartTimer(window, id, periodMs, std::move(callback));
}
void StopTimer(Window window, Timer id) { CurrentClock().StopTimer(window, id); }

common::LocalTime LocalNow() {
  // Read once, so that the fields agree: separate readings around midnight could pair the old day
  // with hour 0.
  const std::int64_t now = Now();
  return {DateYear(now), DateMonth(now), DateDay(now), DateHour(now), DateMinute(now), DateSecond(now)};
}

}  // namespace tk
