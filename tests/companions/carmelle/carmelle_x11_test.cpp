// SPDX-License-Identifier: GPL-3.0-or-later
// The real Carmelle on private Xvfb displays (two screens, one CRTC each),
// its effect read back with XRRGetCrtcGamma: on, off by each stop signal,
// SIGKILL then a new start, --reset, a second start, and displays it must
// refuse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "companions/carmelle/settings.h"
#include "test_ramps.h"
#include "xramps.h"

namespace {

using carmelle::CrtcRamp;
using carmelle::Ramp;
using carmelle_test::CalibratedRamp;
using carmelle_test::IdentityRamp;
using carmelle_test::PrivateXvfb;
using carmelle_test::ReadRamps;
using carmelle_test::Sketch;
using carmelle_test::ZeroRamp;
using namespace std::chrono_literals;

// Starts the real program as a child process and judges it from outside: by the gamma ramps on the
// X server, its exit status, its error output and its file of saved ramps. The Carmelle class owns
// one child, while the fixture shares one server between tests and gives each test a new home
// directory and zeroed ramps. A typical test starts a child, polls with WaitFor until the filter
// shows, signals the child, waits for its exit and only then checks the restored ramps. Reading
// them before the exit would race with the child.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // The deadline is checked only after a failed try, so the condition is tested at least once,
    // even with a limit of zero.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// What the ramps of a display look like, for assertions and messages.
std::string Describe(const std::optional<std::vector<CrtcRamp>>& ramps) {
  if (!ramps) return "(display unreadable)";
  std::string out;
  for (const auto& c : *ramps) out += "\n  screen " + std::to_string(c.id.screen) + ": " + Sketch(c.ramp);
  return out;
}

// One child process, from spawn to exit. The field status_ stays empty until the child has been
// reaped; Poll and the destructor check it so that they never wait twice for the same pid, which
// the system may reuse.
class Carmelle {
 public:
  // Builds the child's environment from nothing, so a WAYLAND_DISPLAY or CARMELLE_LUMINOSITE set
  // in the developer's session cannot change a result. The home directory must already exist,
  // because the error output goes to a file in it.
  Carmelle(const std::string& display, const std::string& home, std::vector<std::string> args = {},
           std::map<std::string, std::string> extraEnv = {})
      : stderrPath_(home + "/stderr-" + std::to_string(++count_)) {
    std::map<std::string, std::string> env = {{"DISPLAY", display},
                                              {"HOME", home},
                                              {"XDG_RUNTIME_DIR", home + "/run"},
                                              {"XDG_CONFIG_HOME", home + "/config"}};
    // A sanitizer build reads its settings from these variables and would otherwise run with its
    // defaults.
    for (const char* pass : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* v = getenv(pass)) env[pass] = v;
    }
    // Applied last, so a test can override any of the values above.
    for (auto& [k, v] : extraEnv) env[k] = v;
    std::vector<std::string> envText, argText = {CARMELLE_PATH};
    for (auto& [k, v] : env) {
      // An empty value leaves the variable out altogether; passing "" as the display therefore
      // starts the child with no DISPLAY.
      if (!v.empty()) envText.push_back(k + "=" + v);
    }
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    // These pointers lead into the strings of argText and envText, so neither vector may change
    // until posix_spawn has returned.
    for (auto& a : argText) argv.push_back(a.data());
    for (auto& e : envText) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // POSIX leaves the pid unspecified on failure, so it is set to -1, which Poll, Running and the
    // destructor take to mean that there is no child.
    if (posix_spawn(&pid_, CARMELLE_PATH, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Carmelle() {
    // A child is still alive here when a failed assertion leaves the test early. SIGKILL cannot be
    // caught, so the blocking waitpid returns, and no filter stays behind to disturb the next test
    // on the shared server.
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }
  void Signal(int sig) { kill(pid_, sig); }
  // Also reaps the child if it has just ended, so this call is what fills in status_.
  bool Running() {
    Poll();
    return pid_ > 0 && !status_;
  }
  // Exit status, or -1 when it has not ended within the limit, -(100+sig)
  // when a signal ended it.
  int Wait(std::chrono::milliseconds limit = 10s) {
    WaitFor([&] { return !Running(); }, limit);
    // Also the result when the spawn failed, since Running is then false at once.
    if (!status_) return -1;
    // SIGKILL, number 9, gives -109 and SIGTERM, number 15, gives -115, so neither can be mistaken
    // for an exit status or for the -1 of a timeout.
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -(100 + WTERMSIG(*status_));
  }
  std::string Stderr() const {
    // Reads the file afresh on each call, so it also works while the child is still running.
    std::ifstream in(stderrPath_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  void Poll() {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended. An ended
    // child can be reaped only once, so the status is kept.
    if (pid_ > 0 && !status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  }
  // Shared by all instances, so two children in the same home write to different files.
  static inline int count_ = 0;
  std::string stderrPath_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The server keeps its ramps from one test to the next, which is why SetUp has to reset them.
class CarmelleOnXvfb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xvfb_ = new PrivateXvfb({"-screen", "0", "320x200x24", "-screen", "1", "320x200x24"});
  }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }

  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a dead
    // server.
    ASSERT_TRUE(xvfb_->running()) << xvfb_->failure();
    char templ[] = "/tmp/carmelle-x11-XXXXXX";
    // Replaces the X characters in place, so the template must be a writable array.
    ASSERT_NE(mkdtemp(templ), nullptr);
    home_ = templ;
    std::filesystem::create_directories(home_ + "/run");
    // Tests write carmelle.conf here, and an ofstream does not create missing directories.
    std::filesystem::create_directories(home_ + "/config/orvenne");
    SetScreen(ZeroRamp);
  }
  // Runs after the test body's local objects are gone, so each child it held has ended before its
  // home is deleted.
  void TearDown() override { std::filesystem::remove_all(home_); }

  const std::string& display() const { return xvfb_->name(); }
  // The leading colon is dropped: display ":7" gives "7.rampes". The directory above it is the
  // XDG_RUNTIME_DIR handed to the child.
  std::string RampsFile() const { return home_ + "/run/carmelle/" + display().substr(1) + ".rampes"; }

  // Gives every CRTC of the display the ramp `make` builds for its size.
  void SetScreen(const std::function<Ramp(std::size_t)>& make) {
    // Reading first supplies the CRTC ids and ramp sizes; only the ramp values are then replaced.
    auto now = ReadRamps(display());
    ASSERT_TRUE(now && now->size() == 2) << "expected two CRTCs:" << Describe(now);
    for (auto& c : *now) c.ramp = make(c.ramp.size());
    ASSERT_TRUE(carmelle_test::WriteRamps(display(), *now));
    // Confirms that the server holds exactly what was written, since later checks compare ramps
    // for equality.
    ASSERT_EQ(ReadRamps(display()), now);
  }

  // True when every CRTC shows the filter of `original` at `percent`.
  bool ShowsFilter(const std::function<Ramp(std::size_t)>& original, int percent) {
    auto now = ReadRamps(display());
    // With no CRTC the loop below would find no mismatch and report success.
    if (!now || now->empty()) return false;
    for (const auto& c : *now) {
      if (c.ramp != carmelle::RedFilter(carmelle::Normalised(original(c.ramp.size())), percent)) return false;
    }
    return true;
  }
  bool Shows(const std::function<Ramp(std::size_t)>& ramp) {
    // Compares the ramps as they are, without normalising, so zeros and identity count as
    // different here.
    auto now = ReadRamps(display());
    if (!now || now->empty()) return false;
    for (const auto& c : *now) {
      if (c.ramp != ramp(c.ramp.size())) return false;
    }
    return true;
  }
  std::string Screen() { return Describe(ReadRamps(display())); }

  static inline PrivateXvfb* xvfb_ = nullptr;
  std::string home_;
};

TEST_F(CarmelleOnXvfb, EachStopSignalGivesEveryScreenItsOwnRampsBack) {
  struct Case {
    const char* name;
    std::function<Ramp(std::size_t)> before, after;
  };
  // A fresh server holds only zeros, and the filter is expected to leave identity ramps in their
  // place; a calibrated ramp must come back unchanged.
  const Case screens[] = {{"fresh Xvfb (zeros)", ZeroRamp, IdentityRamp},
                          {"calibrated", CalibratedRamp, CalibratedRamp}};
  for (const auto& screen : screens) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(screen.name) + ", signal " + strsignal(sig));
      SetScreen(screen.before);
      Carmelle filter(display(), home_);
      // The signal is sent only once the screen is red, so there is something to undo. The next
      // test covers an earlier signal.
      ASSERT_TRUE(WaitFor([&] { return ShowsFilter(screen.before, carmelle::kDefaultBrightness); })) << "not red:" << Screen()
                                                                              << "\nstderr: " << filter.Stderr();
      // The saved ramps must exist while the filter is on, because they are all that a later start
      // has to go by after a SIGKILL.
      EXPECT_TRUE(std::filesystem::exists(RampsFile()));
      filter.Signal(sig);
      EXPECT_EQ(filter.Wait(), 0) << filter.Stderr();
      EXPECT_TRUE(Shows(screen.after)) << "after the signal:" << Screen();
      EXPECT_FALSE(std::filesystem::exists(RampsFile()));
    }
  }
}

TEST_F(CarmelleOnXvfb, StoppedAsSoonAsStartedItLeavesTheScreenAsItWas) {
  SetScreen(CalibratedRamp);
  // The signal can land at any point of the startup, so several rounds give it more chances to hit
  // different ones.
  for (int round = 0; round < 5; ++round) {
    Carmelle filter(display(), home_);
    filter.Signal(SIGTERM);
    const int status = filter.Wait();
    // Killed by the signal before it could take it: then it never got to
    // the screen either.
    EXPECT_TRUE(status == 0 || status == -(100 + SIGTERM)) << "status " << status << ": " << filter.Stderr();
    EXPECT_TRUE(Shows(CalibratedRamp)) << "round " << round << ":" << Screen();
    EXPECT_FALSE(std::filesystem::exists(RampsFile())) << "round " << round;
  }
}

TEST_F(CarmelleOnXvfb, BrightnessFromCommandLineEnvironmentOrSettingsFile) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string config;
    int percent;
  };
  // The sources are ranked: 40 on the command line beats 90 in the environment, 25 in the
  // environment beats 60 in the file, and the default applies when none is given.
  const Case cases[] = {
      {"command line", {"--luminosite", "40"}, {{"CARMELLE_LUMINOSITE", "90"}}, "", 40},
      {"environment", {}, {{"CARMELLE_LUMINOSITE", "25"}}, "luminosite=60\n", 25},
      {"settings file", {}, {}, "luminosite=35\n", 35},
      {"nothing", {}, {}, "", carmelle::kDefaultBrightness},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child starts. It also replaces the text of the previous case.
    std::ofstream(home_ + "/config/orvenne/carmelle.conf") << c.config;
    Carmelle filter(display(), home_, c.args, c.env);
    EXPECT_TRUE(WaitFor([&] { return ShowsFilter(ZeroRamp, c.percent); }))
        << "not red at " << c.percent << " %:" << Screen() << "\nstderr: " << filter.Stderr();
    filter.Signal(SIGTERM);
    EXPECT_EQ(filter.Wait(), 0) << filter.Stderr();
    EXPECT_TRUE(Shows(IdentityRamp)) << Screen();
  }
}

// Orvenne changes the brightness by replacing the settings file; an editor may
// write it in place or remove it. The running filter follows each at once,
// unless the environment chose the brightness.
TEST_F(CarmelleOnXvfb, ARunningFilterFollowsItsSettingsFile) {
  const std::string conf = home_ + "/config/orvenne/carmelle.conf";
  std::filesystem::remove(conf);
  // The filter starts with even the directory missing. Nothing in this test creates it again, yet
  // the first step writes into it, so the filter has to have made it by then.
  std::filesystem::remove(home_ + "/config/orvenne");
  Carmelle filter(display(), home_);
  ASSERT_TRUE(WaitFor([&] { return ShowsFilter(ZeroRamp, carmelle::kDefaultBrightness); }))
      << "not red at the default:" << Screen() << "\nstderr: " << filter.Stderr();
  struct Step {
    const char* how;
    std::function<void()> write;
    int percent;
  };
  // The steps build on each other. A rename puts a new file under the old name, which a watch on
  // the old file itself would miss. The second step also tries a comment line and spaces around
  // the equals sign.
  const Step steps[] = {
      {"replaced by rename", [&] { std::ofstream(conf + ".new") << "luminosite=20\n"; std::filesystem::rename(conf + ".new", conf); }, 20},
      {"written in place", [&] { std::ofstream(conf) << "# doux\nluminosite = 85\n"; }, 85},
      {"removed", [&] { std::filesystem::remove(conf); }, carmelle::kDefaultBrightness},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.how);
    step.write();
    EXPECT_TRUE(WaitFor([&] { return ShowsFilter(ZeroRamp, step.percent); }))
        << "not red at " << step.percent << " %:" << Screen() << "\nstderr: " << filter.Stderr();
  }
  filter.Signal(SIGTERM);
  EXPECT_EQ(filter.Wait(), 0) << filter.Stderr();
  EXPECT_TRUE(Shows(IdentityRamp)) << Screen();

  // The first filter left identity ramps behind, but ZeroRamp still describes the expected result
  // because ShowsFilter normalises it.
  Carmelle pinned(display(), home_, {}, {{"CARMELLE_LUMINOSITE", "30"}});
  ASSERT_TRUE(WaitFor([&] { return ShowsFilter(ZeroRamp, 30); })) << Screen() << "\nstderr: " << pinned.Stderr();
  std::ofstream(conf) << "luminosite=90\n";
  // No change is expected, so there is no event to poll for; the pause gives a filter that wrongly
  // follows the file time to show it.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(ShowsFilter(ZeroRamp, 30)) << "the file overrode the environment:" << Screen();
  pinned.Signal(SIGTERM);
  EXPECT_EQ(pinned.Wait(), 0) << pinned.Stderr();
}

TEST_F(CarmelleOnXvfb, AfterSigkillTheNextStartRestoresFirstAndResetRestoresAlone) {
  SetScreen(CalibratedRamp);
  {
    Carmelle killed(display(), home_, {"--luminosite", "50"});
    ASSERT_TRUE(WaitFor([&] { return ShowsFilter(CalibratedRamp, 50); })) << Screen();
    killed.Signal(SIGKILL);
    ASSERT_EQ(killed.Wait(), -(100 + SIGKILL));
  }
  // The X server keeps the gamma ramps of a client that has died, so the screen stays red.
  ASSERT_TRUE(ShowsFilter(CalibratedRamp, 50)) << "SIGKILL left" << Screen();
  ASSERT_TRUE(std::filesystem::exists(RampsFile()));

  // The stale lock does not block, and the filter is not taken for the original.
  {
    Carmelle again(display(), home_, {"--luminosite", "80"});
    // Had the leftover 50 % filter been taken for the original, the result would be one filter on
    // top of another and would not match.
    ASSERT_TRUE(WaitFor([&] { return ShowsFilter(CalibratedRamp, 80); })) << Screen() << "\n" << again.Stderr();
    // Killed again, so that --reset has to work from a file that has outlived two kills.
    again.Signal(SIGKILL);
    ASSERT_EQ(again.Wait(), -(100 + SIGKILL));
  }
  Carmelle reset(display(), home_, {"--reset"});
  EXPECT_EQ(reset.Wait(), 0) << reset.Stderr();
  EXPECT_TRUE(Shows(CalibratedRamp)) << "after --reset:" << Screen();
  EXPECT_FALSE(std::filesystem::exists(RampsFile()));

  // Nothing saved: --reset touches nothing.
  SetScreen(ZeroRamp);
  Carmelle idle(display(), home_, {"--reset"});
  EXPECT_EQ(idle.Wait(), 0) << idle.Stderr();
  // The zeros must stay zeros; identity ramps here would mean that --reset had written something.
  EXPECT_TRUE(Shows(ZeroRamp)) << Screen();
}

TEST_F(CarmelleOnXvfb, ASecondStartEndsAtOnceAndTouchesNothing) {
  SetScreen(CalibratedRamp);
  Carmelle first(display(), home_, {"--luminosite", "70"});
  ASSERT_TRUE(WaitFor([&] { return ShowsFilter(CalibratedRamp, 70); })) << Screen();
  std::ifstream savedIn(RampsFile());
  const std::string saved(std::istreambuf_iterator<char>(savedIn), {});
  // Equal content alone would not reveal a file rewritten with the same bytes, so the time is
  // compared too.
  const auto savedTime = std::filesystem::last_write_time(RampsFile());

  Carmelle second(display(), home_, {"--luminosite", "20"});
  // Had the second start stayed running beside the first, Wait would return -1 after three
  // seconds.
  EXPECT_EQ(second.Wait(3s), 0) << second.Stderr();
  EXPECT_TRUE(ShowsFilter(CalibratedRamp, 70)) << "the second start changed the screen:" << Screen();
  std::ifstream afterIn(RampsFile());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(afterIn), {}), saved);
  EXPECT_EQ(std::filesystem::last_write_time(RampsFile()), savedTime);
  EXPECT_TRUE(first.Running());

  // --reset beside a running filter gives the screen back but leaves the
  // file for the running one, which restores again when it ends.
  Carmelle reset(display(), home_, {"--reset"});
  EXPECT_EQ(reset.Wait(), 0) << reset.Stderr();
  EXPECT_TRUE(Shows(CalibratedRamp)) << Screen();
  EXPECT_TRUE(std::filesystem::exists(RampsFile()));

  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0) << first.Stderr();
  EXPECT_TRUE(Shows(CalibratedRamp)) << "after the first ended:" << Screen();
  EXPECT_FALSE(std::filesystem::exists(RampsFile()));
}

TEST_F(CarmelleOnXvfb, AModeChangeThatResetsTheColourTableGetsTheFilterBack) {
  SetScreen(CalibratedRamp);
  Carmelle filter(display(), home_, {"--luminosite", "90"});
  ASSERT_TRUE(WaitFor([&] { return ShowsFilter(CalibratedRamp, 90); })) << Screen() << "\n" << filter.Stderr();
  ASSERT_TRUE(carmelle_test::ResetByModeChange(display()));
  // The filter has to notice the reset by itself and apply the same brightness again.
  EXPECT_TRUE(WaitFor([&] { return ShowsFilter(CalibratedRamp, 90); }, 5s))
      << "after the mode change:" << Screen() << "\n" << filter.Stderr();
  filter.Signal(SIGTERM);
  EXPECT_EQ(filter.Wait(), 0) << filter.Stderr();
  // Fails if the filter took the ramps left by the mode change for the originals.
  EXPECT_TRUE(Shows(CalibratedRamp)) << Screen();
}

TEST_F(CarmelleOnXvfb, WithoutRandrGammaItSaysSoInFrenchAndEndsNonZero) {
  PrivateXvfb bare({"-extension", "RANDR"});
  ASSERT_TRUE(bare.running()) << bare.failure();
  struct Case {
    const char* name;
    std::string display;
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 1 means a display it cannot use, 2 a bad command line. The Wayland case also gets a
  // working X display, so the refusal must come from WAYLAND_DISPLAY alone.
  const Case cases[] = {
      {"display without RandR", bare.name(), {}, {}, 1, "n'a pas l'extension RandR"},
      {"no display", "", {}, {}, 1, "aucun affichage X"},
      {"Wayland session", display(), {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, 1, "session Wayland"},
      {"bad command line", display(), {}, {"--luminosite", "0"}, 2, "Utilisation : Carmelle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Carmelle refused(c.display, home_, c.args, c.env);
    EXPECT_EQ(refused.Wait(), c.status) << refused.Stderr();
    EXPECT_NE(refused.Stderr().find(c.says), std::string::npos) << "stderr: " << refused.Stderr();
    // This check and the next look at the shared display, even in the cases that name another or
    // none.
    EXPECT_TRUE(Shows(ZeroRamp)) << Screen();
    EXPECT_FALSE(std::filesystem::exists(RampsFile()));
  }
}

TEST_F(CarmelleOnXvfb, ItEndsWhenItsDisplayGoesAway) {
  // A server of its own, because killing the shared one would break the other tests.
  PrivateXvfb own;
  ASSERT_TRUE(own.running()) << own.failure();
  Carmelle filter(own.name(), home_);
  // ShowsFilter reads the shared display, so the comparison is done by hand here: the red channel
  // must match the filter of an identity ramp, and green must end at 0.
  ASSERT_TRUE(WaitFor([&] {
    auto r = ReadRamps(own.name());
    return r && !r->empty() && r->front().ramp.green.back() == 0 &&
           r->front().ramp.red == carmelle::RedFilter(IdentityRamp(r->front().ramp.size()), carmelle::kDefaultBrightness).red;
  })) << filter.Stderr();
  own.Kill();
  EXPECT_EQ(filter.Wait(5s), 1) << filter.Stderr();
  // Xlib's default handler for a lost connection also exits with status 1, so the message is what
  // shows that Carmelle handled the loss itself.
  EXPECT_NE(filter.Stderr().find("l'affichage X a disparu"), std::string::npos) << filter.Stderr();
}

}  // namespace
