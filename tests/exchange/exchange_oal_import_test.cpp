// SPDX-License-Identifier: GPL-3.0-or-later
// Files of other programs (a hand-written OAL 2.0 log and an OAL 2.1 one)
// mapped onto sheets, and bad files: each refused whole with a French
// message naming the line and the element, the store left as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "exchange/oal_files.h"
#include "exchange/oal_time.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange::test {
namespace {

namespace fs = std::filesystem;
using store::SheetField;

// Checks what ImportOal makes of a log by writing files into a scratch folder, importing them and
// reading the store back. SetUp leaves two sheets in the store, and their ids in before_ show
// whether a refused log added or removed a sheet. Log builds a document of one observation with
// fixed line numbers, so a table of cases can state the line a message must give. The photo cases
// need their links, FIFO and folders on disk before the import runs. The last test uses no store:
// begin texts go through ParseDateTime and ToLocalClock to the sheet's date and time texts.
class OalImport : public ScratchStore {
 protected:
  void SetUp() override {
    ScratchStore::SetUp();
    store::Sheet sheet;
    sheet.texts = {"Avant", "", "", "01/01/2026", "20:00:00", "", "", "", "", "", ""};
    // The same sheet goes in twice on purpose of having two ids; a braced list is evaluated left
    // to right, so before_ keeps the order of insertion, which the comparisons with Ids() rely on.
    before_ = {Insert(sheet), Insert(sheet)};
  }

  // Writes the document under the scratch folder and imports it at once, handing back the outcome
  // unchecked so that a caller can expect success or refusal. A test that needs a time zone must
  // set it around this call.
  ImportOutcome Import(const std::string& name, const std::string& document) {
    WriteFile(Path(name), document);
    return ImportOal(sheets_, Path(name), catalogue_);
  }

  std::vector<std::int64_t> before_;
};

// Takes the texts in the order of the sheet's fields. Each field must be given, with "" for an
// empty one: a shorter list would leave null pointers in the array, and a string cannot be
// assigned from null. The photo stays empty until the caller fills it.
store::Sheet Expected(std::array<const char*, store::kSheetFieldCount> texts) {
  store::Sheet sheet;
  for (std::size_t i = 0; i < texts.size(); ++i) sheet.texts[i] = texts[i];
  return sheet;
}

TEST_F(OalImport, AnotherProgramsLogIsMappedAsFarAsTheSheetAllows) {
  fs::create_directories(Path("journal"));
  fs::copy_file(ORVENNE_OAL_DATA "/foreign_oal20.xml", Path("journal/log.xml"));
  // The PNG signature followed by plain text. It is no complete picture, yet the test expects it
  // to be stored, so the import must not demand that the whole file decodes.
  const std::string png = "\x89PNG\r\n\x1A\n m31";
  WriteFile(Path("journal/m31.png"), png);
  // The file really exists, so an empty photo on the second sheet cannot be put down to a missing
  // file.
  WriteFile(Path("bolide.jpg"), "outside the log's folder");  // named as ../bolide.jpg
  ImportOutcome imported;
  {
    // The zone is needed only while begin texts become local ones. The expected sheets hold fixed
    // texts, so the comparisons further down do not depend on it.
    ZoneScope zone("Europe/Paris");
    imported = ImportOal(sheets_, Path("journal/log.xml"), catalogue_);
  }
  ASSERT_TRUE(imported.ok) << imported.message;
  ASSERT_EQ(imported.ids.size(), 2u);

  // What the sheet has no field for is kept as "label : value" lines after the text of a related
  // field: the constellation and session after the notes, the seeing and limiting magnitude after
  // the weather. Lines within a field are parted by \r\n, and the two aliases share one field with
  // "; " between them.
  store::Sheet m31 = Expected({"M 31", "NGC 224; Andromeda Galaxy", "galaxie", "12/08/2025", "23:30:00",
                               "Observatoire de Haute-Provence",
                               "Noyau brillant\r\nConstellation : AND\r\nSéance : Nuit des Perséides",
                               "Ciel transparent,\r\nvent faible\r\nSeeing (Antoniadi) : 2\r\n"
                               "Magnitude limite à l'œil nu : 6.2",
                               "Skywatcher Newton 200/1000", "Matériel de la séance : Chaise longue\r\nOculaire : Plössl 25 mm\r\nFiltre : Astronomik UHC\r\nGrossissement : 40",
                               "Bulbe net,\r\nbandes de poussière devinées\r\n\r\nTwo companions seen"});
  m31.photo.assign(png.begin(), png.end());
  // No zone in begin: the time as written. The dangling session gives
  // nothing; images that are no plain name are not read.
  const store::Sheet bolide = Expected({"Bolide", "", "", "13/08/2025", "01:05:30", "", "", "", "", "",
                                        "Traînée <verte>"});
  const auto first = sheets_.Read(imported.ids[0]);
  const auto second = sheets_.Read(imported.ids[1]);
  ASSERT_TRUE(first.ok() && second.ok());
  // Difference gives an empty text for equal sheets, so a failure prints what differs.
  EXPECT_EQ(Difference(m31, first.value), "");
  EXPECT_EQ(Difference(bolide, second.value), "");
  // Two sheets from SetUp and two from the log: the import adds to the store and replaces nothing.
  EXPECT_EQ(Ids().size(), 4u);
}

TEST_F(OalImport, Oal21TargetTypesAndSitesOfUnknownPosition) {
  const std::string log = R"(<?xml version="1.0" encoding="UTF-8"?>
<oal:observations xmlns:oal="http://groups.google.com/group/openastronomylog" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" version="2.1">
<observers><observer id="o"><name>A</name><surname>B</surname></observer></observers>
<sites><site id="s"><name>Inconnu</name><longitude unit="deg">0</longitude><latitude unit="deg">0</latitude><timezone>0</timezone></site></sites>
<sessions/>
<targets>
<target id="a" xsi:type="oal:PlanetTargetType"><datasource>X</datasource><name>Saturne</name></target>
<target id="b" xsi:type="oal:deepSkyPN"><datasource>X</datasource><name>M57</name></target>
<target id="c" xsi:type="oal:MoonTargetType"><datasource>X</datasource><name>Lune</name></target>
<target id="d"><datasource>X</datasource><name>Sans type</name></target>
</targets>
<scopes/><eyepieces/><lenses/><filters/><imagers/>
<observation><observer>o</observer><site>s</site><target>a</target><begin>2024-01-10T18:00:00-05:00</begin><result><description/></result></observation>
<observation><observer>o</observer><target>b</target><begin>2024-07-10T23:00:00+02:00</begin><result><description/></result></observation>
<observation><observer>o</observer><target>c</target><begin>2024-07-10T22:00:00Z</begin><result><description/></result></observation>
<observation><observer>o</observer><target>d</target><begin>2024-07-10T22:00:00Z</begin><result><description/></result></observation>
</oal:observations>
)";
  ImportOutcome imported;
  {
    // Under UTC the expected times are the begin texts with their offset taken away, with no
    // summer time to reckon with.
    ZoneScope zone("UTC");
    imported = Import("log21.xml", log);
  }
  ASSERT_TRUE(imported.ok) << imported.message;
  ASSERT_EQ(imported.ids.size(), 4u);
  struct Want {
    const char* type;
    const char* date;
    const char* time;
    const char* place;
  };
  // The rows follow the order of the observations. 18:00 at -05:00 is 23:00 in UTC, and 23:00 at
  // +02:00 is 21:00. The target without xsi:type gives an empty type instead of a refusal, and the
  // three observations without a site give an empty place.
  const Want wants[] = {{"planète", "10/01/2024", "23:00:00", "Inconnu"},
                        {"nébuleuse planétaire", "10/07/2024", "21:00:00", ""},
                        {"Lune", "10/07/2024", "22:00:00", ""},
                        {"", "10/07/2024", "22:00:00", ""}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto read = sheets_.Read(imported.ids[i]);
    ASSERT_TRUE(read.ok());
    // The four fields are joined into one text so that a single failure shows the whole row.
    const std::string got = read.value[SheetField::Type] + "|" + read.value[SheetField::Date] + "|" +
                            read.value[SheetField::Time] + "|" + read.value[SheetField::Place];
    EXPECT_EQ(got, std::string(wants[i].type) + "|" + wants[i].date + "|" + wants[i].time + "|" + wants[i].place)
        << "observation " << i + 1 << " (a site at 0, 0 is no position worth writing)";
  }
}

// A small log whose lines are numbered: the observation runs from line 6 to 12.
std::string Log(const std::string& target, const std::string& begin, const std::string& image = "",
                const std::string& source = "X", const std::string& name = "<name>N</name>") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oal:observations xmlns:oal=\"http://groups.google.com/group/openastronomylog\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"2.1\">\n"
         "<observers><observer id=\"o\"><name>A</name><surname>B</surname></observer></observers><sites/><sessions/>\n"
         "<targets><target id=\"t\" xsi:type=\"oal:deepSkyGX\"><datasource>" + source + "</datasource>" + name +
         "</target></targets>\n"
         "<scopes/><eyepieces/><lenses/><filters/><imagers/>\n"
         "<observation>\n"
         "<observer>o</observer>\n" +
         target + "\n" + begin + "\n" +
         "<result><description>x</description></result>\n" + image + "\n"
         "</observation>\n"
         "</oal:observations>\n";
}

TEST_F(OalImport, BadFilesChangeNothingAndNameLineAndElement) {
  const std::string good = Log("<target>t</target>", "<begin>2025-01-01T20:00:00Z</begin>");
  // A file for the external entity case to point at. Its text is looked for in each message, where
  // it could appear only if the entity had been read.
  WriteFile(Path("secret.txt"), "root:x:0:0");
  struct Case {
    const char* name;
    std::string document;
    const char* where;  // "ligne N, élément <X>"
    const char* why;    // a word of the reason
  };
  const Case cases[] = {
      {"dangling_target", Log("<target>t9</target>", "<begin>2025-01-01T20:00:00Z</begin>"), "ligne 8, élément <target>",
       "« t9 »"},
      {"no_target", Log("", "<begin>2025-01-01T20:00:00Z</begin>"), "ligne 6, élément <observation>", "<target>"},
      {"unreadable_begin", Log("<target>t</target>", "<begin>hier soir</begin>"), "ligne 9, élément <begin>",
       "« hier soir »"},
      {"impossible_begin", Log("<target>t</target>", "<begin>2025-02-30T20:00:00Z</begin>"),
       "ligne 9, élément <begin>", "illisibles"},
      {"no_begin", Log("<target>t</target>", ""), "ligne 6, élément <observation>", "<begin>"},
      {"tag_mismatch", Log("<target>t</target>", "<begin>2025-01-01T20:00:00Z</begin>", "", "X", "<name>N</nom>"),
       "ligne 4, élément <name>", "mal formé"},
      {"truncated", good.substr(0, good.size() / 2), "élément <", "mal formé"},
      {"empty", "", "ligne 1, avant tout élément", "mal formé"},
      {"no_namespace",
       "<?xml version=\"1.0\"?>\n<observations version=\"2.1\"><observers/></observations>\n",
       "ligne 2, élément <observations>", "ce n'est pas un journal OAL"},
      {"other_root", "<?xml version=\"1.0\"?>\n\n<html><body/></html>\n", "ligne 3, élément <html>",
       "ce n'est pas un journal OAL"},
      {"entity_bomb",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE oal:observations [\n<!ENTITY a \"aaaaaaaaaa\">\n"
       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n" +
           good.substr(good.find('\n') + 1),
       "ligne 2, élément <!DOCTYPE>", "DTD"},
      {"external_entity",
       "<?xml version=\"1.0\"?>\n\n<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + Path("secret.txt") + "\">]>\n" +
           [] {
             // The reference to the entity goes into the datasource, so the document really uses
             // what its DOCTYPE declares.
             const std::string log = Log("<target>t</target>", "<begin>2025-01-01T20:00:00Z</begin>", "", "&e;");
             // Drops the first line, the XML declaration, because the text put in front has its
             // own and XML allows one only at the very start.
             return log.substr(log.find('\n') + 1);
           }(),
       "ligne 3, élément <!DOCTYPE>", "DTD"},
  };
  for (const Case& c : cases) {
    const ImportOutcome imported = Import(std::string(c.name) + ".xml", c.document);
    EXPECT_FALSE(imported.ok) << c.name;
    EXPECT_NE(imported.message.find(c.where), std::string::npos) << c.name << ": " << imported.message;
    EXPECT_NE(imported.message.find(c.why), std::string::npos) << c.name << ": " << imported.message;
    EXPECT_NE(imported.message.find("aucune fiche n'a été ajoutée"), std::string::npos) << c.name;
    EXPECT_EQ(imported.message.find("root:x"), std::string::npos) << c.name << " read a file it must not";
    // Compared after each case and not once at the end, so the failure names the first document
    // that left a sheet behind.
    EXPECT_EQ(Ids(), before_) << c.name << " changed the store";
  }
  // The same log with its faults mended goes in.
  EXPECT_TRUE(Import("good.xml", good).ok);
  // This is the counterpart of the refusals: the document they were varied from adds exactly one
  // sheet, so they are not due to the common part of the log.
  EXPECT_EQ(Ids().size(), before_.size() + 1);
}

// A photo comes only from below the log's folder, reached with no link on the
// way, and only when it is a picture; any other leaves its sheet without a
// photo, the rest of the log goes in, and the outcome says which and why.
TEST_F(OalImport, PhotosComeOnlyFromBelowTheLogsFolderWithoutLinks) {
  const std::string png = "\x89PNG\r\n\x1A\n a picture";
  fs::create_directories(Path("log/photos"));
  fs::create_directories(Path("outside"));
  // Starts with the PNG signature like the accepted photo, so when it is refused the reason must
  // be the way it is reached and not its content.
  WriteFile(Path("outside/secret.png"), png + " kept outside");
  WriteFile(Path("log/photos/m31.png"), png);
  // Has the extension of a picture but not its bytes: the import has to judge by content.
  WriteFile(Path("log/notes.png"), "root:x:0:0 no picture");
  fs::create_symlink("/etc/passwd", Path("log/link.png"));
  fs::create_symlink(Path("outside/secret.png"), Path("log/photos/alias.png"));
  // Here the link is a folder on the way and the last part of the path is an ordinary file, so
  // checking the last part alone would not be enough.
  fs::create_directory_symlink(Path("outside"), Path("log/linked"));
  // Opening a FIFO for reading normally waits until someone opens it for writing. An import that
  // simply opened it would hang here instead of failing.
  ASSERT_EQ(mkfifo(Path("log/fifo.png").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string image;
    const char* why;  // empty: the photo is taken
  };
  // Where two reasons could apply, the table fixes which is reported: link.png leads to a file
  // that is no picture, yet the link is named. The path photos/../../outside/secret.png goes down
  // one folder and up two, so it ends beside the log's folder although it begins below it.
  const Case cases[] = {
      {"linked_file", "link.png", "lien symbolique refusé"},
      {"linked_picture_in_a_sub_folder", "photos/alias.png", "lien symbolique refusé"},
      {"linked_folder_on_the_way", "linked/secret.png", "lien symbolique refusé"},
      {"climbing_out", "../outside/secret.png", "chemin hors du dossier du journal"},
      {"climbing_out_from_below", "photos/../../outside/secret.png", "chemin hors du dossier du journal"},
      {"absolute_outside", Path("outside/secret.png"), "chemin hors du dossier du journal"},
      {"fifo", "fifo.png", "ce n'est pas un fichier ordinaire"},
      {"folder", "photos", "ce n'est pas un fichier ordinaire"},
      {"not_a_picture", "notes.png", "ce n'est pas une image PNG, JPEG, JPEG 2000 ou BMP"},
      {"missing", "absente.png", "fichier introuvable"},
      {"sub_folder", "photos/m31.png", ""},
  };
  // The whole table runs once for each datasource text, since the same rules must hold whichever
  // program the log names.
  for (const char* source : {"Orvenne", "X"}) {
    for (const Case& c : cases) {
      const std::string label = std::string(c.name) + " (" + source + ")";
      // The log must lie in log/ itself, because the image paths of the table start from the
      // folder that holds it.
      WriteFile(Path("log/" + std::string(c.name) + ".xml"),
                Log("<target>t</target>", "<begin>2025-01-01T20:00:00Z</begin>", "<image>" + c.image + "</image>",
                    source));
      const std::size_t before = Ids().size();
      const ImportOutcome imported = ImportOal(sheets_, Path("log/" + std::string(c.name) + ".xml"), catalogue_);
      // A refused photo must not refuse the log. This has to be an ASSERT, like the one after it,
      // because ids[0] is read below.
      ASSERT_TRUE(imported.ok) << label << ": " << imported.message;
      ASSERT_EQ(imported.ids.size(), 1u) << label;
      EXPECT_EQ(Ids().size(), before + 1) << label;
      const auto stored = sheets_.Read(imported.ids[0]);
      ASSERT_TRUE(stored.ok()) << label;
      const std::string photo(stored.value.photo.begin(), stored.value.photo.end());
      if (*c.why == '\0') {
        EXPECT_EQ(photo, png) << label << ": stored " << Visible(photo);
        // front() is reached only when the check fails, that is when there is at least one note;
        // the message is not evaluated otherwise.
        EXPECT_TRUE(imported.photoNotes.empty()) << label << ": " << imported.photoNotes.front();
      } else {
        EXPECT_EQ(photo, "") << label << ": stored " << Visible(photo);
        // The note quotes the path as the log gives it, not as resolved, and the comparison with a
        // list of one also rules out a second note for the same photo.
        const std::vector<std::string> said = {"Photo " + c.image + " non reprise : " + c.why + "."};
        EXPECT_EQ(imported.photoNotes, said) << label;
      }
      // The next case's log holds the same observation: an import leaves out
      // what the store already holds, so this one goes first.
      ASSERT_TRUE(sheets_.Delete(imported.ids[0]).ok()) << label;
    }
  }
}

}  // namespace
}  // namespace exchange::test

namespace exchange::test {
namespace {

TEST(OalTime, BeginTextsOfOtherProgramsBecomeLocalSheetTexts) {
  struct Case {
    const char* begin;
    const char* local;  // "dd/mm/yyyy hh:mm:ss" in Paris, "" when refused
  };
  // Paris is two hours ahead of UTC in August and one in January, so 21:30Z becomes 23:30 or
  // 22:30. 21:30 at -05:00 is 02:30Z on the next day, hence 03:30 on the 13th. Fractions are cut
  // off, not rounded: .999 leaves the seconds at 00. Hour 24 passes only as 24:00:00, and +15:00
  // lies beyond the 14 hours XML Schema allows.
  const Case cases[] = {
      {"2025-08-12T21:30:00Z", "12/08/2025 23:30:00"},
      {"2025-01-12T21:30:00Z", "12/01/2025 22:30:00"},
      {"2025-01-12T21:30:00-05:00", "13/01/2025 03:30:00"},
      {"2025-01-12T21:30:00.999+01:00", "12/01/2025 21:30:00"},
      {"2025-01-12T21:30:00", "12/01/2025 21:30:00"},  // no zone: as written
      {"2025-12-31T24:00:00", "01/01/2026 00:00:00"},  // the end of a day
      {"2024-02-29T12:00:00Z", "29/02/2024 13:00:00"},
      {"2025-02-29T12:00:00Z", ""},
      {"2025-01-12T21:30:00+15:00", ""},
      {"2025-01-12T21:30", ""},
      {"2025-1-12T21:30:00", ""},
      {"2025-01-12 21:30:00", ""},
      {"2025-01-12T21:30:00.Z", ""},
      {"2025-01-12T24:30:00", ""},
      {"2025-01-12T21:30:00Zjunk", ""},
  };
  ZoneScope zone("Europe/Paris");
  for (const Case& c : cases) {
    DateTime read;
    // Stays empty when the text is refused, which is what the table holds for such a case; read is
    // used only after a successful parse.
    std::string got;
    if (ParseDateTime(c.begin, read)) {
      const WallClock local = ToLocalClock(read);
      got = SheetDateText(local) + " " + SheetTimeText(local);
    }
    EXPECT_EQ(got, c.local) << "begin " << c.begin;
  }
}

}  // namespace
}  // namespace exchange::test
