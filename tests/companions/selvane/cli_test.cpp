// SPDX-License-Identifier: GPL-3.0-or-later
// The real Selvane executable run from its command line, without a display.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/phases.h"
#include "tests/astro/reference_phases.h"

// Runs the built executable as a child process and judges it by its exit status, standard output
// and standard error. RunSelvane spawns it with both streams on pipes and the display variables
// removed, then collects an Outcome. The tests split the text with Lines and check its form with
// IsPhaseLine or IsFigureLine before comparing values. Each call starts a new process, so the
// tests share no state.
extern char** environ;

namespace {

// The status stays -1 when the pipes or the spawn fail, which matches neither the 0 nor the 2 the
// tests expect.
struct Outcome {
  int status = -1;
  std::string out, err;
  double seconds = 0.0;
};

// Reads until end of file or an error and then closes the descriptor, so the caller must not use
// it again. End of file comes only once every write end of the pipe is closed.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

Outcome RunSelvane(const std::vector<std::string>& args) {
  Outcome run;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  // The spawn call wants non-const pointers but leaves the strings alone. They are borrowed from
  // args, which must outlive the call.
  std::vector<char*> argv{const_cast<char*>(SELVANE_EXE)};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // No display at all: the command line must not need one.
  std::vector<std::string> env;
  // rfind with position 0 matches only at the start of the entry. "WAYLAND_DISPLAY=wayland-0"
  // therefore does not match "DISPLAY=" and needs its own test.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0 &&
        std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0)
      env.push_back(*e);
  // Pointers are taken only after env is complete, because a growing vector moves its strings and
  // would leave earlier pointers dangling.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, SELVANE_EXE, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies by now. If the parent kept these write ends open, ReadAll would
  // never see end of file.
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    return run;
  }
  // Output is drained before waitpid, since a child blocked on a full pipe would never exit.
  run.out = ReadAll(out[0]);
  run.err = ReadAll(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The time covers process start, the work, reading the output and the exit.
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Death by a signal is reported as the shell does it: signal 11 becomes 139, so a crash is not
  // mistaken for the program's own status.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// A final newline adds no empty line: "a\nb\n" gives two entries and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "YYYY-MM-DDTHH:MM:SSZ <token>"; gives the token.
bool IsPhaseLine(const std::string& line, std::string& token) {
  // Twenty characters of instant, a space at index 20 and at least one character of token make 22.
  if (line.size() < 22 || line[20] != ' ') return false;
  const auto at = moon::ParseUtcInstant(line.substr(0, 20));
  // Writing the parsed instant out again must give the same text, so a spelling the parser accepts
  // but the formatter would not produce is refused.
  if (!at || moon::FormatUtc(*at) != line.substr(0, 20)) return false;
  token = line.substr(21);
  return token == "nouvelle-lune" || token == "premier-quartier" || token == "pleine-lune" ||
         token == "dernier-quartier";
}

// "<label> <digits>.<decimals digits>"; gives the number.
bool IsFigureLine(const std::string& line, const std::string& label, std::size_t decimals,
                  double& value) {
  if (line.rfind(label + " ", 0) != 0) return false;
  const std::string number = line.substr(label.size() + 1);
  const std::size_t dot = number.find('.');
  // For "14.50" the dot is at 2 and 5 - 2 - 1 = 2 decimals. A dot in first place is refused, so a
  // digit must precede it.
  if (dot == std::string::npos || dot == 0 || number.size() - dot - 1 != decimals) return false;
  // Everything but the first dot must be a digit, which rules out signs, exponents and a second
  // dot before stod sees the text.
  for (std::size_t i = 0; i < number.size(); ++i)
    if (i != dot && (number[i] < '0' || number[i] > '9')) return false;
  value = std::stod(number);
  return true;
}

std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += " '" + a + "'";
  return s;
}

TEST(SelvaneCommandLine, BadArgumentsGiveTheFrenchUsageAndStatus2) {
  // The cases cover missing and surplus arguments, dates and times that do not exist, a reversed
  // range, a date where an instant is wanted and the reverse, a missing Z, and unknown or stray
  // words.
  const std::vector<std::vector<std::string>> cases = {
      {"--phases"},
      {"--phases", "2020-01-01"},
      {"--phases", "2020-01-01", "2020-01-31", "2020-02-01"},
      {"--phases", "2020-13-01", "2020-12-31"},
      {"--phases", "2020-02-30", "2020-03-01"},
      {"--phases", "2021-01-01", "2020-01-01"},
      {"--phases", "2020-01-01T00:00:00Z", "2020-02-01"},
      {"--at"},
      {"--at", "2020-04-08"},
      {"--at", "2020-04-08T02:35:00"},
      {"--at", "2020-04-08T25:00:00Z"},
      {"--at", "2020-04-08T02:35:00Z", "extra"},
      {"--bogus"},
      {"2020-04-08"},
  };
  for (const auto& args : cases) {
    const Outcome run = RunSelvane(args);
    EXPECT_EQ(run.status, 2) << Joined(args) << " stderr: " << run.err;
    EXPECT_EQ(run.out, "") << Joined(args);
    const auto lines = Lines(run.err);
    ASSERT_FALSE(lines.empty()) << Joined(args);
    // Only the last line has to be the usage, so a more precise message may come before it.
    EXPECT_EQ(lines.back(),
              "usage : Selvane [--phases AAAA-MM-JJ AAAA-MM-JJ | --at AAAA-MM-JJTHH:MM:SSZ]")
        << Joined(args);
  }
}

TEST(SelvaneCommandLine, HelpGoesToStandardOutput) {
  const Outcome run = RunSelvane({"--help"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string(
      "usage : Selvane [--phases AAAA-MM-JJ AAAA-MM-JJ | --at AAAA-MM-JJTHH:MM:SSZ]\n"));
  EXPECT_EQ(run.err, "");
}

TEST(SelvaneCommandLine, PhasesOfAMonthAreTheReferenceInstants) {
  const Outcome run = RunSelvane({"--phases", "2020-04-01", "2020-04-29"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  std::vector<std::string> tokens;
  for (const auto& l : lines) {
    std::string token;
    ASSERT_TRUE(IsPhaseLine(l, token)) << "line: " << l;
    tokens.push_back(token);
  }
  // 2020-04-01 first quarter, 04-08 full, 04-14 last quarter, 04-23 new.
  EXPECT_EQ(tokens, (std::vector<std::string>{"premier-quartier", "pleine-lune",
                                              "dernier-quartier", "nouvelle-lune"}));
  for (const auto& ref : selvane_test::kReferencePhases) {
    if (std::string(ref.utc).rfind("2020-04", 0) != 0) continue;
    const std::string token = moon::PhaseToken(ref.phase);
    bool found = false;
    for (const auto& l : lines) {
      // The four phases come up once each in this range, so the token alone finds the matching
      // line.
      if (l.substr(21) != token) continue;
      // Instants are counted in days; 86400 turns the difference into seconds, and one minute
      // either way is allowed.
      const double seconds =
          (*moon::ParseUtcInstant(l.substr(0, 20)) - *moon::ParseUtcInstant(ref.utc)) * 86400.0;
      EXPECT_LE(std::fabs(seconds), 60.0) << l << " vs " << ref.utc;
      found = true;
    }
    EXPECT_TRUE(found) << ref.utc << " missing from\n" << run.out;
  }
}

// The same date at both ends must still find the full moon at 02 h that day, so the end date
// counts as a whole day. The second range falls between two phases: empty output with status 0,
// not an error.
TEST(SelvaneCommandLine, BothEndDatesAreIncluded) {
  const Outcome day = RunSelvane({"--phases", "2020-04-08", "2020-04-08"});
  ASSERT_EQ(day.status, 0) << day.err;
  EXPECT_EQ(Lines(day.out).size(), 1u) << day.out;
  EXPECT_NE(day.out.find("2020-04-08T02:"), std::string::npos) << day.out;
  const Outcome none = RunSelvane({"--phases", "2020-04-09", "2020-04-13"});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "");
}

TEST(SelvaneCommandLine, ThreeCenturiesInWellUnderASecond) {
  const Outcome run = RunSelvane({"--phases", "1800-01-01", "2099-12-31"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  std::printf("measured: --phases 1800-01-01 2099-12-31: %zu lines in %.3f s\n", lines.size(),
              run.seconds);
  // 300 years are about 109573 days; divided by a mean lunar month of 29.5306 days and times four
  // phases, that is about 14842 lines.
  EXPECT_GT(lines.size(), 14800u);
  EXPECT_LT(lines.size(), 14900u);
  EXPECT_LT(run.seconds, 1.0);
  // Fixed-width UTC text sorts in time order, and the strict comparison also catches an instant
  // printed twice.
  for (std::size_t i = 1; i < lines.size(); ++i)
    ASSERT_LT(lines[i - 1].substr(0, 20), lines[i].substr(0, 20)) << "line " << i;
  EXPECT_EQ(lines.front().substr(0, 7), "1800-01");
  EXPECT_EQ(lines.back().substr(0, 7), "2099-12");
}

TEST(SelvaneCommandLine, FractionAndAgeAtAnInstant) {
  struct Case {
    const char* at;
    double fraction, fractionTolerance, age, ageTolerance;
  } const cases[] = {
      // Full, but about 5° off the ecliptic: not quite 100 %.
      {"2020-04-08T02:35:00Z", 1.0, 0.003, 14.5, 0.5},
      {"1992-04-12T00:00:00Z", 0.6786, 0.0006, 8.5, 0.8},
      {"2024-04-08T18:21:00Z", 0.0, 0.001, 0.0, 0.001},
      {"2024-04-11T18:21:00Z", 0.11, 0.03, 3.0, 0.001},
  };
  for (const auto& c : cases) {
    const Outcome run = RunSelvane({"--at", c.at});
    ASSERT_EQ(run.status, 0) << c.at << ": " << run.err;
    const auto lines = Lines(run.out);
    double fraction = -1.0, age = -1.0;
    // The size is tested first, so lines[0] and lines[1] are read only when both exist.
    ASSERT_TRUE(lines.size() == 2 && IsFigureLine(lines[0], "fraction-eclairee", 4, fraction) &&
                IsFigureLine(lines[1], "age-jours", 2, age) && run.out.back() == '\n')
        << c.at << " printed:\n" << run.out;
    EXPECT_NEAR(fraction, c.fraction, c.fractionTolerance) << c.at;
    // Age counts from the last new moon, so an instant just before the next prints nearly a whole
    // month: 29.53 becomes 0 here.
    if (c.age == 0.0 && age > 29.0) age -= 29.53;  // a hair before the new moon
    // The extra 0.005 is half a unit of the second decimal, the most that rounding the printed age
    // can add.
    EXPECT_NEAR(age, c.age, c.ageTolerance + 0.005) << c.at;
  }
}

}  // namespace
