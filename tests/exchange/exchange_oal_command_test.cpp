// SPDX-License-Identifier: GPL-3.0-or-later
// orvenne --export-oal / --import-oal, the real program without any display:
// status 0, or a French message on standard error and status 1 with nothing
// changed (no file written, no database made, no sheet added).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "exchange/oal_files.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

class OalCommand : public ScratchStore {
 protected:
  // Runs orvenne in folder with arguments (already quoted as needed).
  Outcome Orvenne(const std::string& folder, const std::string& arguments, const std::string& env = "") {
    const std::string err = Path("stderr.txt");
    const std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + env +
                                " '" ORVENNE_EXECUTABLE "' " + arguments + " 2>'" + err + "'";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(err);
    return run;
  }

  void SetUp() override {
    ScratchStore::SetUp();
    store::Sheet sheet;
    sheet.texts = {"M42", "NGC 1976", "Nébuleuse", "14/03/2026", "22:10:05", "Jardin", "a\r\nb", "Clair",
                   "Dobson", "Oculaire", "Belle"};
    sheet.photo = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    id_ = Insert(sheet);
    sheets_.Close();  // the program opens the file itself
    fs::create_directories(Path("other"));
  }

  std::int64_t id_ = 0;
};

TEST_F(OalCommand, ExportThenImportElsewhereGivesTheSameSheet) {
  Outcome run = Orvenne(dir_, "--export-oal sortie.xml " + std::to_string(id_));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  ASSERT_TRUE(fs::exists(Path("sortie.xml")));
  // From another folder, the paths are those of the working directory.
  run = Orvenne(Path("other"), "--import-oal ../sortie.xml");
  ASSERT_EQ(run.status, 0) << run.err;
  store::SheetStore copy;
  ASSERT_TRUE(copy.Open(Path("other/Orvenne.sqlite")).ok());
  const auto read = copy.Read(1);
  ASSERT_TRUE(read.ok()) << read.status.message;
  ASSERT_TRUE(sheets_.Open(Path("Orvenne.sqlite")).ok());
  const auto original = sheets_.Read(id_);
  ASSERT_TRUE(original.ok());
  EXPECT_EQ(Difference(original.value, read.value), "");
}

TEST_F(OalCommand, FailuresSayWhyAndChangeNothing) {
  WriteFile(Path("other/bad.xml"), "<?xml version=\"1.0\"?>\n<oal:observations xmlns:oal=\"x\">\n");
  struct Case {
    const char* name;
    std::string folder;
    std::string arguments;
    const char* said;  // a part of the message on standard error
  };
  const Case cases[] = {
      {"unknown_id", dir_, "--export-oal x.xml 77", "Aucune fiche ne porte le numéro 77."},
      {"not_a_number", dir_, "--export-oal x.xml 4a", "« 4a » n'est pas un numéro de fiche"},
      {"no_output", dir_, "--export-oal", "usage : orvenne --export-oal"},
      {"unwritable", dir_, "--export-oal /proc/nope/x.xml", "Impossible d'écrire /proc/nope/x.xml"},
      {"no_database", Path("other"), "--export-oal x.xml", "aucun fichier"},
      {"missing_input", Path("other"), "--import-oal absent.xml", "absent.xml est introuvable"},
      {"bad_file", dir_, "--import-oal other/bad.xml", "ligne 3, élément <observations>"},
      {"bad_file_where_no_database_is", Path("other"), "--import-oal bad.xml", "ligne 3, élément <observations>"},
      {"two_inputs", dir_, "--import-oal a.xml b.xml", "usage : orvenne --import-oal"},
  };
  for (const Case& c : cases) {
    const Outcome run = Orvenne(c.folder, c.arguments);
    EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.name << ": stderr was \"" << run.err << "\"";
    EXPECT_EQ(run.err.rfind("orvenne : ", 0), 0u) << c.name << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(Path("x.xml")));
  EXPECT_FALSE(fs::exists(Path("other/x.xml")));
  EXPECT_FALSE(fs::exists(Path("other/Orvenne.sqlite"))) << "a failed command made a database";
  ASSERT_TRUE(sheets_.Open(Path("Orvenne.sqlite")).ok());
  EXPECT_EQ(Ids(), std::vector<std::int64_t>{id_});
}

// A photo the log names that is a link to a system file: the sheet comes in
// without it, status 0, and the end of the import says which photo and why.
TEST_F(OalCommand, ALinkedPhotoIsLeftOutAndSaid) {
  ASSERT_EQ(Orvenne(dir_, "--export-oal other/journal.xml " + std::to_string(id_)).status, 0);
  const std::string photo = "journal-" + std::to_string(id_) + ".jpg";
  ASSERT_TRUE(fs::exists(Path("other/" + photo))) << "no photo beside the export";
  fs::remove(Path("other/" + photo));
  fs::create_symlink("/etc/passwd", Path("other/" + photo));
  const Outcome run = Orvenne(Path("other"), "--import-oal journal.xml");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Photo " + photo + " non reprise : lien symbolique refusé."), std::string::npos)
      << "stdout was \"" << run.out << "\"";
  store::SheetStore copy;
  ASSERT_TRUE(copy.Open(Path("other/Orvenne.sqlite")).ok());
  const auto read = copy.Read(1);
  ASSERT_TRUE(read.ok()) << read.status.message;
  EXPECT_EQ(read.value[store::SheetField::Name], "M42");
  EXPECT_EQ(Visible(std::string(read.value.photo.begin(), read.value.photo.end())), "") << "a photo was stored";
}

TEST_F(OalCommand, FromTheMenuTheDataFolderHoldsTheSheets) {
  // The documents folder is home itself when nothing else names one.
  const std::string env = "-u XDG_DOCUMENTS_DIR HOME='" + Path("home") + "' XDG_CONFIG_HOME='" +
                          Path("home/.config") + "'";
  fs::create_directories(Path("home"));
  ASSERT_EQ(Orvenne(dir_, "--export-oal carnet.xml", "").status, 0);
  Outcome run = Orvenne(dir_, "--depuis-menu --import-oal carnet.xml", env);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(Path("home/Orvenne/Orvenne.sqlite")));
  run = Orvenne(dir_, "--depuis-menu --export-oal depuis-menu.xml", env);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFile(Path("depuis-menu.xml")).find("<name>M42</name>"), std::string::npos)
      << "the output goes to the working directory";
}

}  // namespace
}  // namespace exchange::test
