// SPDX-License-Identifier: GPL-3.0-or-later
// File helpers: sizes, empty files with the system's reason, whole reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "toolkit/files.h"

namespace {

namespace fs = std::filesystem;

// Runs the file helpers on real files in a temporary folder that is made before each test and
// removed with its contents afterwards. Path turns a bare name into a path in that folder, and
// Write prepares input through the standard library, so a helper is not checked against its own
// output. Failures are provoked with missing files, missing parent folders and a directory in
// place of a file.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("orvenne_files_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& content) const {
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // helpers find the complete file.
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  fs::path dir_;
};

TEST_F(Files, SizeTellsMissingFilesAndDirectoriesApart) {
  Write("five.bin", "12345");
  Write("empty.bin", "");
  // An existing file gives its length, even 0, so failures need negative values: -1 for nothing at
  // that path, the empty path included, and -2 for a directory.
  struct Case {
    std::string path;
    std::int64_t size;
  } cases[] = {
      {Path("five.bin"), 5},
      {Path("empty.bin"), 0},
      {Path("missing.bin"), -1},
      {dir_.string(), -2},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::FileSize(c.path), c.size) << c.path;
}

TEST_F(Files, CreateEmptyFileTruncatesAndReportsTheSystemsReason) {
  Write("full.bin", "data");
  std::string reason;
  EXPECT_TRUE(tk::CreateEmptyFile(Path("full.bin"), &reason));
  EXPECT_EQ(tk::FileSize(Path("full.bin")), 0);
  EXPECT_TRUE(tk::CreateEmptyFile(Path("new.bin")));
  EXPECT_EQ(tk::FileSize(Path("new.bin")), 0);
  EXPECT_FALSE(tk::CreateEmptyFile(Path("no/such/dir/file.bin"), &reason));
  // This is the C library's English text, so the check relies on messages not being translated.
  EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(Files, ReadWholeFileGivesEveryByte) {
  // The length must be given: without it the string would end at the zero byte and hold only the
  // letter a.
  const std::string content("a\0b\xff\n", 5);
  Write("bytes.bin", content);
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(tk::ReadWholeFile(Path("bytes.bin"), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  std::string reason;
  EXPECT_FALSE(tk::ReadWholeFile(Path("missing.bin"), bytes, &reason));
  // The vector still held five bytes from the read before, so a failed read has to clear it.
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_FALSE(tk::ReadWholeFile(dir_.string(), bytes, &reason));
  EXPECT_EQ(reason, "Is a directory");
}

TEST_F(Files, AtomicWriteReplacesTheWholeFileAndLeavesNothingBeside) {
  // At 38 bytes against 5, the old text would leave a tail behind if the new bytes were merely
  // written over it.
  Write("draft", "old contents, longer than the new ones");
  const std::vector<unsigned char> bytes = {'n', 0, 'e', 0xff, 'w'};
  std::string reason;
  ASSERT_TRUE(tk::WriteFileAtomically(Path("draft"), bytes, &reason)) << reason;
  std::vector<unsigned char> back;
  ASSERT_TRUE(tk::ReadWholeFile(Path("draft"), back));
  EXPECT_EQ(back, bytes);
  std::vector<std::string> names;
  // The folder held only this file, so any other name listed was left by the write.
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"draft"}) << "a temporary file was left in the folder";

  EXPECT_FALSE(tk::WriteFileAtomically(Path("no/such/dir/draft"), bytes, &reason));
  EXPECT_FALSE(reason.empty());

  EXPECT_TRUE(tk::RemoveFile(Path("draft")));
  EXPECT_EQ(tk::FileSize(Path("draft")), -1);
  EXPECT_TRUE(tk::RemoveFile(Path("draft"))) << "removing a missing file is no failure";
}

TEST_F(Files, ExecutableAndCurrentDirectories) {
  EXPECT_EQ(tk::ExecutableDirectory(), fs::read_symlink("/proc/self/exe").parent_path().string());
  EXPECT_EQ(tk::CurrentDirectory(), fs::current_path().string());
}

}  // namespace
