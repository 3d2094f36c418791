// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of the program, stopped midway by a file size limit, leaves the
// file it was replacing whole and no temporary beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ui/draft_format.h"
#include "companions/carmelle/ramp_file.h"
#include "astro/catalogue.h"
#include "exchange/oal_files.h"
#include "exchange/oal_write.h"
#include "store/backup.h"
#include "store/csv_export.h"
#include "store/sheet_store.h"
#include "tests/support/scratch_folder.h"
#include "toolkit/files.h"

namespace {

namespace fs = std::filesystem;

// Every new content below is far larger; the old files are larger too, which
// the limit does not touch since nothing writes them.
constexpr rlim_t kSizeLimit = 16 * 1024;
const std::string kOldBytes = std::string(20 * 1024, 'o') + "end of the old file";

struct Places {
  std::string db;      // the sheet file, in a folder of its own
  std::string folder;  // where the writer writes
};

// Runs in the child before the limit; gives the write, true when it claims success.
using Prepare = std::function<std::function<bool()>(const Places&)>;

struct WriterCase {
  const char* writer;
  std::string oldFile;  // in the writer's folder, there before the write
  Prepare prepare;
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::string> FolderContent(const std::string& folder) {
  std::map<std::string, std::string> content;
  for (const auto& entry : fs::directory_iterator(folder))
    content[entry.path().filename().string()] = Read(entry.path().string());
  return content;
}

store::Sheet LargeSheet() {
  store::Sheet sheet;
  sheet[store::SheetField::Name] = "M31";
  sheet[store::SheetField::Details] = std::string(100 * 1024, 'd');
  return sheet;
}

store::Sheet PhotoSheet() {
  store::Sheet sheet;
  sheet[store::SheetField::Name] = "M42";
  sheet.photo.assign(100 * 1024, 0x42);
  const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
  std::copy(std::begin(jpeg), std::end(jpeg), sheet.photo.begin());
  return sheet;
}

class AtomicWriters : public ::testing::Test {
 protected:
  testsupport::ScratchFolder scratch_{"orvenne-writers"};
  Places places_;
  std::int64_t textId_ = 0, photoId_ = 0;
  std::string photoName_;

  void SetUp() override {
    ASSERT_TRUE(scratch_.Made());
    fs::create_directory(scratch_.Path() + "/db");
    places_ = {scratch_.Path() + "/db/Orvenne.sqlite", scratch_.Path() + "/out"};
    store::SheetStore sheets;
    ASSERT_TRUE(sheets.Open(places_.db).ok());
    const auto text = sheets.Insert(LargeSheet());
    const auto photo = sheets.Insert(PhotoSheet());
    ASSERT_TRUE(text.ok() && photo.ok()) << text.status.message << photo.status.message;
    textId_ = text.value;
    photoId_ = photo.value;
    store::Sheet stored = PhotoSheet();
    stored.id = photoId_;
    photoName_ = exchange::PhotoFileName("journal", stored);
  }

  // The writer runs in a child whose files may not grow past kSizeLimit.
  // Returns how the child ended: 0 when the writer told of its failure.
  int RunLimited(const WriterCase& c) {
    const pid_t child = fork();
    if (child == 0) {
      const std::function<bool()> write = c.prepare(places_);
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{kSizeLimit, kSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
      _exit(write() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }
};

TEST_F(AtomicWriters, AWriteStoppedMidwayLeavesTheOldFileWholeAndNoTemporary) {
  const std::vector<WriterCase> cases = {
      {"draft", "Orvenne.sqlite.brouillon",
       [](const Places& p) {
         ui::Draft draft;
         draft.texts[store::IndexOf(store::SheetField::Details)] = std::string(100 * 1024, 'b');
         return [p, draft] { return ui::WriteDraftFile(p.folder + "/Orvenne.sqlite.brouillon", draft).ok(); };
       }},
      {"OAL export, the document", "journal.xml",
       [this](const Places& p) {
         auto sheets = std::make_shared<store::SheetStore>();
         sheets->Open(p.db);
         const std::int64_t id = textId_;
         return [p, sheets, id] {
           return exchange::ExportOal(*sheets, std::span(&id, 1), p.folder + "/journal.xml", astro::Catalogue()).ok;
         };
       }},
      {"OAL export, a photo", photoName_,
       [this](const Places& p) {
         auto sheets = std::make_shared<store::SheetStore>();
         sheets->Open(p.db);
         const std::int64_t id = photoId_;
         return [p, sheets, id] {
           return exchange::ExportOal(*sheets, std::span(&id, 1), p.folder + "/journal.xml", astro::Catalogue()).ok;
         };
       }},
      {"CSV export", "fiches.csv",
       [](const Places& p) {
         auto db = std::make_shared<store::sql::Database>();
         db->OpenReadOnly(p.db);
         return [p, db] { return store::ExportCsv(*db, p.folder + "/fiches.csv").ok(); };
       }},
      {"Carmelle's ramp file", "0.rampes",
       [](const Places& p) {
         carmelle::CrtcRamp crtc;
         crtc.ramp.red = crtc.ramp.green = crtc.ramp.blue = carmelle::IdentityChannel(4096);
         return [p, crtc] { return carmelle::WriteRampFile(p.folder + "/0.rampes", {crtc}); };
       }},
      // A backup never replaces: what was in its folder stays, and nothing is added.
      {"backup", "Orvenne-2024-01-01-000000.sqlite",
       [](const Places& p) {
         auto db = std::make_shared<store::sql::Database>();
         db->OpenReadOnly(p.db);
         return [p, db] { return store::BackupInto(*db, p.folder, {2024, 5, 6, 22, 30, 0}).ok(); };
       }},
  };
  ASSERT_FALSE(photoName_.empty());
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.writer);
    fs::remove_all(places_.folder);
    fs::create_directory(places_.folder);
    std::ofstream(places_.folder + "/" + c.oldFile, std::ios::binary) << kOldBytes;
    const auto before = FolderContent(places_.folder);

    const int ended = RunLimited(c);
    EXPECT_EQ(ended, 0) << c.writer << (ended == 1 ? " claimed success" : " did not end normally");
    const auto after = FolderContent(places_.folder);
    EXPECT_EQ(Read(places_.folder + "/" + c.oldFile), kOldBytes) << c.writer << " changed the old file";
    for (const auto& [name, bytes] : after)
      if (!before.count(name)) ADD_FAILURE() << c.writer << " left " << name << " (" << bytes.size() << " bytes)";
  }
}

}  // namespace
