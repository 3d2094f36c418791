// SPDX-License-Identifier: GPL-3.0-or-later
// Program lookup by bare name (never in the working directory), detached and
// kept starts, and terminating a kept program through its pidfd.
#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "toolkit/detail/program_start.h"
#include "toolkit/programs.h"

namespace {

namespace fs = std::filesystem;

// Runs the toolkit's program lookup and its starts against throwaway shell scripts in a temporary
// tree. The fixture moves into the tree's cwd directory and remembers PATH; the tests write
// scripts into cwd, bin or exe, then pass a search path straight to FindProgram or set PATH for
// RunProgram. Started programs run on their own time, so the tests follow them through marker
// files or ProgramEnded, polled by WaitFor. The environment and the working directory are
// process-wide, which is why teardown puts both back.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look after the deadline, so that a condition that came true during the final sleep
  // still counts.
  return condition();
}

// Signal 0 delivers nothing and only checks the pid. A zombie still counts as existing, so false
// means that the process has ended and has also been reaped.
bool ProcessExists(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid in the name keeps test processes that run at the same time out of each other's tree.
    root_ = fs::temp_directory_path() / ("orvenne_programs_" + std::to_string(getpid()));
    fs::create_directories(root_ / "cwd");
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "exe");
    oldCwd_ = fs::current_path();
    fs::current_path(root_ / "cwd");
    const char* path = std::getenv("PATH");
    // Copied into a string, because a later setenv may change what getenv's pointer refers to.
    oldPath_ = path != nullptr ? path : "";
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    // Left before the tree is deleted, or the process would stand in a directory that no longer
    // exists.
    fs::current_path(oldCwd_);
    fs::remove_all(root_);
  }
  // An executable shell script; its body runs with $MARK as a file to touch.
  fs::path Script(const fs::path& dir, const std::string& name, const std::string& body, bool executable = true) {
    const fs::path file = dir / name;
    // The unnamed stream closes at the end of this statement, so the script is complete before it
    // can be started; Linux refuses to execute a file still open for writing.
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    chmod(file.c_str(), executable ? 0755 : 0644);
    return file;
  }
  // The scripts' own tools (touch, sleep) stay reachable behind the test's directory.
  void UsePath(const fs::path& dir) const { setenv("PATH", (dir.string() + ":" + oldPath_).c_str(), 1); }
  std::string Marker(const std::string& name) const { return (root_ / name).string(); }

  fs::path root_;
  fs::path oldCwd_;
  std::string oldPath_;
};

TEST_F(Programs, LookupNeverUsesTheWorkingDirectory) {
  Script(root_ / "cwd", "Selvane.exe", "exit 0");
  const std::string bin = (root_ / "bin").string();
  // Shells read an empty PATH entry as the working directory, and ../cwd leads back into it from
  // inside, so a lookup that honoured either would find the script.
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {bin, "only an absolute directory without the program"},
      {".:" + bin, "a dot entry"},
      {":" + bin, "an empty entry"},
      {bin + ":", "a trailing empty entry"},
      {"cwd/..:../cwd", "relative entries"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::detail::FindProgram("Selvane.exe", (root_ / "exe").string(), c.path), "") << c.why;
    setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(tk::RunProgram("Selvane.exe", false), 0) << c.why;
  }
}

TEST_F(Programs, LookupTakesTheExecutablesDirectoryThenPath) {
  const fs::path inBin = Script(root_ / "bin", "Carmelle.exe", "exit 0");
  // The missing first directory has to be passed over, not end the search.
  const std::string path = "/nonexistent:" + (root_ / "bin").string();
  EXPECT_EQ(tk::detail::FindProgram("Carmelle.exe", (root_ / "exe").string(), path), inBin.string());
  // The name now exists in both places, so the result shows which one wins.
  const fs::path inExe = Script(root_ / "exe", "Carmelle.exe", "exit 0");
  EXPECT_EQ(tk::detail::FindProgram("Carmelle.exe", (root_ / "exe").string(), path), inExe.string());
  // Names with a directory part are not bare names.
  EXPECT_EQ(tk::detail::FindProgram("../bin/Carmelle.exe", (root_ / "exe").string(), path), "");
  EXPECT_EQ(tk::detail::FindProgram((root_ / "bin" / "Carmelle.exe").string(), "", path), "");
}

TEST_F(Programs, OnlyRegularExecutableFilesCount) {
  Script(root_ / "bin", "plain.txt", "exit 0", false);
  // Directories normally carry execute permission too, so a check of that bit alone would accept
  // this one.
  fs::create_directories(root_ / "bin" / "folder.exe");
  const std::string path = (root_ / "bin").string();
  EXPECT_EQ(tk::detail::FindProgram("plain.txt", "", path), "");
  EXPECT_EQ(tk::detail::FindProgram("folder.exe", "", path), "");
}

TEST_F(Programs, DetachedStartRunsTheProgramAndLeavesNoChild) {
  Script(root_ / "bin", "Selvane.exe", "touch '" + Marker("ran") + "'");
  UsePath(root_ / "bin");
  EXPECT_EQ(tk::RunProgram("Selvane.exe", false), 1);
  EXPECT_TRUE(WaitFor([&] { return fs::exists(Marker("ran")); }));
  // The program belongs to init, not to us: nothing of ours to reap.
  int status = 0;
  errno = 0;
  // With WNOHANG a child still running would give 0; -1 with ECHILD means that there is no child
  // at all, running or ended.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(Programs, TerminateEndsAKeptProgram) {
  // exec puts sleep in the shell's place under the same pid, so the recorded pid is the one the
  // handle stands for. The 30 seconds outlast the 5 second waits, so sleep cannot end by itself in
  // time to pass the test.
  Script(root_ / "bin", "Carmelle.exe", "echo $$ > '" + Marker("pid") + "'\nexec sleep 30");
  UsePath(root_ / "bin");
  const tk::ProgramId id = tk::RunProgram("Carmelle.exe", true);
  ASSERT_GT(id, 0);
  // The shell creates the file before echo writes to it, so its existence alone does not mean that
  // the pid can be read.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Marker("pid")) && fs::file_size(Marker("pid")) > 0; }));
  pid_t pid = 0;
  std::ifstream(Marker("pid")) >> pid;
  // kill with pid 0 addresses the test's own process group, and ProcessExists would then be true
  // for the wrong process.
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(ProcessExists(pid));
  EXPECT_FALSE(tk::detail::ProgramEnded(id));
  tk::TerminateProgram(id);
  // Ended and reaped: no process, not even a zombie, is left.
  EXPECT_TRUE(WaitFor([&] { return !ProcessExists(pid); }));
  tk::TerminateProgram(id);  // a released handle is ignored
}

TEST_F(Programs, TerminatingAProgramThatAlreadyEndedIsHarmless) {
  Script(root_ / "bin", "quick.exe", "echo $$ > '" + Marker("pid") + "'");
  UsePath(root_ / "bin");
  const tk::ProgramId id = tk::RunProgram("quick.exe", true);
  ASSERT_GT(id, 0);
  ASSERT_TRUE(WaitFor([&] { return tk::detail::ProgramEnded(id); }));
  pid_t pid = 0;
  std::ifstream(Marker("pid")) >> pid;
  tk::TerminateProgram(id);
  EXPECT_FALSE(ProcessExists(pid));  // reaped, no zombie left
}

TEST_F(Programs, UnknownNamesStartNothing) {
  // PATH is replaced, not extended: only the empty bin directory is searched.
  setenv("PATH", (root_ / "bin").string().c_str(), 1);
  EXPECT_EQ(tk::RunProgram("Missing.exe", true), 0);
  EXPECT_EQ(tk::RunProgram("", false), 0);
}

}  // namespace
