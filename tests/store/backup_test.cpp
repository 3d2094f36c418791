// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of a sheet file: the names, a copy taken while another connection
// keeps writing, refusals, the integrity check and the daily copies.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/atomic_file.h"
#include "store/backup.h"
#include "store/sheet_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_store_probe.h"

namespace store::test {
namespace {

namespace fs = std::filesystem;

// Tests how copies of a sheet file are named, taken, checked and cleared away. BackupTest gives
// each test its own scratch folder with an open sheet file and an empty folder for copies, and its
// Numbered sheets can be rebuilt from their number to compare with what a copy holds. The backup
// code is reached through a separate read-only connection, through the store itself, or through
// the store's own connection as SheetStoreProbe hands it out. Times are passed in rather than read
// from a clock, which fixes the file names and lets a week of daily copies run at once.
TEST(BackupNames, FormAndRecognition) {
  EXPECT_EQ(BackupFileName({2026, 12, 5, 9, 3, 7}), "Orvenne-2026-12-05-090307.sqlite");
  EXPECT_EQ(BackupFileName({2027, 1, 31, 23, 59, 59}), "Orvenne-2027-01-31-235959.sqlite");
  struct Case {
    const char* name;
    bool ours;
  };
  // Recognition goes by shape alone: the date of zeros is accepted, so digits are required but not
  // a real calendar day. The refused names cover a different case, a missing or extra digit, a
  // wrong separator and text before or after the name.
  const Case cases[] = {
      {"Orvenne-2026-12-05-090307.sqlite", true},
      {"Orvenne-0000-00-00-000000.sqlite", true},
      {"Orvenne.sqlite", false},
      {"orvenne-2026-12-05-090307.sqlite", false},
      {"Orvenne-2026-12-05-090307.sqlite-journal", false},
      {"Orvenne-2026-12-05-090307.sqlite.a1B2c3", false},
      {"Orvenne-2026-12-05-09030.sqlite", false},
      {"Orvenne-2026-12-05-0903077.sqlite", false},
      {"Orvenne-2026-12-05_090307.sqlite", false},
      {"Orvenne-2026-1a-05-090307.sqlite", false},
      {"Orvenne-2026-12-05-090307.SQLITE", false},
      {"xOrvenne-2026-12-05-090307.sqlite", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBackupFileName(c.name), c.ours) << "«" << c.name << "»";
}

class BackupTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"orvenne-backup"};  // first made, last removed
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // folder and the open store.
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    dir_ = folder_.Path();
    file_ = dir_ + "/Orvenne.sqlite";
    fs::create_directory(dir_ + "/copies");
    const OpenStatus open = sheets_.Open(file_);
    ASSERT_TRUE(open.ok()) << open.status.message;
    Quick(sheets_);
  }
  // Durability is not what these tests look at; syncs would only slow them.
  static void Quick(SheetStore& sheets) { SheetStoreProbe::Connection(sheets).Exec("PRAGMA synchronous=OFF"); }
  // Lets go of the sheet file while the scratch folder still exists; the members are destroyed
  // only after this.
  void TearDown() override {
    sheets_.Close();
  }

  // Builds a sheet from n alone, so a reader can make the expected one again. Every text names
  // both the sheet and its column, which shows up mixed rows or fields. The photo's fill byte
  // wraps at 256 but its length does not: sheet 300 has 4300 bytes of value 44.
  static Sheet Numbered(int n) {
    Sheet sheet;
    for (const SheetField field : kSheetFields) sheet[field] = "fiche " + std::to_string(n) + " " + ColumnName(field);
    sheet.photo.assign(static_cast<std::size_t>(4000 + n), static_cast<unsigned char>(n));
    return sheet;
  }

  // Sorted because a directory iterator gives no fixed order. A missing folder and an empty one
  // both give an empty list, so tests that must tell them apart ask fs::exists.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A file that cannot be opened reads as an empty string.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  SheetStore sheets_;
  std::string dir_;
  std::string file_;
};

// The copy is the file at one moment: a run of the writer's sheets from the
// first, each one whole, and the check passes.
TEST_F(BackupTest, CopyTakenWhileAnotherConnectionWritesIsWholeAndChecked) {
  // These sheets are in the file before the writer starts at 31, so at any moment the file should
  // hold an unbroken run from 1.
  for (int n = 1; n <= 30; ++n) ASSERT_TRUE(sheets_.Insert(Numbered(n)).ok());
  std::atomic<bool> stop{false};
  std::atomic<int> written{30};
  std::string writerError;
  std::thread writer([&] {
    SheetStore other;
    if (!other.Open(file_).ok()) {
      writerError = "the writer could not open the file";
      return;
    }
    // The synchronous setting belongs to a connection, not to the file, so this second connection
    // needs it too.
    Quick(other);
    // The upper bound ends the writer even if stop is never set.
    for (int n = 31; !stop.load() && n < 5000; ++n) {
      const auto inserted = other.Insert(Numbered(n));
      if (!inserted.ok()) {
        writerError = "sheet " + std::to_string(n) + ": " + inserted.status.message;
        return;
      }
      // Stored only after the insert has returned, so the file may briefly hold one sheet more
      // than this number says.
      written.store(n);
    }
  });
  while (written.load() < 40 && writerError.empty()) std::this_thread::yield();

  sql::Database source;
  ASSERT_TRUE(source.OpenReadOnly(file_)) << source.LastError();
  // The reader can meet the writer's lock; with a timeout it waits for it instead of failing at
  // once.
  source.SetBusyTimeout(kBusyTimeoutMs);
  // Read just before and just after the backup, the two numbers bracket what the copy may hold.
  const int before = written.load();
  const BackupResult backup = BackupInto(source, dir_ + "/copies", {2026, 12, 15, 11, 2, 3});
  const int after = written.load();
  stop.store(true);
  writer.join();
  source.Close();
  ASSERT_TRUE(writerError.empty()) << writerError;
  ASSERT_TRUE(backup.ok()) << static_cast<int>(backup.failure) << ": " << backup.message;
  EXPECT_EQ(backup.path, dir_ + "/copies/Orvenne-2026-12-15-110203.sqlite");
  // A single name also shows that no temporary file or journal stayed beside the copy.
  EXPECT_EQ(Names(dir_ + "/copies"), std::vector<std::string>{"Orvenne-2026-12-15-110203.sqlite"});
  EXPECT_TRUE(CheckBackupFile(backup.path).ok());

  SheetStore copy;
  ASSERT_TRUE(copy.Open(backup.path).ok());
  const auto rows = copy.ListRows();
  ASSERT_TRUE(rows.ok()) << rows.status.message;
  const int count = static_cast<int>(rows.value.size());
  EXPECT_GE(count, before) << "the copy lacks sheets written before it began";
  // The extra one is for a sheet already inserted but not yet counted in written. With before at
  // 45 and after at 120, the copy may hold 45 to 121 sheets.
  EXPECT_LE(count, after + 1) << "the copy holds sheets written after it ended";
  // Reading every number from 1 to the row count leaves no room for a gap: a missing sheet would
  // fail to read even though the count looked right.
  for (int n = 1; n <= count; ++n) {
    const auto read = copy.Read(n);
    ASSERT_TRUE(read.ok()) << "sheet " << n << " of " << count << ": " << read.status.message;
    const Sheet expected = Numbered(n);
    ASSERT_TRUE(read.value.texts == expected.texts) << "sheet " << n;
    ASSERT_EQ(read.value.photo, expected.photo) << "photo of sheet " << n;
  }
}

TEST_F(BackupTest, NeverReplacesAFileAndRefusesAFolderItCannotUse) {
  ASSERT_TRUE(sheets_.Insert(Numbered(1)).ok());
  const LocalTime when{2026, 12, 15, 11, 2, 3};
  // Occupies the very name the backup will choose for this time, so the refusal comes from the
  // file already there.
  const std::string taken = dir_ + "/copies/" + BackupFileName(when);
  { std::ofstream(taken, std::ios::binary) << "déjà là"; }

  BackupResult backup = sheets_.BackupInto(dir_ + "/copies", when);
  EXPECT_EQ(backup.failure, BackupFailure::Exists) << backup.message;
  // The path is filled in on this refusal too, so the caller can tell which file was in the way.
  EXPECT_EQ(backup.path, taken);
  EXPECT_EQ(Contents(taken), "déjà là");
  EXPECT_EQ(Names(dir_ + "/copies"), std::vector<std::string>{BackupFileName(when)}) << "a temporary file stayed";

  // A backup into a given folder does not create it, unlike the daily copy, which makes its own.
  backup = sheets_.BackupInto(dir_ + "/absent", when);
  EXPECT_EQ(backup.failure, BackupFailure::Folder) << backup.message;
  EXPECT_FALSE(fs::exists(dir_ + "/absent"));
  // Here the path exists but is the sheet file itself, not a folder; it is refused with the same
  // failure as a missing one.
  backup = sheets_.BackupInto(file_, when);
  EXPECT_EQ(backup.failure, BackupFailure::Folder) << backup.message;
}

TEST_F(BackupTest, CheckFindsADamagedCopy) {
  // The photos alone come to 160820 bytes, so the 8192 bytes of junk written from the middle stay
  // inside the copy and overwrite pages rather than lengthen the file.
  for (int n = 1; n <= 40; ++n) ASSERT_TRUE(sheets_.Insert(Numbered(n)).ok());
  const BackupResult backup = sheets_.BackupInto(dir_ + "/copies", {2026, 1, 2, 3, 4, 5});
  ASSERT_TRUE(backup.ok()) << backup.message;
  // Scribble over the middle of the copy, past the schema page.
  {
    // Opening for both reading and writing keeps the existing content; writing alone would empty
    // the file. The enclosing block closes the stream, so the junk is on file before the check
    // opens it.
    std::fstream file(backup.path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(fs::file_size(backup.path) / 2));
    const std::string junk(8192, '\x5A');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  const BackupResult check = CheckBackupFile(backup.path);
  EXPECT_EQ(check.failure, BackupFailure::Check);
  EXPECT_FALSE(check.message.empty());
}

TEST_F(BackupTest, DailyCopiesOncePerDayKeepTheLastFiveAndTouchNothingElse) {
  const std::string folder = dir_ + "/sauvegardes";
  EXPECT_EQ(DailyBackupFolder(file_), folder);

  // Nothing to keep yet: no copy, no folder.
  DailyBackupResult daily = TakeDailyBackup(SheetStoreProbe::Connection(sheets_), file_, {2026, 12, 1, 8, 0, 0});
  // Not taken is no failure in itself: backup.ok() tells a day with nothing to do from a copy that
  // went wrong.
  EXPECT_FALSE(daily.taken);
  EXPECT_TRUE(daily.backup.ok()) << daily.backup.message;
  EXPECT_FALSE(fs::exists(folder));

  ASSERT_TRUE(sheets_.Insert(Numbered(1)).ok());
  daily = TakeDailyBackup(SheetStoreProbe::Connection(sheets_), file_, {2026, 12, 1, 8, 0, 0});
  EXPECT_TRUE(daily.taken) << daily.backup.message;
  // The calendar date decides, not the hours gone by: nearly sixteen hours later on the same day
  // gives no copy, while 7:30 the next morning, below, gives one.
  daily = TakeDailyBackup(SheetStoreProbe::Connection(sheets_), file_, {2026, 12, 1, 23, 59, 59});
  EXPECT_FALSE(daily.taken) << "a second copy on the same day";

  // None of these has the exact form of a backup name. The one dated 2020 would be the first to go
  // if the clearing of old copies looked only at how the name begins.
  const std::vector<std::string> foreign = {"notes.txt", "Orvenne-2020-01-01-000000.sqlite.bak",
                                            "Orvenne-ancienne.sqlite", "Orvenne.sqlite"};
  for (const std::string& name : foreign) std::ofstream(folder + "/" + name) << name;
  for (int day = 2; day <= 7; ++day) {
    daily = TakeDailyBackup(SheetStoreProbe::Connection(sheets_), file_, {2026, 12, day, 7, 30, 0});
    EXPECT_TRUE(daily.taken) << "day " << day << ": " << daily.backup.message;
  }
  // Only the last call's removals are here. The copy of day 6 was the sixth and pushed out the one
  // of day 1; the copy of day 7 then pushes out day 2, leaving days 3 to 7.
  EXPECT_EQ(daily.removed, std::vector<std::string>{folder + "/Orvenne-2026-12-02-073000.sqlite"});
  std::vector<std::string> expected = foreign;
  for (int day = 3; day <= 7; ++day) expected.push_back("Orvenne-2026-12-0" + std::to_string(day) + "-073000.sqlite");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder), expected);
  // The foreign files were written with their own names as content, so this shows they were
  // neither replaced nor emptied.
  for (const std::string& name : foreign) EXPECT_EQ(Contents(folder + "/" + name), name);

  // A file in the way of the folder: reported, nothing else happens.
  fs::remove_all(folder);
  { std::ofstream(folder) << "x"; }
  // Day 8 has no copy yet, so one is due and the call gets as far as needing the folder.
  daily = TakeDailyBackup(SheetStoreProbe::Connection(sheets_), file_, {2026, 12, 8, 7, 30, 0});
  EXPECT_FALSE(daily.taken);
  EXPECT_EQ(daily.backup.failure, BackupFailure::Folder) << daily.backup.message;
}

// Leftovers of backups killed midway (their temporary copies and the copies'
// journals) go at the next backup into the folder and at the daily copy;
// names merely like them stay.
TEST_F(BackupTest, LeftoversOfInterruptedBackupsGoAndNothingElse) {
  ASSERT_TRUE(sheets_.Insert(Numbered(1)).ok());
  // The form is a dot, a full backup name, a dot, six letters or digits and .tmp, with -journal
  // allowed after it. The samples include a tag of digits only and one of letters only.
  const std::vector<std::string> ours = {
      ".Orvenne-2026-12-01-080000.sqlite.a8Zq0K.tmp",         ".Orvenne-2026-12-01-080000.sqlite.a8Zq0K.tmp-journal",
      ".Orvenne-2026-11-30-235959.sqlite.000000.tmp-journal", ".Orvenne-2026-11-30-235959.sqlite.zzzzzz.tmp",
  };
  const std::vector<std::string> lookAlikes = {
      ".Orvenne-2026-12-01-080000.sqlite.a8Zq0.tmp",      // five characters
      ".Orvenne-2026-12-01-080000.sqlite.a8Z-0K.tmp",     // not a letter or digit
      "Orvenne-2026-12-01-080000.sqlite.a8Zq0K.tmp",      // no leading dot
      ".Orvenne-2026-12-01-080000.sqlite.a8Zq0K.tmp.bak",
      ".Orvenne.sqlite.a8Zq0K.tmp",                        // the sheet file's own temporary
      ".notes.txt.a8Zq0K.tmp",
      ".Orvenne-2026-12-01-080000.sqlite.a8Zq0K.tmp-autre",
      ".Orvenne-2026-12-01-080000.sqlite.a8Zq0K.tmpjournal",
      "Orvenne-2026-12-01-080000.sqlite-journal",
  };
  struct Case {
    const char* name;
    std::string folder;
    std::function<bool()> run;  // true when the backup went through
  };
  const std::string daily = DailyBackupFolder(file_);
  // The order matters: the third case finds a copy already taken because the second has just made
  // one for 2 December in the same folder. It shows that leftovers are cleared even when no new
  // copy is due.
  const Case cases[] = {
      {"backup", dir_ + "/copies",
       [&] { return BackupInto(SheetStoreProbe::Connection(sheets_), dir_ + "/copies", {2026, 12, 2, 9, 0, 0}).ok(); }},
      {"daily copy", daily,
       [&] { return TakeDailyBackup(SheetStoreProbe::Connection(sheets_), file_, {2026, 12, 2, 9, 0, 0}).taken; }},
      {"daily copy already taken today", daily,
       [&] { return !TakeDailyBackup(SheetStoreProbe::Connection(sheets_), file_, {2026, 12, 2, 10, 0, 0}).taken; }},
  };
  for (const Case& c : cases) {
    // The copies folder exists since SetUp, but the daily one must be made here so that leftovers
    // can be planted before the first daily copy.
    fs::create_directories(c.folder);
    // Planted afresh for each case, since the run before should have removed them.
    for (const std::string& name : ours) std::ofstream(c.folder + "/" + name) << std::string(4096, 'x');
    for (const std::string& name : lookAlikes) std::ofstream(c.folder + "/" + name) << name;
    // The tag has six letters, so the name fits the leftover form completely; being a directory is
    // all that sets it apart, and it must stay.
    fs::create_directory(c.folder + "/.Orvenne-2026-12-01-080000.sqlite.dossie.tmp");
    ASSERT_TRUE(c.run()) << c.name;
    const std::vector<std::string> after = Names(c.folder);
    for (const std::string& name : ours)
      EXPECT_EQ(std::count(after.begin(), after.end(), name), 0) << c.name << " left " << name;
    for (const std::string& name : lookAlikes) {
      // Counting exactly one and then reading the content tells a removed file from one that was
      // rewritten.
      EXPECT_EQ(std::count(after.begin(), after.end(), name), 1) << c.name << " removed " << name;
      EXPECT_EQ(Contents(c.folder + "/" + name), name) << c.name << " changed " << name;
    }
    EXPECT_TRUE(fs::is_directory(c.folder + "/.Orvenne-2026-12-01-080000.sqlite.dossie.tmp")) << c.name;
  }
}

// Two backups into one folder at once: the second takes the first one's
// copy, still being written, for no leftover, and both end with their copy.
TEST_F(BackupTest, ABackupStillRunningKeepsItsCopyWhenAnotherStarts) {
  ASSERT_TRUE(sheets_.Insert(Numbered(1)).ok());
  const std::string folder = dir_ + "/copies";
  fs::create_directories(folder);
  const std::string first = folder + "/" + BackupFileName({2026, 12, 2, 9, 0, 0});
  // The first backup as it stands midway: its temporary copy open and filling.
  common::AtomicFile running(first, common::Placement::NewOnly, 0600);
  ASSERT_TRUE(running.Status().ok()) << running.Status().reason;
  running.Write(std::string(200000, 'c'));
  // One second later gives a different final name, so the two backups compete only over the
  // temporary file and not over the place of the finished copy.
  const BackupResult second = BackupInto(SheetStoreProbe::Connection(sheets_), folder, {2026, 12, 2, 9, 0, 1});
  ASSERT_TRUE(second.ok()) << second.message;
  // Commit moves the temporary file to its final name, so it fails if the second backup has
  // deleted that file in the meantime.
  const common::FileStatus placed = running.Commit();
  EXPECT_TRUE(placed.ok()) << "the second backup took the first one's copy: " << placed.reason;
  // The exact list also shows that neither backup left its temporary file behind.
  EXPECT_EQ(Names(folder), (std::vector<std::string>{BackupFileName({2026, 12, 2, 9, 0, 0}),
                                                     BackupFileName({2026, 12, 2, 9, 0, 1})}));
}

}  // namespace
}  // namespace store::test
