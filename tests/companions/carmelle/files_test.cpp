// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-ramps file, the state folder and the single-instance lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "companions/carmelle/instance_lock.h"
#include "companions/carmelle/places.h"
#include "companions/carmelle/ramp_file.h"
#include "test_ramps.h"

namespace {

using carmelle::CrtcRamp;

// Checks what is kept on disk between runs: the file of saved ramps, the names and folder derived
// from the display, and the lock that admits one holder. Tests that touch the disk use this
// fixture, which gives them a fresh folder under /tmp and deletes it with its contents afterwards;
// the others work on strings and a made-up environment. PlacesFor supplies the paths, MakeFolder
// creates the folder, and WriteRampFile and Acquire then put files in it. Neither of those two
// creates a missing parent folder.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the template has to be a writable array.
    char templ[] = "/tmp/carmelle-files-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

// A file that cannot be opened reads as an empty string, so a deleted file compares unequal to the
// non-empty text a test expects.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TempDir, RampFileKeepsEveryValueOfEveryCrtc) {
  // The sizes run from 1 to 4096 entries, and one id is 4294967295, the largest 32-bit value, so a
  // signed 32-bit parse of ids would show here.
  const std::vector<CrtcRamp> crtcs = {{{0, 63}, carmelle_test::CalibratedRamp(256)},
                                       {{1, 4294967295ul}, carmelle_test::IdentityRamp(1)},
                                       {{0, 70}, carmelle_test::CalibratedRamp(4096)}};
  const std::string path = dir_ + "/0.rampes";
  ASSERT_TRUE(carmelle::WriteRampFile(path, crtcs));
  std::vector<CrtcRamp> back;
  ASSERT_EQ(carmelle::ReadRampFile(path, back), carmelle::ReadResult::Found);
  EXPECT_TRUE(back == crtcs) << Slurp(path).substr(0, 200);

  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << std::oct << (info.st_mode & 0777);
  // Rewriting replaces it whole and leaves no temporary file behind.
  ASSERT_TRUE(carmelle::WriteRampFile(path, {crtcs[1]}));
  ASSERT_EQ(carmelle::ReadRampFile(path, back), carmelle::ReadResult::Found);
  // The vector still held three entries from the first read, so a count of 1 also shows that
  // reading replaces its content instead of appending.
  EXPECT_EQ(back.size(), 1u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"0.rampes"});

  EXPECT_FALSE(carmelle::WriteRampFile(dir_ + "/none/0.rampes", crtcs));
  EXPECT_EQ(carmelle::ReadRampFile(dir_ + "/absent", back), carmelle::ReadResult::Missing);
}

// A Carmelle killed while writing left its temporary; the next write takes it
// away and leaves every other file, the temporaries of other files too.
TEST_F(TempDir, RampFileWriteClearsItsOwnLeftoverTemporariesOnly) {
  // A leftover is recognised by its full shape: a dot, the target's name, a dot, six characters,
  // then .tmp.
  const std::vector<std::string> ours = {".0.rampes.Ab12Cd.tmp", ".0.rampes.zzzzzz.tmp"};
  // Near misses: another target, five characters instead of six, no leading dot, an extra suffix,
  // and an unrelated name. Their content is their own name, so both a deletion and a rewrite are
  // noticed.
  const std::vector<std::string> others = {".1.rampes.Ab12Cd.tmp", ".0.rampes.Ab12C.tmp", "0.rampes.Ab12Cd.tmp",
                                           ".0.rampes.Ab12Cd.tmp.old", "notes"};
  for (const std::string& name : ours) std::ofstream(dir_ + "/" + name) << "half a ramp";
  for (const std::string& name : others) std::ofstream(dir_ + "/" + name) << name;
  ASSERT_TRUE(carmelle::WriteRampFile(dir_ + "/0.rampes", {CrtcRamp{{0, 7}, carmelle_test::IdentityRamp(16)}}));
  for (const std::string& name : ours) EXPECT_FALSE(std::filesystem::exists(dir_ + "/" + name)) << "left " << name;
  for (const std::string& name : others) EXPECT_EQ(Slurp(dir_ + "/" + name), name) << "touched " << name;
}

TEST(RampFile, AnythingButACompleteFileIsRefused) {
  const std::string good = carmelle::FormatRamps({{{0, 63}, carmelle_test::IdentityRamp(3)}});
  // The middle of three identity entries is 65535 / 2 = 32767.5, rounded up to 32768. Spelling the
  // text out pins the format even if writer and parser were changed together.
  ASSERT_EQ(good, "carmelle-rampes 1\ncrtc 0 63 3\n0 32768 65535\n0 32768 65535\n0 32768 65535\n");
  ASSERT_TRUE(carmelle::ParseRamps(good));
  // Variants of the good text or of a tiny one-entry file. Cutting 8 characters, for instance,
  // leaves "0 3276" as the last line: two numbers where the crtc line announces 3.
  const std::map<std::string, std::string> bad = {
      {"empty", ""},
      {"other header", "carmelle-rampes 2\n"},
      {"cut in the middle", good.substr(0, good.size() - 8)},
      {"last channel missing", good.substr(0, good.rfind("0 32768"))},
      {"value beyond 16 bits", "carmelle-rampes 1\ncrtc 0 63 1\n65536\n1\n1\n"},
      {"negative value", "carmelle-rampes 1\ncrtc 0 63 1\n-1\n1\n1\n"},
      {"too many values", "carmelle-rampes 1\ncrtc 0 63 1\n1 2\n1\n1\n"},
      {"letters", "carmelle-rampes 1\ncrtc 0 63 1\n1x\n1\n1\n"},
      {"size zero", "carmelle-rampes 1\ncrtc 0 63 0\n\n\n\n"},
      {"huge size", "carmelle-rampes 1\ncrtc 0 63 99999999\n"},
      {"same CRTC twice", good + good.substr(good.find("crtc"))},
      {"trailing rubbish", good + "rm -rf /\n"},
  };
  for (const auto& [name, text] : bad) {
    EXPECT_FALSE(carmelle::ParseRamps(text)) << name << ": accepted " << text.substr(0, 80);
  }
}

TEST(Places, DisplayNamesBecomeSafeFileNames) {
  // The leading colon and the screen number after the last dot go, so :1 and :1.0 would share one
  // file. Slashes, dots and inner colons become underscores, which keeps a hostile-looking name
  // inside the folder.
  const std::map<std::string, std::string> cases = {
      {":0", "0"},
      {":1.0", "1"},
      {"localhost:10.0", "localhost_10"},
      {"../../etc/passwd:0", "______etc_passwd_0"},
      {"/tmp/launch-x/org.xquartz:0", "_tmp_launch-x_org_xquartz_0"},
      {"", "defaut"},
  };
  for (const auto& [display, key] : cases) {
    EXPECT_EQ(carmelle::DisplayKey(display), key) << "display \"" << display << "\"";
  }
}

TEST(Places, FolderComesFromTheRuntimeFolderThenTheCache) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string folder;  // "" for none
  };
  // An absolute runtime folder wins over HOME, and its trailing slash does not end up doubled in
  // the result.
  const Case cases[] = {
      {"runtime folder", {{"XDG_RUNTIME_DIR", "/run/user/1000/"}, {"HOME", "/home/a"}}, "/run/user/1000/carmelle"},
      {"relative runtime folder is ignored", {{"XDG_RUNTIME_DIR", "run"}, {"XDG_CACHE_HOME", "/c"}}, "/c/carmelle"},
      {"home cache", {{"HOME", "/home/a"}}, "/home/a/.cache/carmelle"},
      {"nothing", {}, ""},
  };
  for (const auto& c : cases) {
    // Answers like getenv, with null for an unset variable. The pointers stay valid because the
    // map outlives the call.
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    const auto places = carmelle::PlacesFor(env, ":3.0");
    if (c.folder.empty()) {
      EXPECT_FALSE(places) << c.name;
      continue;
    }
    ASSERT_TRUE(places) << c.name;
    EXPECT_EQ(places->folder, c.folder) << c.name;
    EXPECT_EQ(places->ramps, c.folder + "/3.rampes") << c.name;
    EXPECT_EQ(places->lock, c.folder + "/3.verrou") << c.name;
  }
}

TEST_F(TempDir, StateFolderIsMadePrivateAndNeverFollowsALink) {
  const std::string home = dir_ + "/home";
  // Just the home exists, so MakeFolder has to create both .cache and the folder below it.
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  auto env = [&](const char* name) -> const char* { return std::string(name) == "HOME" ? home.c_str() : nullptr; };
  const auto places = carmelle::PlacesFor(env, ":0");
  ASSERT_TRUE(places);
  ASSERT_TRUE(carmelle::MakeFolder(*places)) << "a missing ~/.cache was not made";
  struct stat info {};
  ASSERT_EQ(stat(places->folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << std::oct << (info.st_mode & 0777);

  std::filesystem::remove(places->folder);
  // The link leads to a real directory of the same user, so a check that follows links, as stat
  // does, would find nothing wrong with it.
  ASSERT_EQ(symlink(dir_.c_str(), places->folder.c_str()), 0);
  EXPECT_FALSE(carmelle::MakeFolder(*places)) << "a link in place of the folder was accepted";
}

TEST_F(TempDir, OneLockHolderAtATimeAndAKilledHolderFreesIt) {
  const std::string path = dir_ + "/0.verrou";
  // Two locks in one process must exclude each other too, which fcntl record locks would not do,
  // since they belong to the process.
  carmelle::InstanceLock first, second;
  ASSERT_EQ(first.Acquire(path), carmelle::InstanceLock::Result::Acquired);
  const std::string holder = Slurp(path);
  EXPECT_EQ(holder, std::to_string(getpid()) + "\n");
  EXPECT_EQ(second.Acquire(path), carmelle::InstanceLock::Result::Busy);
  EXPECT_EQ(Slurp(path), holder) << "a refused start changed the lock file";
  first.Release();
  EXPECT_EQ(second.Acquire(path), carmelle::InstanceLock::Result::Acquired);
  // Must come before the fork: with the lock still held here, the child would report 'n'.
  second.Release();

  // A holder in another process ended by SIGKILL: nothing of it blocks.
  int ready[2];
  // The pipe makes the parent wait until the child has tried the lock; without it the Busy check
  // below would race with the child's start.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    carmelle::InstanceLock lock;
    const char ok = lock.Acquire(path) == carmelle::InstanceLock::Result::Acquired ? 'y' : 'n';
    [[maybe_unused]] ssize_t w = write(ready[1], &ok, 1);
    // Keeps the child alive, and the lock with it, until the parent kills it.
    pause();
    // _exit skips exit handlers and the fixture's TearDown, which would otherwise delete the
    // folder the parent is still using.
    _exit(0);
  }
  // With the parent's write end closed, a child that dies early makes read return 0 instead of
  // blocking for ever.
  close(ready[1]);
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  close(ready[0]);
  ASSERT_EQ(got, 'y');
  EXPECT_EQ(first.Acquire(path), carmelle::InstanceLock::Result::Busy);
  kill(child, SIGKILL);
  // kill returns before the child is gone. Its descriptors are closed by the time waitpid returns,
  // so the next Acquire is not a race.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(first.Acquire(path), carmelle::InstanceLock::Result::Acquired)
      << "the lock of a killed holder still blocks";
  // The new holder's number replaces the dead child's in full, with no digits left over.
  EXPECT_EQ(Slurp(path), std::to_string(getpid()) + "\n");

  // A lock file that cannot be created is reported apart from one that somebody holds.
  EXPECT_EQ(second.Acquire(dir_ + "/none/0.verrou"), carmelle::InstanceLock::Result::Failed);
}

}  // namespace
