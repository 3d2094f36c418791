// SPDX-License-Identifier: GPL-3.0-or-later
// Logs read as a stream: larger than the old whole-file limit, with their
// parts in another order than the schema's or under the 2015-2018 namespace;
// an id given twice refused with the second one's line; a log imported twice
// adds nothing the second time and says how many it left out.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "exchange/oal_files.h"
#include "exchange/oal_read.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange::test {
namespace {

using store::SheetField;

// Ends with the root element still open, so each caller appends the closing tag itself. It takes
// up exactly two lines, and the line numbers expected in the tests below count on that.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oal:observations xmlns:oal=\"%NS%\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"2.1\">\n";

// Copies the template and puts the namespace in place of its four-character marker. The marker
// must stay in kHead: without it find() gives npos and replace() throws std::out_of_range.
std::string Head(const std::string& space = "http://groups.google.com/group/openastronomylog") {
  std::string head = kHead;
  head.replace(head.find("%NS%"), 4, space);
  return head;
}

// One line per target, so a target's line number follows from its place in the list. Texts go in
// unescaped: an id or name holding & or < would break the XML.
std::string Target(const std::string& id, const std::string& name) {
  return "<target id=\"" + id + "\" xsi:type=\"oal:deepSkyGX\"><datasource>X</datasource><name>" + name +
         "</name></target>\n";
}

// Refers to observer "o" and site "s", which kObserversAndSites defines. The start time is fixed,
// so two observations with the same target and details differ only in their id.
std::string Observation(const std::string& id, const std::string& target, const std::string& details) {
  return "<observation id=\"" + id + "\"><observer>o</observer><site>s</site><target>" + target +
         "</target><begin>2024-07-10T22:00:00</begin><result><description>" + details +
         "</description></result></observation>\n";
}

constexpr const char* kObserversAndSites =
    "<observers><observer id=\"o\"><name>A</name><surname>B</surname></observer></observers>\n"
    "<sites><site id=\"s\"><name>Calern</name><longitude unit=\"deg\">6.92</longitude>"
    "<latitude unit=\"deg\">43.75</latitude><timezone>60</timezone></site></sites>\n";

// Joins name and place in the order read, so one comparison checks the number of sheets, their
// order, and that each observation found its target and its site.
std::string Names(const std::vector<store::Sheet>& sheets) {
  std::string names;
  for (const store::Sheet& sheet : sheets) names += sheet[SheetField::Name] + "@" + sheet[SheetField::Place] + ";";
  return names;
}

TEST(OalStream, PartsInAnyOrderAndTheOlderNamespacesAreRead) {
  struct Case {
    const char* name;
    std::string document;
  };
  const std::string observations = Observation("ob1", "t1", "a") + Observation("ob2", "t2", "b");
  const std::string targets = "<targets>\n" + Target("t1", "M 31") + Target("t2", "M 42") + "</targets>\n";
  const Case cases[] = {
      {"schema order", Head() + kObserversAndSites + targets + observations + "</oal:observations>\n"},
      {"observations first", Head() + observations + targets + kObserversAndSites + "</oal:observations>\n"},
      {"2015-2018 namespace", Head("http://github.com/openastronomylog/openastronomylog") + kObserversAndSites +
                                  targets + observations + "</oal:observations>\n"},
      {"SkySafari's https namespace", Head("https://github.com/openastronomylog/openastronomylog") +
                                          kObserversAndSites + targets + observations + "</oal:observations>\n"},
  };
  for (const Case& c : cases) {
    const OalReadResult read = ReadOal(c.document, PhotoReader());
    // EXPECT rather than ASSERT: one failing case still lets the others run, and its name tells
    // them apart.
    EXPECT_TRUE(read.ok()) << c.name << ": " << read.error;
    EXPECT_EQ(Names(read.sheets), "M 31@Calern;M 42@Calern;") << c.name;
  }
}

TEST(OalStream, AnIdGivenTwiceIsRefusedAtTheSecond) {
  struct Case {
    const char* name;
    std::string document;
    // Searched for inside the error, so the beginning of a message is enough, as in the second
    // case.
    const char* said;
  };
  const Case cases[] = {
      {"two targets", Head() + kObserversAndSites + "<targets>\n" + Target("t1", "M 31") + Target("t1", "M 42") +
                          "</targets>\n" + Observation("ob1", "t1", "a") + "</oal:observations>\n",
       "ligne 7, élément <target> : l'identifiant « t1 » est déjà celui d'un autre élément (ligne 6)."},
      {"observation and target", Head() + kObserversAndSites + "<targets>\n" + Target("t1", "M 31") +
                                     "</targets>\n" + Observation("t1", "t1", "a") + "</oal:observations>\n",
       "ligne 8, élément <observation> : l'identifiant « t1 »"},
  };
  for (const Case& c : cases) {
    const OalReadResult read = ReadOal(c.document, PhotoReader());
    EXPECT_NE(read.error.find(c.said), std::string::npos) << c.name << ": " << read.error;
    // A refusal hands back no sheets at all, not those read before the error.
    EXPECT_TRUE(read.sheets.empty()) << c.name;
  }
}

class OalStreamImport : public ScratchStore {};

TEST_F(OalStreamImport, ALogImportedTwiceAddsNothingTheSecondTime) {
  // Both targets carry the same name, so "ob1" differs from the other two by its details, while
  // "ob2" and "ob3" are equal apart from their ids.
  const std::string log = Head() + kObserversAndSites + "<targets>\n" + Target("t1", "M 31") +
                          Target("t2", "M 31") + "</targets>\n" + Observation("ob1", "t1", "bras") +
                          Observation("ob2", "t2", "noyau") + Observation("ob3", "t2", "noyau") +
                          "</oal:observations>\n";
  WriteFile(Path("log.xml"), log);
  const ImportOutcome first = ImportOal(sheets_, Path("log.xml"), catalogue_);
  ASSERT_TRUE(first.ok) << first.message;
  // The log's own two equal observations both count: only the store's sheets
  // make one a copy.
  EXPECT_EQ(first.ids.size(), 3u);
  EXPECT_EQ(first.skipped, 0u);

  const ImportOutcome second = ImportOal(sheets_, Path("log.xml"), catalogue_);
  ASSERT_TRUE(second.ok) << second.message;
  EXPECT_TRUE(second.ids.empty());
  EXPECT_EQ(second.skipped, 3u);
  EXPECT_EQ(Ids().size(), 3u);

  // Another details text makes another observation.
  store::StoreResult<store::Sheet> one = sheets_.Read(first.ids[0]);
  ASSERT_TRUE(one.ok());
  // The sheet changed must be the one saying "bras", the only one without a twin. The log's "ob1"
  // then matches nothing in the store and is added again, while the two "noyau" observations are
  // still left out: 1 added, 2 skipped.
  one.value[SheetField::Details] = "bras et poussières";
  ASSERT_TRUE(sheets_.Update(first.ids[0], one.value).ok());
  const ImportOutcome third = ImportOal(sheets_, Path("log.xml"), catalogue_);
  ASSERT_TRUE(third.ok) << third.message;
  EXPECT_EQ(third.ids.size(), 1u);
  EXPECT_EQ(third.skipped, 2u);
}

TEST_F(OalStreamImport, ALogLargerThanTheOldLimitIsTakenAndItsOnlyCheckReadsNoPhoto) {
  // 70 MB of blank lines between the parts: nothing of it is kept.
  {
    // The enclosing block closes the stream, so the whole file is written before it is checked.
    // Binary mode keeps each line feed a single byte.
    std::ofstream out(Path("grand.xml"), std::ios::binary);
    out << Head() << kObserversAndSites << "<targets>\n" << Target("t1", "M 31") << "</targets>\n";
    // One block of 1,048,576 line feeds written 70 times makes 73,400,320 bytes, without the test
    // holding them all in memory.
    const std::string blank(1 << 20, '\n');
    for (int i = 0; i < 70; ++i) out << blank;
    out << Observation("ob1", "t1", "a") << "</oal:observations>\n";
  }
  // An empty answer means the file was accepted; otherwise the text is the error.
  EXPECT_EQ(CheckOalFile(Path("grand.xml")), "");
  const ImportOutcome imported = ImportOal(sheets_, Path("grand.xml"), catalogue_);
  ASSERT_TRUE(imported.ok) << imported.message;
  EXPECT_EQ(imported.ids.size(), 1u);

  // And an error far down names its true line.
  {
    std::ofstream out(Path("abime.xml"), std::ios::binary);
    out << Head() << std::string(3000000, '\n') << "<targets></cibles>\n</oal:observations>\n";
  }
  EXPECT_NE(CheckOalFile(Path("abime.xml")).find("ligne 3000003, élément <targets>"), std::string::npos)
      << CheckOalFile(Path("abime.xml"));
}

}  // namespace
}  // namespace exchange::test
