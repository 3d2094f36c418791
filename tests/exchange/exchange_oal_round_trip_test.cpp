// SPDX-License-Identifier: GPL-3.0-or-later
// Our own OAL files read back exactly: a table of sheets whose texts XML
// finds hard to carry goes out through the export and back in through the
// import into another file, every field and photo byte compared; and the
// escape that carries what XML 1.0 cannot, checked over every byte pair.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "exchange/oal_files.h"
#include "exchange/oal_read.h"
#include "exchange/oal_write.h"
#include "exchange/xml_text.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/support/sheet_store_probe.h"

namespace exchange::test {
namespace {

namespace fs = std::filesystem;
using store::SheetField;

// Takes sheets out through ExportOal and back through ImportOal, and tries the cases where the way
// back must fail as a whole. Plain gives a filled sheet, With changes one field of it, and
// TrickySheets names the variants; results are matched to them by position, so insertion, export
// and import must keep one order. The failure tests import into the store they exported from. They
// must export first and then call MakeTheLogNew, or the import would leave out observations the
// store already holds. The CarryText tests work on plain strings without a store.
struct Tricky {
  const char* name;
  store::Sheet sheet;
};

// Fills each text field with a value of its own, so that a field lost or swapped on the way shows
// up. There is no photo.
store::Sheet Plain() {
  store::Sheet sheet;
  sheet.texts = {"M42", "NGC 1976", "Nébuleuse", "14/03/2026", "22:10:05", "Jardin", "Infos", "Clair",
                 "Dobson 200", "Oculaire 25 mm", "Belle"};
  return sheet;
}

// Changes one field and leaves the rest as in Plain, so a difference in a case points at that
// field or at what its text spilled into.
store::Sheet With(SheetField field, std::string text) {
  store::Sheet sheet = Plain();
  sheet[field] = std::move(text);
  return sheet;
}

std::vector<Tricky> TrickySheets() {
  using namespace std::string_literals;
  std::vector<Tricky> cases;
  cases.push_back({"quotes", With(SheetField::Name, "\"M42\" l'Orion « grande »")});
  // The text already looks escaped: "&amp;" must come back as those five characters and not as
  // "&".
  cases.push_back({"markup", With(SheetField::Details, "<b>&amp;</b> & < > &#13; &lt;")});
  cases.push_back({"cdata_end", With(SheetField::ExtraInfo, "a]]>b <![CDATA[x]]>")});
  // An XML parser turns a literal \r\n into \n when it reads, so the carriage returns survive only
  // if they are written in another form.
  cases.push_back({"crlf", With(SheetField::Details, "ligne 1\r\nligne 2\r\n\r\nfin\r\n")});
  cases.push_back({"lone_cr_and_lf", With(SheetField::Atmosphere, "a\rb\nc\r\r\n")});
  cases.push_back({"break_in_one_line_field", With(SheetField::Name, "M\r\n42\n")});
  cases.push_back({"emoji", With(SheetField::Details, "🔭 Saturne 🪐 et ses anneaux ✨")});
  cases.push_back({"blanks_kept", With(SheetField::Place, "  Col\tdu Mont  ")});
  cases.push_back({"only_blanks", With(SheetField::Equipment, " \t \r\n ")});
  store::Sheet empty;
  cases.push_back({"all_empty", empty});
  cases.push_back({"long_text", With(SheetField::Details, std::string(300000, 'x') + "é")});
  cases.push_back({"controls", With(SheetField::ExtraInfo, "\x01\x02\x07\x08\x0B\x0C\x1B\x1F\x7F fin"s)});
  // The s suffix keeps the length of the literal. Built from a plain pointer, the string would end
  // at the zero byte and the case would test nothing.
  cases.push_back({"nul_byte", With(SheetField::Equipment, "avant\0après"s)});
  // Four ways to break UTF-8: a lone Latin-1 byte, bytes that never occur in it, a lead byte with
  // nothing after it, and an encoded surrogate.
  cases.push_back({"not_utf8", With(SheetField::Name, "caf\xE9 \xFF\xFE \xC3 \xED\xA0\x80"s)});
  // U+FFFE and U+FFFF are well-formed UTF-8, but XML 1.0 does not allow them as characters.
  cases.push_back({"xml_non_characters", With(SheetField::Details, "\xEF\xBF\xBE \xEF\xBF\xBF"s)});
  cases.push_back({"escape_look_alike", With(SheetField::Details, "\xEE\x80\x80 \xEE\x80\x80\xEE\x84\x80 \xEE\x84\x80"s)});
  cases.push_back({"type_with_break", With(SheetField::Type, "Galaxie\nspirale\r\n")});
  // Looks like the labelled lines the import itself adds to a sheet. It must stay in this field
  // and leave the real type and date alone.
  cases.push_back({"notes_like_ours", With(SheetField::ExtraInfo, "Type : leurre\nDate : 01/01/2000")});
  cases.push_back({"comments_like_ours", With(SheetField::Atmosphere, "Heure : 00:00:00")});
  // Must come back as "22:10" and not "22:10:00", although a begin text needs seconds.
  cases.push_back({"time_without_seconds", With(SheetField::Time, "22:10")});
  cases.push_back({"time_french", With(SheetField::Time, "22 h 10")});
  cases.push_back({"time_free_text", With(SheetField::Time, "vers minuit (heure d'été)")});
  cases.push_back({"date_impossible", With(SheetField::Date, "31/02/2026")});
  cases.push_back({"date_free_text", With(SheetField::Date, "été 1998")});
  cases.push_back({"date_before_1970", With(SheetField::Date, "05/06/1921")});
  cases.push_back({"no_place", With(SheetField::Place, "")});
  cases.push_back({"place_at_zero", With(SheetField::Place, "Golfe de Guinée")});
  store::Sheet photo = Plain();
  // A fixed pattern, the same on each run. The largest product, 4999 * 7919, fits an int, and the
  // cast keeps the low byte. The first bytes are 0x00 and 0xDD, which open none of the accepted
  // picture formats.
  for (int i = 0; i < 5000; ++i) photo.photo.push_back(static_cast<unsigned char>((i * 7919) >> 3));
  cases.push_back({"photo_unknown_format", photo});
  store::Sheet jpeg = With(SheetField::Name, "même objet");
  jpeg.photo = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9};
  cases.push_back({"photo_jpeg", jpeg});
  return cases;
}

class OalRoundTrip : public ScratchStore {
 protected:
  // An import leaves out what the store holds already: once the stored
  // sheets' details change, every observation of a log written before is new.
  void MakeTheLogNew() {
    for (const std::int64_t id : Ids()) {
      store::StoreResult<store::Sheet> sheet = sheets_.Read(id);
      // An ASSERT in a helper returns from the helper alone: the test that called it records the
      // failure but goes on.
      ASSERT_TRUE(sheet.ok()) << sheet.status.message;
      sheet.value[SheetField::Details] = "Relue";
      ASSERT_TRUE(sheets_.Update(id, sheet.value).ok());
    }
  }
};

TEST_F(OalRoundTrip, TrickySheetsComeBackExactly) {
  const std::vector<Tricky> cases = TrickySheets();
  for (const Tricky& c : cases) Insert(c.sheet);
  ASSERT_EQ(All().size(), cases.size()) << "the store itself lost a sheet";
  // Out under one zone, in under another: the texts are the wall clock written.
  {
    // The two zones are twelve hours apart, so an import that converted to its own zone would turn
    // 22:10:05 into 10:10:05 on the next day.
    ZoneScope zone("America/Sao_Paulo");
    // The empty list of ids stands for all sheets, as the count of imported ones confirms below.
    const ExportOutcome exported = ExportOal(sheets_, {}, Path("carnet.xml"), catalogue_);
    ASSERT_TRUE(exported.ok) << exported.message;
  }
  fs::create_directories(Path("ailleurs"));
  for (const auto& entry : fs::directory_iterator(dir_)) {
    // The database stays behind so that the second store starts empty; otherwise its import would
    // find the sheets there and leave them out. The log and its photos move together.
    if (entry.is_regular_file() && entry.path().filename() != "Orvenne.sqlite")
      fs::copy_file(entry.path(), Path("ailleurs") + "/" + entry.path().filename().string());
  }
  store::SheetStore other;
  ASSERT_TRUE(other.Open(Path("ailleurs/Orvenne.sqlite")).ok());
  ImportOutcome imported;
  {
    ZoneScope zone("Asia/Tokyo");
    imported = ImportOal(other, Path("ailleurs/carnet.xml"), catalogue_);
  }
  ASSERT_TRUE(imported.ok) << imported.message;
  ASSERT_EQ(imported.ids.size(), cases.size());
  const std::vector<store::Sheet> originals = All();
  std::vector<std::string> notes;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto back = other.Read(imported.ids[i]);
    ASSERT_TRUE(back.ok()) << cases[i].name << ": " << back.status.message;
    // Tells a change made by the store apart from one made by the export or import, which the
    // second comparison would otherwise be blamed for.
    EXPECT_EQ(Difference(cases[i].sheet, originals[i]), "") << "the store itself changed case " << cases[i].name;
    // A photo the picture decoders do not know is not taken back from a log.
    store::Sheet expected = cases[i].sheet;
    if (std::string(cases[i].name) == "photo_unknown_format") {
      expected.photo.clear();
      // The file name is worked out from the stored sheet, since the note must name the photo as
      // the export called it.
      notes.push_back("Photo " + PhotoFileName("carnet", originals[i]) +
                      " non reprise : ce n'est pas une image PNG, JPEG, JPEG 2000 ou BMP.");
    }
    EXPECT_EQ(Difference(expected, back.value), "") << "case " << cases[i].name;
  }
  // Comparing the whole list also shows that the JPEG and the sheets without a photo gave no note.
  EXPECT_EQ(imported.photoNotes, notes);
}

TEST_F(OalRoundTrip, TheEscapedDocumentIsWellFormedAndValid) {
  for (const Tricky& c : TrickySheets()) Insert(c.sheet);
  ASSERT_TRUE(ExportOal(sheets_, {}, Path("carnet.xml"), catalogue_).ok);
  const std::string text = ReadFile(Path("carnet.xml"));
  // Without the recover option, libxml2 returns null for a document that is not well formed. That
  // makes the pointer itself the result of the check.
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  EXPECT_NE(doc, nullptr) << "a strict parser refuses the export";
  xmlFreeDoc(doc);
  // Only the schema check depends on the tool. The parse above has already run, so a skip here
  // still leaves that part tested.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  const std::string command = "xmllint --noout --nonet --schema '" ORVENNE_OAL_SCHEMA "' '" + Path("carnet.xml") +
                              "' >'" + Path("xmllint.log") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(Path("xmllint.log"));
}

TEST(OalCarry, EveryBytePairSurvivesAndOnlyXmlCharactersRemain) {
  // Each carried text must be something an XML 1.0 parser accepts as content.
  const auto parses = [](const std::string& carried) {
    // Carrying and escaping are separate steps: the first replaces what XML cannot hold, the
    // second deals with markup. The parser undoes the second, so the content must equal the
    // carried text.
    const std::string doc = "<a>" + XmlEscape(carried) + "</a>";
    xmlDoc* parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    std::string content;
    if (parsed != nullptr) {
      // libxml2 allocates this text for the caller, so it is copied into content and freed before
      // the document goes.
      xmlChar* text = xmlNodeGetContent(xmlDocGetRootElement(parsed));
      content = reinterpret_cast<const char*>(text);
      xmlFree(text);
      xmlFreeDoc(parsed);
    }
    return std::make_pair(parsed != nullptr, content);
  };
  int failures = 0;
  // There are 65536 pairs, and a broken escape could fail on most of them, so both loops stop once
  // five failures are reached.
  for (int a = 0; a < 256 && failures < 5; ++a) {
    for (int b = 0; b < 256 && failures < 5; ++b) {
      // The list form makes a string of exactly two bytes, even when one of them is zero.
      const std::string text = {static_cast<char>(a), static_cast<char>(b)};
      for (const bool keep : {true, false}) {
        const std::string carried = CarryText(text, keep);
        if (UncarryText(carried) != text) {
          ++failures;
          ADD_FAILURE() << "bytes " << Visible(text) << " come back as " << Visible(UncarryText(carried));
        }
        // With keep false the text is meant for a single line, so line breaks must be carried in
        // another form and not left as they are.
        if (!keep && carried.find_first_of("\r\n") != std::string::npos) {
          ++failures;
          ADD_FAILURE() << "bytes " << Visible(text) << " keep a line break on one line";
        }
      }
      // Parsing every pair would be slow; the bytes below 0x20 and the
      // lead bytes of long sequences are the ones that need it.
      if (a < 0x20 || a >= 0xC0 || b < 0x20) {
        const std::string carried = CarryText(text);
        const auto [ok, content] = parses(carried);
        // A successful parse is not enough: the parser may change the text, for instance by
        // turning a carriage return into a line feed.
        if (!ok || content != carried) {
          ++failures;
          ADD_FAILURE() << "bytes " << Visible(text) << " carried as " << Visible(carried)
                        << (ok ? " come out of the parser as " + Visible(content) : std::string(" do not parse"));
        }
      }
    }
  }
  // Three-byte forms around the escape itself.
  for (const std::string text : {"\xEE\x80\x80", "\xEE\x84\x80", "\xEE\x87\xBF", "\xEE\x80\x80\xEE\x84\xBF"}) {
    // These texts hold U+E000 and characters from U+E100 to U+E1FF before anything is carried.
    // Unless they are escaped themselves, the way back would take them for an escape and shorten
    // them.
    EXPECT_EQ(UncarryText(CarryText(text)), text) << Visible(text);
  }
}

TEST_F(OalRoundTrip, AFailedInsertTakesBackTheWholeImport) {
  Insert(Plain());
  store::Sheet big = Plain();
  big[SheetField::Details] = std::string(5000, 'x');
  Insert(Plain());
  Insert(big);
  ASSERT_TRUE(ExportOal(sheets_, {}, Path("carnet.xml"), catalogue_).ok);
  // Has to come after the export: it shortens the long details in the store, while the log keeps
  // its 5000 characters.
  MakeTheLogNew();
  const std::vector<std::int64_t> before = Ids();
  // The engine now refuses values this long: the third sheet fails, the
  // first two written before it must go too.
  sqlite3_limit(store::SheetStoreProbe::Connection(sheets_).Handle(), SQLITE_LIMIT_LENGTH, 4000);
  const ImportOutcome imported = ImportOal(sheets_, Path("carnet.xml"), catalogue_);
  EXPECT_FALSE(imported.ok);
  EXPECT_TRUE(imported.ids.empty());
  EXPECT_NE(imported.message.find("la fiche 3 du fichier"), std::string::npos) << imported.message;
  EXPECT_EQ(Ids(), before) << "sheets of a failed import stayed";
  // And the store still takes writes afterwards (no transaction left open).
  sqlite3_limit(store::SheetStoreProbe::Connection(sheets_).Handle(), SQLITE_LIMIT_LENGTH, 1000000);
  EXPECT_TRUE(sheets_.Insert(Plain()).ok());
  // SQLite refuses a BEGIN inside an open transaction, so starting and committing one here shows
  // that the failed import closed its own.
  store::sql::Transaction after = sheets_.BeginTransaction();
  EXPECT_TRUE(after.ok() && after.Commit()) << after.Error();
}

// Another program's lock refuses the import whole, whether it is there from
// the start or comes as the import commits, and leaves the store usable.
TEST_F(OalRoundTrip, AnotherProgramsLockRefusesTheWholeImport) {
  Insert(Plain());
  Insert(Plain());
  ASSERT_TRUE(ExportOal(sheets_, {}, Path("carnet.xml"), catalogue_).ok);
  MakeTheLogNew();
  const std::vector<std::int64_t> before = Ids();
  store::sql::Database other;
  ASSERT_TRUE(other.OpenReadWrite(Path("Orvenne.sqlite"))) << other.LastError();
  // Fifty milliseconds, so that a held lock leads to a refusal soon instead of a long wait.
  sheets_.SetBusyTimeout(50);
  struct Case {
    const char* name;
    std::function<void()> interfere;  // before the import
    const char* message;
  };
  // A read that another program starts just as the import sends its commit.
  auto readAtCommit = [](unsigned, void* context, void*, void* sqlText) -> int {
    // For this trace event SQLite passes the SQL text as the last argument, so the comparison
    // picks out the moment just before the commit runs.
    if (std::strcmp(static_cast<const char*>(sqlText), "COMMIT") == 0) {
      // BEGIN alone takes no lock. The SELECT takes a shared one and the open transaction keeps
      // it, which stops the importing connection from completing its commit.
      static_cast<store::sql::Database*>(context)->Exec("BEGIN; SELECT count(*) FROM orvenne");
    }
    return 0;
  };
  sqlite3* handle = store::SheetStoreProbe::Connection(sheets_).Handle();
  // The two cases fail at different stages, and so with different messages: BEGIN IMMEDIATE
  // already holds the write lock when the import wants to start, while the read lets all sheets be
  // written and blocks only the commit.
  const std::vector<Case> cases = {
      {"file held for writing", [&] { ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE")) << other.LastError(); },
       "la base de données n'accepte pas d'écriture (database is locked)."},
      {"read begun at the commit", [&] { sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, readAtCommit, &other); },
       "l'enregistrement a échoué (database is locked)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.interfere();
    const ImportOutcome imported = ImportOal(sheets_, Path("carnet.xml"), catalogue_);
    // The trace must go before the next import, or its commit would start the foreign read again.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    // Guards against a case that passes for nothing: if the interference never took hold, the
    // refusal would have another cause.
    EXPECT_TRUE(other.InTransaction()) << "the other program's lock never came";
    if (other.InTransaction()) {
      ASSERT_TRUE(other.Exec("ROLLBACK")) << other.LastError();
    }
    EXPECT_FALSE(imported.ok);
    EXPECT_TRUE(imported.ids.empty());
    EXPECT_NE(imported.message.find(c.message), std::string::npos) << imported.message;
    EXPECT_EQ(Ids(), before) << "sheets of a refused import stayed";
  }
  const ImportOutcome again = ImportOal(sheets_, Path("carnet.xml"), catalogue_);
  EXPECT_TRUE(again.ok) << again.message;
  // Both sheets are new to the store here. Had a refused import left one behind, it would count as
  // already held and fewer ids would come back.
  EXPECT_EQ(again.ids.size(), before.size());
}

}  // namespace
}  // namespace exchange::test
