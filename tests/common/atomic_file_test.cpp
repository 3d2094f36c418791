// SPDX-License-Identifier: GPL-3.0-or-later
// The atomic writer's promises, the whole-file reader's refusals and FolderOf,
// each shown on real files in a scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/leftover_temporaries.h"
#include "common/path_parts.h"
#include "common/whole_file.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the atomic writer, the clearer of leftovers, the whole-file reader and the path helpers,
// the file tests on real nodes in a scratch folder held by the fixture. A writing test puts its
// starting files, writes through ReplaceFile or through an AtomicFile and its Commit, then reads
// back bytes, node kinds or the folder's names. Comparing the full set of names is what reveals a
// temporary left behind, so a test that adds a file must add its name there too. Failures are told
// apart by the step that failed and the system's error number.
class AtomicFileTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-atomic"};

  std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary object, closed at the end of this statement, so the bytes are in
    // the file before the tested code looks. A failed write is not reported here and shows only in
    // a later comparison.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    // A file that cannot be opened reads as an empty string. Where missing and empty must be told
    // apart, ask Names.
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    // The iterator gives hidden names too, so a temporary starting with a dot is seen. It does not
    // go down into folders: "taken/inside" counts only as "taken".
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(AtomicFileTest, ReplacesTheWholeContentAndLeavesNothingBeside) {
  ASSERT_TRUE(folder_.Made());
  // Much longer than the three new bytes, so a write over the old file without cutting it would
  // leave a tail of "o".
  Put("notes.txt", std::string(1000, 'o'));
  const common::FileStatus written = common::ReplaceFile(Path("notes.txt"), "new");
  ASSERT_TRUE(written.ok()) << written.reason;
  EXPECT_EQ(Get("notes.txt"), "new");
  EXPECT_EQ(Names(), std::set<std::string>{"notes.txt"});
}

TEST_F(AtomicFileTest, PiecesWrittenBeyondTheBufferArriveInOrder) {
  std::string expected;
  {
    common::AtomicFile file(Path("big.bin"));
    for (int i = 0; i < 3000; ++i) {
      // Lengths run from 2 bytes ("0" and a newline) to 101, some 157,000 in all, so the pieces do
      // not line up with a buffer of round size. The numbers in front make a lost or swapped piece
      // visible.
      const std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x') + "\n";
      expected += piece;
      ASSERT_TRUE(file.Write(piece)) << file.Status().reason;
    }
    const std::string large(200000, 'L');  // larger than the buffer: written straight through
    expected += large;
    // The small pieces still waiting in the buffer must go out before this block, or the order
    // breaks.
    ASSERT_TRUE(file.Write(large));
    ASSERT_TRUE(file.Commit().ok()) << file.Status().reason;
  }
  EXPECT_EQ(Get("big.bin"), expected);
}

TEST_F(AtomicFileTest, AWriterDroppedWithoutCommitLeavesTheOldFile) {
  Put("sheet.csv", "old");
  {
    common::AtomicFile file(Path("sheet.csv"));
    ASSERT_TRUE(file.Status().ok()) << file.Status().reason;
    // The temporary is there from construction on, before the first Write.
    EXPECT_TRUE(fs::exists(file.TemporaryPath())) << file.TemporaryPath();
    // Ties the name the writer really makes to the shape that IsTemporaryName accepts.
    EXPECT_TRUE(common::IsTemporaryName(fs::path(file.TemporaryPath()).filename().string(), "sheet.csv"))
        << file.TemporaryPath();
    // The block ends here with no Commit, so it is the destructor that has to remove the temporary
    // before the names are read.
    file.Write("half a tab");
  }
  EXPECT_EQ(Get("sheet.csv"), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"sheet.csv"});
}

TEST_F(AtomicFileTest, AFailedRenameKeepsTheOldTargetAndRemovesTheTemporary) {
  // A folder that takes the target's place while the file is written (one
  // there from the start is refused at once): rename of a file over it fails.
  common::AtomicFile file(Path("taken"));
  file.Write("new");
  fs::create_directory(Path("taken"));
  // The file inside shows afterwards that the folder was neither emptied nor replaced.
  Put("taken/inside", "kept");
  const common::FileStatus written = file.Commit();
  EXPECT_EQ(written.step, common::FileStep::Place) << written.reason;
  EXPECT_EQ(written.error, EISDIR) << written.reason;
  EXPECT_EQ(Get("taken/inside"), "kept");
  // The writer is still alive at this point, so the temporary was removed by the failing Commit
  // and not by the destructor.
  EXPECT_EQ(Names(), std::set<std::string>{"taken"});
}

TEST_F(AtomicFileTest, AMissingFolderFailsAtCreationWithTheSystemReason) {
  const common::FileStatus written = common::ReplaceFile(Path("no/such/file"), "x");
  EXPECT_EQ(written.step, common::FileStep::Create);
  EXPECT_EQ(written.error, ENOENT);
  // The C library's wording for ENOENT in the default locale; under a translated one this
  // comparison would differ.
  EXPECT_EQ(written.reason, "No such file or directory");
}

TEST_F(AtomicFileTest, WritersToOneFolderAtOnceEachGetTheirOwnTemporary) {
  constexpr int kWriters = 8;
  std::vector<std::unique_ptr<common::AtomicFile>> files;
  std::set<std::string> temporaries;
  for (int i = 0; i < kWriters; ++i) {
    // All eight are open on one target at the same time, so a temporary named from the target
    // alone would be shared and the set would come out smaller than eight.
    files.push_back(std::make_unique<common::AtomicFile>(Path("same.xml")));
    ASSERT_TRUE(files.back()->Status().ok()) << files.back()->Status().reason;
    temporaries.insert(files.back()->TemporaryPath());
  }
  EXPECT_EQ(temporaries.size(), static_cast<std::size_t>(kWriters)) << "two writers shared a temporary";
  // Each writes its own content through its own file, interleaved.
  for (int round = 0; round < 100; ++round)
    for (int i = 0; i < kWriters; ++i) files[static_cast<std::size_t>(i)]->Write(std::string(1000, char('a' + i)));
  // Each commit puts its file over the one before, so the target ends up with the content of a
  // single writer.
  for (auto& file : files) ASSERT_TRUE(file->Commit().ok()) << file->Status().reason;
  const std::string last = Get("same.xml");
  // 100 rounds of 1000 bytes. The size is asserted first because front() below must not be called
  // on an empty string.
  ASSERT_EQ(last.size(), 100000u);
  // Whichever writer came last, its one letter must fill the file; the test does not say which
  // letter.
  EXPECT_EQ(last, std::string(100000, last.front())) << "the contents of two writers were mixed";
  EXPECT_EQ(Names(), std::set<std::string>{"same.xml"});
}

TEST_F(AtomicFileTest, ALinkIsReplacedNotFollowed) {
  Put("real.txt", "the file the link points to");
  fs::create_symlink(Path("real.txt"), Path("link.txt"));
  // The new file takes the link's own name, so the file it pointed to keeps its bytes.
  ASSERT_TRUE(common::ReplaceFile(Path("link.txt"), "new").ok());
  EXPECT_FALSE(fs::is_symlink(Path("link.txt"))) << "the link is still there";
  EXPECT_EQ(Get("link.txt"), "new");
  EXPECT_EQ(Get("real.txt"), "the file the link points to");
}

TEST_F(AtomicFileTest, NewOnlyRefusesAnExistingTargetAndPlacesAMissingOne) {
  Put("backup.sqlite", "first");
  {
    common::AtomicFile file(Path("backup.sqlite"), common::Placement::NewOnly);
    file.Write("second");
    const common::FileStatus placed = file.Commit();
    // The target was there from the start, yet the refusal comes at the placing step inside
    // Commit.
    EXPECT_EQ(placed.step, common::FileStep::Place);
    EXPECT_EQ(placed.error, EEXIST) << placed.reason;
  }
  EXPECT_EQ(Get("backup.sqlite"), "first");
  // A dangling link counts as taken too: it is a name in the folder.
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  common::AtomicFile onLink(Path("dangling"), common::Placement::NewOnly);
  // Nothing was written, and the commit is still refused for the name alone.
  EXPECT_EQ(onLink.Commit().error, EEXIST);
  // A writer that went through the link would have created this file.
  EXPECT_FALSE(fs::exists(Path("nowhere")));

  common::AtomicFile fresh(Path("other.sqlite"), common::Placement::NewOnly, 0600);
  fresh.Write("third");
  ASSERT_TRUE(fresh.Commit().ok()) << fresh.Status().reason;
  EXPECT_EQ(Get("other.sqlite"), "third");
  struct stat info {};
  ASSERT_EQ(stat(Path("other.sqlite").c_str(), &info), 0);
  // st_mode also carries the kind of node; the mask keeps the nine permission bits, which must be
  // those given to the constructor.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(), (std::set<std::string>{"backup.sqlite", "dangling", "other.sqlite"}));
}

// The kind of node at path, without following a link.
mode_t KindAt(const std::string& path) {
  struct stat info {};
  // No kind of node has the value 0, so 0 means that nothing could be looked up there, and a
  // vanished node fails the comparisons.
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// A FIFO, a character device and a stream named through /proc are written
// where they are: the reader gets every byte and the node stays what it was.
// The devices are reached through links in the scratch folder, so that a
// writer that replaced its target would only ever replace the link.
TEST_F(AtomicFileTest, StreamsAreWrittenInPlaceAndNeverReplaced) {
  ASSERT_TRUE(folder_.Made());
  // A Linux pipe holds 65,536 bytes by default, so 20,000 fit. This matters because the same
  // thread reads only after the writer has returned: more than the pipe holds could not be taken
  // in.
  const std::string content(20000, 's');

  ASSERT_EQ(mkfifo(Path("pipe.csv").c_str(), 0600), 0);
  // The reader is there first, so the writer's open need not wait; the
  // content fits the pipe's buffer.
  const int reader = open(Path("pipe.csv").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const common::FileStatus piped = common::ReplaceFile(Path("pipe.csv"), content);
  EXPECT_TRUE(piped.ok()) << piped.reason;
  // The ten spare bytes let a writer that sends too much show up as a longer read.
  std::string got(content.size() + 10, '\0');
  const ssize_t read = ::read(reader, got.data(), got.size());
  close(reader);
  EXPECT_EQ(read, static_cast<ssize_t>(content.size())) << "the pipe's reader got " << read << " bytes";
  EXPECT_EQ(KindAt(Path("pipe.csv")), static_cast<mode_t>(S_IFIFO)) << "the FIFO was replaced";

  fs::create_symlink("/dev/null", Path("null-link"));
  const common::FileStatus nulled = common::ReplaceFile(Path("null-link"), content);
  EXPECT_TRUE(nulled.ok()) << nulled.reason;
  EXPECT_EQ(KindAt(Path("null-link")), static_cast<mode_t>(S_IFLNK)) << "the link to /dev/null was replaced";

  // A full device reports a full disk, where it is.
  fs::create_symlink("/dev/full", Path("full-link"));
  const common::FileStatus full = common::ReplaceFile(Path("full-link"), content);
  // /dev/full opens normally and fails only when written to, hence the Write step and not an
  // earlier one.
  EXPECT_EQ(full.step, common::FileStep::Write) << full.reason;
  EXPECT_EQ(full.error, ENOSPC) << full.reason;
  EXPECT_EQ(KindAt(Path("full-link")), static_cast<mode_t>(S_IFLNK)) << "the link to /dev/full was replaced";

  // /dev/stdout and its kin: the program's own output, whatever it is.
  const int out = open(Path("redirected.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(out, 0);
  const common::FileStatus streamed = common::ReplaceFile("/proc/self/fd/" + std::to_string(out), "through the descriptor");
  // The descriptor stays open until the writer has returned, since its name under /proc/self/fd
  // exists only while it is open.
  close(out);
  EXPECT_TRUE(streamed.ok()) << streamed.reason;
  EXPECT_EQ(Get("redirected.txt"), "through the descriptor");
  EXPECT_EQ(Names(), (std::set<std::string>{"full-link", "null-link", "pipe.csv", "redirected.txt"}));
}

TEST_F(AtomicFileTest, AFolderASocketAndABlockDeviceAreRefusedUntouched) {
  ASSERT_TRUE(folder_.Made());
  fs::create_directory(Path("dossier.csv"));
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("prise.csv");
  // Strictly less, to leave room for the ending zero: the copy below does not add one, but the
  // address was zeroed when it was declared.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    std::string name;
    mode_t kind;
    int error;
  };
  // A vector and not an array, because the block device row is added only where mknod succeeds,
  // which normally takes privileges.
  std::vector<Case> cases = {{"dossier.csv", S_IFDIR, EISDIR}, {"prise.csv", S_IFSOCK, ENXIO}};
  // A node of its own for a loop device, where the system lets one be made.
  if (mknod(Path("disque.csv").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0)
    cases.push_back({"disque.csv", S_IFBLK, ENODEV});
  for (const Case& c : cases) {
    const common::FileStatus written = common::ReplaceFile(Path(c.name), "x");
    // The refusal falls at the Check step, and the comparison of names at the end shows that no
    // temporary stays behind.
    EXPECT_EQ(written.step, common::FileStep::Check) << c.name << ": " << written.reason;
    EXPECT_EQ(written.error, c.error) << c.name << ": " << written.reason;
    EXPECT_EQ(KindAt(Path(c.name)), c.kind) << c.name << " was replaced";
  }
  close(sock);
  std::set<std::string> expected;
  // Built from the rows, so the expected names fit whether or not the block device could be made.
  for (const Case& c : cases) expected.insert(c.name);
  EXPECT_EQ(Names(), expected) << "a temporary was left beside";
}

// A writer's temporary is its own while it runs: a clearer of leftovers in
// the same folder takes only those of writers that are gone.
TEST_F(AtomicFileTest, LeftoversGoButALiveWritersTemporaryStays) {
  ASSERT_TRUE(folder_.Made());
  common::AtomicFile live(Path("fiches.csv"));
  ASSERT_TRUE(live.Status().ok()) << live.Status().reason;
  live.Write(std::string(100000, 'l'));
  // The name has the shape of a writer's temporary, six letters or digits before ".tmp", but no
  // writer holds it.
  Put(".fiches.csv.Dead00.tmp", "left by a killed export");
  // The condition says yes to whatever it is asked, so it is the clearer itself that must spare
  // the live writer's file.
  const std::vector<std::string> removed =
      common::RemoveLeftoverTemporaries(folder_.Path(), [](std::string_view) { return true; });
  EXPECT_EQ(removed, std::vector<std::string>{".fiches.csv.Dead00.tmp"});
  // Committing after the clearing is the real proof: the rename needs the temporary to be still
  // under its name.
  const common::FileStatus committed = live.Commit();
  ASSERT_TRUE(committed.ok()) << "the live writer lost its temporary: " << committed.reason;
  EXPECT_EQ(Get("fiches.csv"), std::string(100000, 'l'));
  EXPECT_EQ(Names(), std::set<std::string>{"fiches.csv"});
}

TEST(TemporaryName, ShapeIsRecognisedAndNothingElse) {
  struct Case {
    const char* name;
    // An empty target asks for the shape alone; a given one must also match the name inside, so
    // journal.csv does not claim the temporary of journal.xml.
    const char* target;
    bool expected;
  };
  const Case cases[] = {
      {".journal.xml.a8Zq0K.tmp", "", true},
      {".journal.xml.a8Zq0K.tmp", "journal.xml", true},
      {".journal.xml.a8Zq0K.tmp", "journal.csv", false},
      {"journal.xml.a8Zq0K.tmp", "", false},   // not hidden
      {".journal.xml.a8Zq0.tmp", "", false},   // five characters
      {".journal.xml.a8Z-0K.tmp", "", false},  // not a letter or digit
      {".journal.xml.a8Zq0K.part", "", false},
      {"..a8Zq0K.tmp", "", false},  // no name
  };
  for (const Case& c : cases)
    EXPECT_EQ(common::IsTemporaryName(c.name, c.target), c.expected) << c.name << " for " << c.target;
}

TEST(FolderOf, GivesTheFolderPartOfAPath) {
  // A path ending in a slash has an empty last part, so "a/b/" gives "a/b", where the dirname
  // command would say "a". Doubled slashes before the last part are dropped, but the root stays
  // "/", and a bare name gives ".".
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/c", "a/b"}, {"/c", "/"}, {"c", "."}, {"a//c", "a"}, {"a/b/", "a/b"}, {"//c", "/"}, {"/a/b.xml", "/a"}};
  for (const auto& [path, folder] : cases) EXPECT_EQ(common::FolderOf(path), folder) << path;
  EXPECT_EQ(common::FileNameOf("/a/b.xml"), "b.xml");
  EXPECT_EQ(common::FileNameOf("b.xml"), "b.xml");
}

TEST_F(AtomicFileTest, ReadWholeFileGivesEveryByteAndRefusesWhatItMust) {
  // The length is given because the second byte is zero: built from the literal alone, the string
  // would stop after "a".
  const std::string content("a\0b\xff\n", 5);
  Put("bytes.bin", content);
  // The limit is inclusive: five bytes pass with a limit of 5, and the first row below refuses
  // them with 4.
  const common::FileBytes read = common::ReadWholeFile(Path("bytes.bin"), 5);
  ASSERT_TRUE(read.ok()) << read.status.reason;
  EXPECT_EQ(read.bytes, content);

  fs::create_symlink(Path("bytes.bin"), Path("link.bin"));
  // Nobody writes to this FIFO, and a plain open for reading would wait for a writer without end.
  // The reader has to come back with EINVAL instead.
  mkfifo(Path("fifo").c_str(), 0600);
  struct Case {
    std::string path;
    std::uint64_t limit;
    common::Links links;
    common::FileStep step;
    int error;
  };
  const Case cases[] = {
      {Path("bytes.bin"), 4, common::Links::Follow, common::FileStep::Check, EFBIG},
      {Path("missing.bin"), 100, common::Links::Follow, common::FileStep::Open, ENOENT},
      {folder_.Path(), 100, common::Links::Follow, common::FileStep::Check, EISDIR},
      {Path("fifo"), 100, common::Links::Follow, common::FileStep::Check, EINVAL},
      {Path("link.bin"), 100, common::Links::Refuse, common::FileStep::Open, ELOOP},
  };
  for (const Case& c : cases) {
    const common::FileBytes refused = common::ReadWholeFile(c.path, c.limit, c.links);
    EXPECT_EQ(refused.status.step, c.step) << c.path << ": " << refused.status.reason;
    EXPECT_EQ(refused.status.error, c.error) << c.path << ": " << refused.status.reason;
    // A refused read hands over no bytes at all, not even those that would fit the limit.
    EXPECT_TRUE(refused.bytes.empty()) << c.path;
  }
  EXPECT_EQ(common::ReadWholeFile(Path("link.bin"), 100).bytes, content) << "a link is read through by default";
}

}  // namespace
