// SPDX-License-Identifier: GPL-3.0-or-later
// Command line, environment and settings file of the red filter, and the
// ramp arithmetic those settings feed.
#include "companions/carmelle/settings.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <map>

#include "companions/carmelle/ramps.h"
#include "companions/carmelle/stop_signals.h"

namespace {

using carmelle::Action;

// Feeds command lines, environments and file texts to the settings code and compares the action,
// brightness and warnings that come out. The command line outranks the environment, which outranks
// the file, and a default closes the chain. Further tests cover writing a brightness back into the
// file, finding that file, the ramp arithmetic the percentage drives, and the signals that stop
// the program. Inputs are passed as plain values or through a small lookup function, so the real
// environment and the user's file play no part.
struct Case {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::string config;
  // When false, ReadSettings must return nothing, and the action, brightness and warnings of the
  // row are not compared.
  bool usable;
  Action action;
  int brightness;
  std::size_t warnings;
};

// What the notebook writes must read back as the brightness it chose, with
// the user's other lines and comments still there.
TEST(Settings, ABrightnessWrittenIntoTheFileReadsBack) {
  struct Written {
    const char* name;
    std::string before;
    int percent;
    std::string after;
  };
  // The old line is replaced whole, its spacing and trailing comment included. Text without a
  // final newline gets one before the new line, so autre=3 and luminosite=10 do not run together.
  const Written cases[] = {
      {"empty file", "", 45, "luminosite=45\n"},
      {"other lines kept", "# mon réglage\nautre=3", 10, "# mon réglage\nautre=3\nluminosite=10\n"},
      {"line replaced in place", "# soir\n luminosite = 80 # fort\nautre=1\n", 60, "# soir\nluminosite=60\nautre=1\n"},
      {"earlier and bad lines go", "luminosite=20\nluminosite=abc\n", 100, "luminosite=100\n"},
      {"commented-out line kept", "#luminosite=20\n", 30, "#luminosite=20\nluminosite=30\n"},
  };
  for (const auto& c : cases) {
    const std::string written = carmelle::ConfigWithBrightness(c.before, c.percent);
    EXPECT_EQ(written, c.after) << c.name;
    std::vector<std::string> warnings;
    EXPECT_EQ(carmelle::BrightnessFromConfig(written, warnings), c.percent) << c.name << ": " << written;
    // A bad line left in the file would warn at the next read even though the brightness came out
    // right.
    EXPECT_TRUE(warnings.empty()) << c.name << ": " << written;
  }
}

TEST(Settings, CommandLineEnvironmentAndFileInOrderOfPrecedence) {
  // A bad value is treated by source. On the command line it makes the whole call unusable, while
  // in the environment or the file it adds a warning and the next source is asked: environment 0
  // with file 10 gives 10 and one warning. The unknown key autre adds none.
  const Case cases[] = {
      {"nothing", {}, {}, "", true, Action::Filter, carmelle::kDefaultBrightness, 0},
      {"command line", {"--luminosite", "40"}, {{"CARMELLE_LUMINOSITE", "20"}}, "luminosite=10", true, Action::Filter, 40, 0},
      {"command line with =", {"--luminosite=7"}, {}, "", true, Action::Filter, 7, 0},
      {"environment over file", {}, {{"CARMELLE_LUMINOSITE", "20"}}, "luminosite=10", true, Action::Filter, 20, 0},
      {"file", {}, {}, "# rouge doux\n luminosite = 35 # le soir\n", true, Action::Filter, 35, 0},
      {"bad environment falls to file", {}, {{"CARMELLE_LUMINOSITE", "0"}}, "luminosite=10", true, Action::Filter, 10, 1},
      {"bad file line is ignored", {}, {}, "luminosite=200\nautre=3\n", true, Action::Filter, carmelle::kDefaultBrightness, 1},
      {"reset", {"--reset"}, {}, "", true, Action::Reset, carmelle::kDefaultBrightness, 0},
      {"help", {"--aide"}, {}, "", true, Action::Help, carmelle::kDefaultBrightness, 0},
      {"brightness zero", {"--luminosite", "0"}, {}, "", false, Action::Filter, 0, 0},
      {"brightness 101", {"--luminosite", "101"}, {}, "", false, Action::Filter, 0, 0},
      {"brightness with sign", {"--luminosite", "+50"}, {}, "", false, Action::Filter, 0, 0},
      {"brightness missing", {"--luminosite"}, {}, "", false, Action::Filter, 0, 0},
      {"brightness twice", {"--luminosite", "5", "--luminosite", "6"}, {}, "", false, Action::Filter, 0, 0},
      {"reset with brightness", {"--reset", "--luminosite", "5"}, {}, "", false, Action::Filter, 0, 0},
      {"unknown word", {"rouge"}, {}, "", false, Action::Filter, 0, 0},
  };
  for (const auto& c : cases) {
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    const auto settings = carmelle::ReadSettings(c.args, env, c.config);
    ASSERT_EQ(settings.has_value(), c.usable) << c.name;
    // An unusable row has no settings to look into, and reading an empty optional is undefined.
    if (!settings) continue;
    EXPECT_EQ(settings->action, c.action) << c.name;
    EXPECT_EQ(settings->brightness, c.brightness) << c.name;
    EXPECT_EQ(settings->warnings.size(), c.warnings) << c.name;
  }
  EXPECT_NE(std::string(carmelle::Usage()).find("Utilisation : Carmelle"), std::string::npos);
}

TEST(Settings, FileIsFoundInTheUsersConfigFolder) {
  std::map<std::string, std::string> vars = {{"HOME", "/home/a"}};
  // Captures vars by reference, so the variable added below is seen without building a new lookup.
  auto env = [&](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(carmelle::ConfigPath(env), "/home/a/.config/orvenne/carmelle.conf");
  vars["XDG_CONFIG_HOME"] = "/cfg";
  EXPECT_EQ(carmelle::ConfigPath(env), "/cfg/orvenne/carmelle.conf");
}

TEST(Ramps, IdentityFollowsTheXConventionAndZerosCountAsIdentity) {
  const auto id256 = carmelle::IdentityChannel(256);
  // Exact for 256 entries, since 65535 / 255 = 257, so no rounding is involved.
  for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(id256[i], i * 257) << "entry " << i;
  const auto id1024 = carmelle::IdentityChannel(1024);
  EXPECT_EQ(id1024.front(), 0);
  EXPECT_EQ(id1024.back(), 65535);
  EXPECT_EQ(id1024[512], 32800);  // 512 * 65535 / 1023, rounded

  // Normalising works channel by channel. Green begins with 0 but has other values, so it must
  // stay as it is; a test of the first entry alone would wrongly replace it.
  carmelle::Ramp r{carmelle::Channel(4, 0), carmelle::Channel{0, 1, 2, 3}, carmelle::Channel(4, 0)};
  const auto n = carmelle::Normalised(r);
  EXPECT_EQ(n.red, carmelle::IdentityChannel(4));
  EXPECT_EQ(n.green, (carmelle::Channel{0, 1, 2, 3})) << "a channel with content was replaced";
  EXPECT_EQ(n.blue, carmelle::IdentityChannel(4));

  const auto red = carmelle::RedFilter({carmelle::Channel{0, 1, 30000, 65535}, carmelle::Channel(4, 9),
                                        carmelle::Channel(4, 9)}, 33);
  // Rounded to nearest at 33 %: 1 gives (33 + 50) / 100 = 0, and 65535 gives (2162655 + 50) / 100
  // = 21627, where the exact value is 21626.55.
  EXPECT_EQ(red.red, (carmelle::Channel{0, 0, 9900, 21627}));
  EXPECT_EQ(red.green, carmelle::Channel(4, 0));
  EXPECT_EQ(red.blue, carmelle::Channel(4, 0));
}

TEST(StopSignals, EachStopSignalIsReadInsteadOfEndingTheProcess) {
  sigset_t before;
  // With a null set, sigprocmask changes nothing and just reports the current mask.
  ASSERT_EQ(sigprocmask(SIG_BLOCK, nullptr, &before), 0);
  {
    carmelle::StopSignals signals;
    ASSERT_TRUE(signals.Open());
    // With no signal pending, Take answers 0 at once instead of waiting.
    EXPECT_EQ(signals.Take(), 0);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      // Had Open not blocked the signal, its default action would end the test program here.
      // Taking it before the next raise also leaves none pending when the mask is restored.
      ASSERT_EQ(raise(sig), 0);
      EXPECT_EQ(signals.Take(), sig) << "signal " << sig;
    }
    ASSERT_EQ(raise(SIGPIPE), 0);  // ignored: a closed connection is an error, not death
  }
  // Other tests run in this process, so the mask and the SIGPIPE handling are put back once the
  // object is gone.
  ASSERT_EQ(sigprocmask(SIG_SETMASK, &before, nullptr), 0);
  signal(SIGPIPE, SIG_DFL);
}

}  // namespace
