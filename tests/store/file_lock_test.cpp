// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet file's lock: one holder at a time, none left behind by a killed holder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/file_lock.h"
#include "tests/support/scratch_folder.h"

namespace store::test {
namespace {

namespace fs = std::filesystem;
using Missing = SheetFileLock::Missing;

// SheetFileLock is taken, refused and released, first between objects of one process and then
// against a forked child that is killed while holding it. Each result is turned into its name
// here, so a failed expectation prints a word instead of a number. The path names no file at
// first, which lets a test see whether Acquire creates one.
const char* Name(LockResult result) {
  switch (result) {
    case LockResult::Held:
      return "Held";
    case LockResult::HeldElsewhere:
      return "HeldElsewhere";
    case LockResult::Unavailable:
      return "Unavailable";
  }
  // Reached only by a value outside the enumerators. Without a default label, compilers can warn
  // when a new enumerator is not handled.
  return "?";
}

class FileLockTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-lock"};  // first made, last removed
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    dir_ = folder_.Path();
    path_ = dir_ + "/Orvenne.sqlite";
  }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
  std::string path_;
};

TEST_F(FileLockTest, OneHolderAtATime) {
  SheetFileLock first;
  EXPECT_STREQ(Name(first.Acquire(path_, Missing::Skip)), "Unavailable");
  EXPECT_FALSE(fs::exists(path_)) << "a lock that may not create the file made it";
  EXPECT_STREQ(Name(first.Acquire(path_, Missing::Create)), "Held");
  ASSERT_TRUE(fs::is_regular_file(path_));
  // Creating the file for the lock must write nothing into it.
  EXPECT_EQ(fs::file_size(path_), 0u);
  EXPECT_STREQ(Name(first.Acquire(path_, Missing::Skip)), "Held") << "taken again by its holder";

  // Another open of the same file, as another program would make.
  SheetFileLock second;
  EXPECT_STREQ(Name(second.Acquire(path_, Missing::Skip)), "HeldElsewhere");
  EXPECT_STREQ(Name(second.Acquire(path_, Missing::Create)), "HeldElsewhere");
  EXPECT_FALSE(second.Held());
  // The same second object that was just refused must succeed once the first lets go.
  first.Release();
  EXPECT_STREQ(Name(second.Acquire(path_, Missing::Skip)), "Held");

  SheetFileLock folder;
  EXPECT_STREQ(Name(folder.Acquire(dir_, Missing::Create)), "Unavailable") << "a directory is no sheet file";
}

// The holder is another process; killed, it leaves nothing that blocks.
TEST_F(FileLockTest, KilledHolderLeavesNoStaleLockAndTheFileAsItWas) {
  { std::ofstream(path_, std::ios::binary) << "contenu"; }
  // The child reports through this pipe once it has tried the lock. Without that wait, the parent
  // could ask first and get it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    SheetFileLock lock;
    const char answer = lock.Acquire(path_, Missing::Skip) == LockResult::Held ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    // pause returns after a handled signal, hence the loop. The child never returns into
    // GoogleTest, so it does not run the fixture's cleanup on the shared folder.
    for (;;) pause();
  }
  // With the parent's write end closed, read returns 0 if the child dies before answering, instead
  // of blocking for good.
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  ASSERT_EQ(answer, 'y') << "the holder could not take the lock";

  SheetFileLock lock;
  EXPECT_STREQ(Name(lock.Acquire(path_, Missing::Create)), "HeldElsewhere");
  ASSERT_EQ(kill(holder, SIGKILL), 0);
  int status = 0;
  // Waiting until the child has ended matters: kill only sends the signal, and the lock could
  // still be held just after it.
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_STREQ(Name(lock.Acquire(path_, Missing::Skip)), "Held");
  EXPECT_EQ(Contents(), "contenu") << "taking the lock changed the file";
}

}  // namespace
}  // namespace store::test
