// SPDX-License-Identifier: GPL-3.0-or-later
// orvenne --export-oal / --import-oal, the real program without any display:
// status 0, or a French message on standard error and status 1 with nothing
// changed (no file written, no database made, no sheet added).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The program's status and the most memory it held at once, in KiB.
struct Peak {
  int status = -1;
  long kib = 0;
};

Peak PeakOf(const std::string& folder, std::vector<std::string> arguments) {
  const pid_t child = fork();
  if (child == 0) {
    // A child starts with its parent's peak, which exec keeps: that of this
    // suite, not of the program. Brought down to what the child holds now.
    if (const int peak = open("/proc/self/clear_refs", O_WRONLY); peak >= 0) {
      if (write(peak, "5", 1) != 1) _exit(126);
      close(peak);
    }
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(folder.c_str()) != 0) _exit(127);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Under AddressSanitizer freed blocks wait in a quarantine of up to
    // 256 MB before they are reused, which the peak would count as the
    // program's own; the measured run frees at once.
    const char* asan = getenv("ASAN_OPTIONS");
    const std::string options = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string();
    setenv("ASAN_OPTIONS", (options + "quarantine_size_mb=0").c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(ORVENNE_EXECUTABLE)};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(ORVENNE_EXECUTABLE, argv.data());
    _exit(127);
  }
  Peak peak;
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return peak;
  peak.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  peak.kib = usage.ru_maxrss;
  return peak;
}

// A large photo goes out beside the log piece by piece: exporting it costs
// little more memory than a sheet without one, where reading it whole cost
// it twice over; the file is named by its format and holds every byte.
TEST_F(OalCommand, ALargePhotoGoesOutWithoutBeingHeldWhole) {
  constexpr std::size_t kPhotoBytes = std::size_t{48} << 20;
  const auto photo = [] {
    std::vector<unsigned char> bytes(kPhotoBytes);
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(std::begin(png), std::end(png), bytes.begin());
    for (std::size_t i = sizeof png; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7919 >> 5);
    return bytes;
  };
  store::Sheet plain;
  plain.texts = {"M13", "", "", "14/03/2026", "22:10", "Jardin", "", "", "", "", ""};
  ASSERT_TRUE(sheets_.Open(Path("Orvenne.sqlite")).ok());
  const std::int64_t without = Insert(plain);
  std::int64_t with = 0;
  {
    store::Sheet large = plain;
    large.photo = photo();
    with = Insert(large);
  }  // gone before the program starts, which would otherwise begin at this size
  sheets_.Close();

  const Peak small = PeakOf(dir_, {"--export-oal", "sans.xml", std::to_string(without)});
  const Peak big = PeakOf(dir_, {"--export-oal", "avec.xml", std::to_string(with)});
  ASSERT_EQ(small.status, 0);
  ASSERT_EQ(big.status, 0);
  EXPECT_LT(big.kib - small.kib, static_cast<long>(kPhotoBytes >> 10) / 4)
      << "peak " << big.kib << " KiB with a photo of " << (kPhotoBytes >> 10) << " KiB, " << small.kib
      << " KiB without";
  const std::string written = ReadFile(Path("avec-" + std::to_string(with) + ".png"));
  const std::vector<unsigned char> stored = photo();
  EXPECT_EQ(written.size(), stored.size()) << "avec-" << with << ".png";
  EXPECT_TRUE(written.size() == stored.size() && std::memcmp(stored.data(), written.data(), stored.size()) == 0)
      << "the photo's bytes changed on the way";
}

// Each photo takes the extension of the format the picture decoders see in
// it, and no other file is left beside the log.
TEST_F(OalCommand, PhotosAreNamedByTheirFormat) {
  struct Case {
    std::string head;
    const char* extension;
  };
  std::string bmp = "BM" + std::string(12, '\0') + std::string("\x28\0\0\0", 4);
  const Case cases[] = {
      {"\x89PNG\r\n\x1A\n", ".png"},
      {"\xFF\xD8\xFF\xE0", ".jpg"},
      {std::string("\0\0\0\x0CjP  \r\n\x87\n", 12), ".jp2"},
      {"\xFF\x4F\xFF\x51", ".j2k"},
      {bmp, ".bmp"},
      {"GIF89a", ".bin"},
  };
  ASSERT_TRUE(sheets_.Open(Path("Orvenne.sqlite")).ok());
  std::vector<std::int64_t> ids;
  for (const Case& c : cases) {
    store::Sheet sheet;
    sheet.texts = {"M13", "", "", "14/03/2026", "22:10", "Jardin", "", "", "", "", ""};
    const std::string bytes = c.head + std::string(3000000, 'x');
    sheet.photo.assign(bytes.begin(), bytes.end());
    ids.push_back(Insert(sheet));
  }
  const ExportOutcome exported = ExportOal(sheets_, ids, Path("other/carnet.xml"), catalogue_);
  ASSERT_TRUE(exported.ok) << exported.message;
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(Path("other"))) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, std::size(cases) + 1) << "files beside the log";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "carnet-" + std::to_string(ids[i]) + cases[i].extension;
    const std::string written = ReadFile(Path("other/" + name));
    EXPECT_EQ(written.size(), cases[i].head.size() + 3000000) << name;
    EXPECT_EQ(written.substr(0, cases[i].head.size()), cases[i].head) << name;
  }
}

// A log that describes a whole catalogue and observes one object: the
// targets nothing observes are read past, not kept, and their ids cost a few
// bytes each, so importing it costs little more memory than importing the
// observation alone, whether its targets are long or many.
TEST_F(OalCommand, TargetsNoObservationUsesAreNotKept) {
  const auto write = [this](const std::string& name, int unused, std::size_t notes) {
    std::ofstream out(Path("other/" + name), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oal:observations xmlns:oal=\"http://groups.google.com/group/"
           "openastronomylog\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"2.1\">\n"
           "<observers><observer id=\"o\"><name>A</name><surname>B</surname></observer></observers>\n<targets>\n";
    const std::string text(notes, 'n');
    for (int i = 0; i < unused; ++i) {
      out << "<target id=\"c" << i << "\" xsi:type=\"oal:deepSkyGX\"><datasource>C</datasource><name>N " << i
          << "</name>";
      if (notes > 0) out << "<notes>" << text << "</notes>";
      out << "</target>\n";
    }
    out << "<target id=\"t\" xsi:type=\"oal:deepSkyGX\"><datasource>X</datasource><name>M 31</name></target>\n"
           "</targets>\n<observation id=\"ob\"><observer>o</observer><target>t</target>"
           "<begin>2024-07-10T22:00:00</begin><result><description>bras</description></result></observation>\n"
           "</oal:observations>\n";
  };
  struct Case {
    const char* name;
    int unused;
    std::size_t notes;
  };
  const Case cases[] = {
      {"long", 16000, 2000},   // 32 MB of notes
      {"many", 400000, 0},     // 36 MB of small targets, each an id
  };
  write("seul.xml", 0, 0);
  fs::create_directories(Path("other/seul"));
  const Peak alone = PeakOf(Path("other/seul"), {"--import-oal", "../seul.xml"});
  ASSERT_EQ(alone.status, 0);
  for (const Case& c : cases) {
    const std::string log = std::string(c.name) + ".xml";
    write(log, c.unused, c.notes);
    fs::create_directories(Path("other/" + std::string(c.name)));
    const Peak catalogue = PeakOf(Path("other/" + std::string(c.name)), {"--import-oal", "../" + log});
    ASSERT_EQ(catalogue.status, 0) << c.name;
    const long logKib = static_cast<long>(fs::file_size(Path("other/" + log)) >> 10);
    EXPECT_LT(catalogue.kib - alone.kib, logKib / 4)
        << c.name << ": peak " << catalogue.kib << " KiB for a log of " << logKib << " KiB, " << alone.kib
        << " KiB for its observation alone";
    store::SheetStore imported;
    ASSERT_TRUE(imported.Open(Path("other/" + std::string(c.name) + "/Orvenne.sqlite")).ok()) << c.name;
    const auto read = imported.Read(1);
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.status.message;
    EXPECT_EQ(read.value[store::SheetField::Name], "M 31") << c.name;
  }
}

}  // namespace
}  // namespace exchange::test
