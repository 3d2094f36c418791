// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up without a display, and the real clock: local time, a pause that
// handles nothing, timers that run from the event loop.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdlib>
#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "toolkit/clock.h"
#include "toolkit/events.h"

namespace {

// Checks start-up by running a probe program in a child shell, and the clock by calling it in this
// process. RunProbe hands back the child's exit code and its output, so a start-up that aborts
// shows as a failed expectation instead of ending the suite. The timer tests share one tick
// counter, which each sets to zero before it starts its timer.
struct ProbeRun {
  int status = -1;
  std::string output;
};

// The environment text goes in front of the probe in one shell command, and 2>&1 folds the error
// stream into the pipe, so messages on either stream reach output.
ProbeRun RunProbe(const std::string& environment) {
  const std::string command = environment + " " + ORVENNE_INIT_PROBE + " 2>&1";
  ProbeRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
  const int status = pclose(pipe);
  // WEXITSTATUS means something only after a normal exit; otherwise the status is -1, as it is
  // when popen fails.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Init, WithoutADisplayFailsWithOneLineInsteadOfAborting) {
  const ProbeRun x11 = RunProbe("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb");
  EXPECT_EQ(x11.status, 3);
  EXPECT_NE(x11.output.find("no display"), std::string::npos) << x11.output;
  // The first newline has to be the last character too, which makes it exactly one line; the
  // search above has already ruled out empty output.
  EXPECT_EQ(x11.output.find('\n'), x11.output.size() - 1) << x11.output;

  const ProbeRun unreachable = RunProbe("env -u WAYLAND_DISPLAY DISPLAY=:987 QT_QPA_PLATFORM=xcb");
  EXPECT_EQ(unreachable.status, 3);
  EXPECT_NE(unreachable.output.find(":987"), std::string::npos) << unreachable.output;

  EXPECT_EQ(RunProbe("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen").status, 0);
}

TEST(RealClock, NowIsTheLocalWallClock) {
  const QDateTime now = QDateTime::currentDateTime();
  const std::int64_t expected = tk::MakeDate(now.date().year(), now.date().month(), now.date().day(),
                                             now.time().hour(), now.time().minute(), now.time().second());
  // The two clock reads can fall in different seconds, hence the margin.
  EXPECT_LE(std::llabs(tk::Now() - expected), 2);
}

int g_fired = 0;
void CountTick() { ++g_fired; }

TEST(RealClock, PauseSleepsWithoutHandlingEvents) {
  g_fired = 0;
  tk::StartTimer(tk::Window{1}, tk::Timer{1}, 1, CountTick);
  const auto start = std::chrono::steady_clock::now();
  tk::Pause(30);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(30));
  EXPECT_EQ(g_fired, 0);  // due long ago, but nothing ran during the pause
  tk::ProcessPending();
  EXPECT_GE(g_fired, 1);  // the loop runs it as soon as it gets the chance
  tk::StopTimer(tk::Window{1}, tk::Timer{1});
}

TEST(RealClock, TimersRunFromTheWaitUntilStopped) {
  g_fired = 0;
  tk::StartTimer(tk::Window{2}, tk::Timer{1}, 5, CountTick);
  tk::StartTimer(tk::Window{2}, tk::Timer{1}, 5, CountTick);  // starting it again replaces it
  while (g_fired < 3) tk::WaitEvent(50);
  tk::StopTimer(tk::Window{2}, tk::Timer{1});
  const int stopped = g_fired;
  tk::WaitEvent(30);
  EXPECT_EQ(g_fired, stopped);
}

}  // namespace
