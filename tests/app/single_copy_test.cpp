// SPDX-License-Identifier: GPL-3.0-or-later
// Two real programs on one sheet file: the second leaves it alone and ends
// with status 0; a killed first one does not block the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/app/app_fixture.h"

#ifndef ORVENNE_EXECUTABLE
#error "ORVENNE_EXECUTABLE must name the built program"
#endif

namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the program in the current folder on the offscreen platform.
pid_t StartFirstCopy() {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(ORVENNE_EXECUTABLE, "orvenne", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// True once the program's start has written all it writes to a new file: the
// table first, then the search index, made in one transaction after it.
bool HasStarted(const std::string& path) {
  sqlite3* db = nullptr;
  int found = 0;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('orvenne', 'orvenne_recherche')",
                           -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
      found = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return found == 2;
}

// Runs a second copy without a display: its standard error, then "status=N".
std::string RunSecondCopyWithoutDisplay() {
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") +
                              ORVENNE_EXECUTABLE + "' 2>&1 >/dev/null; echo \"status=$?\"";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

TEST(SecondCopy, LeavesTheFileAloneAndEndsWithStatusZeroUntilTheFirstIsKilled) {
  apptest::TemporaryDirectory directory;
  const std::string path = (directory.path() / "Orvenne.sqlite").string();
  const pid_t first = StartFirstCopy();
  ASSERT_GT(first, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool started = false;
  while (!(started = HasStarted(path)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!started) kill(first, SIGKILL);
  ASSERT_TRUE(started) << "the first copy did not finish its start within 30 s";

  const std::string before = Contents(path);
  const auto changed = fs::last_write_time(path);
  const std::string output = RunSecondCopyWithoutDisplay();
  EXPECT_EQ(output, "orvenne: Orvenne a déjà ouvert la base de données « " + path +
                        " ». Utilisez la fenêtre d'Orvenne déjà ouverte : deux programmes sur le même fichier "
                        "effaceraient les modifications l'un de l'autre.\nstatus=0\n");
  EXPECT_TRUE(Contents(path) == before) << "the second copy changed the file";
  EXPECT_EQ(fs::last_write_time(path), changed) << "the second copy wrote to the file";
  const std::vector<std::string> expectedEntries = {"Orvenne.sqlite"};
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(directory.path())) entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, expectedEntries) << "a file was added beside the sheets";

  // Killed, the first copy holds nothing: the next start goes on to look for
  // a display (and, here, finds none).
  ASSERT_EQ(kill(first, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  const std::string next = RunSecondCopyWithoutDisplay();
  EXPECT_EQ(next.find("déjà ouvert"), std::string::npos) << next;
  EXPECT_NE(next.find("aucun écran disponible"), std::string::npos) << next;
  EXPECT_NE(next.find("status=2"), std::string::npos) << next;
}

}  // namespace
