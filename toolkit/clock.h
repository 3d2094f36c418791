// SPDX-License-Identifier: GPL-3.0-or-later
// Local time as Date() seconds, masks, pauses and periodic timers, behind an interface.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "common/local_time.h"
#include "toolkit/handles.h"

namespace tk {

// Date values count seconds from 1970-01-01 00:00:00 of the local wall clock
// (no time zone is applied to them).
std::int64_t MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
int DateYear(std::int64_t date);
int DateMonth(std::int64_t date);
int DateDay(std::int64_t date);
int DateHour(std::int64_t date);
int DateMinute(std::int64_t date);
int DateSecond(std::int64_t date);
// Masks: %yyyy %yy %mm %dd %hh %ii %ss; other characters stand as they are.
std::string FormatDate(const std::string& mask, std::int64_t date);
// Returns false when the text does not match the mask or names no real date.
bool ParseDate(const std::string& mask, const std::string& text, std::int64_t& date);

// May capture the object it works on; the toolkit keeps a copy while the timer runs.
using TimerCallback = std::function<void()>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t Now() = 0;
  virtual void Pause(int milliseconds) = 0;
  // Milliseconds that only ever go forward, for measuring waits: unlike
  // Now(), a change of the wall clock does not move it.
  virtual std::int64_t MonotonicMs();
  // A periodic timer whose callback runs on the UI thread, also while a modal
  // dialog is open. Starting (window, timer) again replaces it.
  virtual void StartTimer(Window window, Timer timer, int periodMs, TimerCallback callback) = 0;
  virtual void StopTimer(Window window, Timer timer) = 0;
};

Clock& CurrentClock();
void SetClock(Clock* clock);  // nullptr restores the real clock; not owned

std::int64_t Now();
void Pause(int milliseconds);
std::int64_t MonotonicMs();
// The clock's moment as plain fields.
common::LocalTime LocalNow();
void StartTimer(Window window, Timer timer, int periodMs, TimerCallback callback);
void StopTimer(Window window, Timer timer);

}  // namespace tk
