// SPDX-License-Identifier: GPL-3.0-or-later
// A draft that cannot be written (a file size limit, a really full disk)
// leaves the draft already on disk byte for byte, no temporary beside it, and
// says so in the status bar until a draft can be written again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "tests/app/app_fixture.h"
#include "toolkit/toolkit.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"

namespace {

using namespace form;

const std::string kDraft = "Orvenne.sqlite.brouillon";
const std::string kNotKept = "Brouillon non enregistré : disque plein";

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Temporaries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (common::IsTemporaryName(entry.path().filename().string())) names.push_back(entry.path().filename().string());
  return names;
}

std::string Wide() { return tk::StatusText(StatusBarMain, StatusWide); }

// Writes with an edit too large for what the disk still takes, then checks
// what stayed and what the bar says; then frees the disk and writes again.
template <class Block, class Free>
void ExpectDraftKeptThroughFailure(tk::test::ScriptedClock& clock, Block block, Free free) {
  tk::SetControlText(FieldName, "Saturne");
  ASSERT_TRUE(clock.FireTimer(WindowMain, TimerDraft));
  const std::string old = Bytes(kDraft);
  ASSERT_FALSE(old.empty()) << "no first draft";
  const std::string before = Wide();

  const std::string large(200 * 1024, 'd');
  tk::SetControlText(FieldDetails, large);
  block();
  clock.FireTimer(WindowMain, TimerDraft);
  const std::string afterFailure = Bytes(kDraft);
  const std::string said = Wide();
  const std::vector<std::string> left = Temporaries();
  free();

  EXPECT_EQ(afterFailure.size(), old.size()) << "the draft on disk changed size";
  EXPECT_TRUE(afterFailure == old) << "the draft on disk changed";
  EXPECT_EQ(said, kNotKept);
  EXPECT_TRUE(left.empty()) << "left " << left.front();

  clock.FireTimer(WindowMain, TimerDraft);
  EXPECT_GT(Bytes(kDraft).size(), large.size()) << "no draft once the disk had room again";
  EXPECT_EQ(Wide(), before) << "the bar still says the draft is not kept";
}

// The file size limit stops the writer midway, as a full disk would.
class DraftUnderASizeLimit : public apptest::StartedShell {};

TEST_F(DraftUnderASizeLimit, TheOldDraftStaysAndTheStatusBarSaysSo) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ExpectDraftKeptThroughFailure(
      clock,
      [&] {
        sigaction(SIGXFSZ, &ignore, &previous);
        const rlimit small{64 * 1024, saved.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0) << std::strerror(errno);
      },
      [&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &previous, nullptr);
      });
}

// A real full file system: a small tmpfs over the working directory, which
// needs root; the sheet file and the draft live on it.
class DraftOnAFullDisk : public apptest::ShellTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    folder_ = directory.path().string();
    if (mount("orvenne-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0700") != 0)
      GTEST_SKIP() << "no tmpfs could be mounted on " << folder_ << ": " << std::strerror(errno);
    mounted_ = true;
    // The working directory was the folder under the mount.
    std::filesystem::current_path(folder_);
    int status = -1;
    ASSERT_TRUE(app::StartUp(*program, status)) << "start-up ended with status " << status;
    program->backup.Finish();
  }
  void TearDown() override {
    if (mounted_) {
      apptest::ShellTest::TearDown();
      std::filesystem::current_path("/");
      umount2(folder_.c_str(), MNT_DETACH);
    }
  }

  // Fills the file system until it refuses another byte.
  static void Fill() {
    std::ofstream filler("remplissage", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }

  std::string folder_;
  bool mounted_ = false;
};

TEST_F(DraftOnAFullDisk, TheOldDraftStaysAndTheStatusBarSaysSo) {
  ExpectDraftKeptThroughFailure(clock, [] { Fill(); }, [] { std::filesystem::remove("remplissage"); });
}

}  // namespace
