// SPDX-License-Identifier: GPL-3.0-or-later
// The OAL export: the document's structure checked element by element (the
// order the schema demands, only the root qualified, begin with seconds and
// the system's offset, the type mapping, placeholder coordinates, photos
// beside the file), schema validation by xmllint when installed, and refusals.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "exchange/oal_files.h"
#include "exchange/oal_types.h"
#include "exchange/oal_write.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange::test {
namespace {

namespace fs = std::filesystem;
using store::SheetField;

std::string NameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

std::vector<xmlNode*> Elements(xmlNode* parent) {
  std::vector<xmlNode*> found;
  for (xmlNode* c = parent->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) found.push_back(c);
  }
  return found;
}

std::vector<std::string> Names(xmlNode* parent) {
  std::vector<std::string> names;
  for (xmlNode* c : Elements(parent)) names.push_back(NameOf(c));
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

xmlNode* Child(xmlNode* parent, const char* name) {
  for (xmlNode* c : Elements(parent)) {
    if (NameOf(c) == name) return c;
  }
  return nullptr;
}

std::string Text(xmlNode* node) {
  if (node == nullptr) return "<missing>";
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = reinterpret_cast<const char*>(content);
  xmlFree(content);
  return text;
}

std::string Prop(xmlNode* node, const char* name, const char* ns = nullptr) {
  xmlChar* value = ns ? xmlGetNsProp(node, BAD_CAST name, BAD_CAST ns) : xmlGetNoNsProp(node, BAD_CAST name);
  if (value == nullptr) return "<none>";
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// Whether every name of got appears in order (each at most once) in order.
bool InOrder(const std::vector<std::string>& got, const std::vector<std::string>& order) {
  auto at = order.begin();
  for (const std::string& name : got) {
    at = std::find(at, order.end(), name);
    if (at == order.end()) return false;
    ++at;
  }
  return true;
}

// "2026-07-14T22:10:05+02:00": an xsd:dateTime with seconds and an offset.
bool IsDateTimeWithOffset(const std::string& text) {
  const std::string shape = "0000-00-00T00:00:00+00:00";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool ok = shape[i] == '0'   ? text[i] >= '0' && text[i] <= '9'
                    : shape[i] == '+' ? text[i] == '+' || text[i] == '-'
                                      : text[i] == shape[i];
    if (!ok) return false;
  }
  return true;
}

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
const std::vector<std::string> kObservationOrder = {
    "observer", "site",  "session", "target", "begin",  "end",           "faintestStar", "sky-quality", "seeing",
    "scope",    "accessories", "eyepiece", "lens",  "filter", "magnification", "imager",       "result",      "image"};

class OalExport : public ScratchStore {
 protected:
  void SetUp() override {
    ScratchStore::SetUp();
    store::Sheet galaxy;
    galaxy.texts = {"M31", "Galaxie d'Andromède", "Galaxie spirale", "14/07/2026", "22:10:05", "Jardin",
                    "Infos", "Ciel clair", "Lunette 80/600", "Oculaire 25 mm", "Bras spiraux"};
    galaxy.photo = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 1, 2, 3};
    store::Sheet moon;
    moon.texts = {"Lune", "", "Lune", "14/01/2026", "05:00:00", "Jardin", "", "", "Lunette 80/600", "", "Terminateur"};
    store::Sheet odd;
    odd.texts = {"Objet", "", "Saturne", "pas de date", "vers minuit", "Col", "", "", "", "", ""};
    ids_ = {Insert(galaxy), Insert(moon), Insert(odd)};
  }

  // Exports every sheet under Paris time and parses the result.
  xmlNode* ExportAll() {
    ZoneScope zone("Europe/Paris");
    const ExportOutcome outcome = ExportOal(sheets_, {}, Path("carnet.xml"), catalogue_);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(outcome.sheets, 3u);
    const std::string text = ReadFile(Path("carnet.xml"));
    doc_.reset(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
    EXPECT_TRUE(doc_ != nullptr) << text;
    return doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr;
  }

  struct FreeDoc {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
  };
  std::unique_ptr<xmlDoc, FreeDoc> doc_;
  std::vector<std::int64_t> ids_;
};

TEST_F(OalExport, RootAndContainersInSchemaOrderOnlyRootQualified) {
  xmlNode* root = ExportAll();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(NameOf(root), "observations");
  ASSERT_NE(root->ns, nullptr) << "the root is not qualified";
  EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href), kOalNamespace);
  EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->prefix), "oal");
  EXPECT_EQ(Prop(root, "version"), "2.1");
  EXPECT_EQ(Joined(Names(root)),
            "observers sites sessions targets scopes eyepieces lenses filters imagers observation observation "
            "observation");
  // Everything below the root is unqualified.
  std::vector<xmlNode*> pending = Elements(root);
  while (!pending.empty()) {
    xmlNode* node = pending.back();
    pending.pop_back();
    EXPECT_EQ(node->ns, nullptr) << "<" << NameOf(node) << "> on line " << xmlGetLineNo(node) << " is qualified";
    for (xmlNode* c : Elements(node)) pending.push_back(c);
  }
  for (const char* empty : {"eyepieces", "lenses", "filters", "imagers"})
    EXPECT_TRUE(Elements(Child(root, empty)).empty()) << empty;
  // One site per place, one scope per instrument text.
  EXPECT_EQ(Elements(Child(root, "sites")).size(), 2u);
  EXPECT_EQ(Elements(Child(root, "scopes")).size(), 1u);
}

TEST_F(OalExport, ObservationsCarryTheirPartsInOrder) {
  xmlNode* root = ExportAll();
  ASSERT_NE(root, nullptr);
  int seen = 0;
  for (xmlNode* observation : Elements(root)) {
    if (NameOf(observation) != "observation") continue;
    ++seen;
    const std::vector<std::string> names = Names(observation);
    EXPECT_TRUE(InOrder(names, kObservationOrder)) << "observation " << seen << ": " << Joined(names);
    for (const char* needed : {"observer", "site", "session", "target", "begin", "result"})
      EXPECT_NE(Child(observation, needed), nullptr) << "observation " << seen << " lacks <" << needed << ">";
    EXPECT_TRUE(IsDateTimeWithOffset(Text(Child(observation, "begin"))))
        << "observation " << seen << ": begin " << Text(Child(observation, "begin"));
    xmlNode* result = Child(observation, "result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Prop(result, "lang"), "fr");
    EXPECT_EQ(Joined(Names(result)), "description");
  }
  EXPECT_EQ(seen, 3);
}

TEST_F(OalExport, BeginIsLocalTimeWithTheSystemsOffset) {
  xmlNode* root = ExportAll();
  ASSERT_NE(root, nullptr);
  std::vector<std::string> begins;
  for (xmlNode* observation : Elements(root)) {
    if (NameOf(observation) == "observation") begins.push_back(Text(Child(observation, "begin")));
  }
  // Summer and winter time in Paris; a date that is no date still gives a
  // valid begin, its text going to the session.
  EXPECT_EQ(Joined(begins), "2026-07-14T22:10:05+02:00 2026-01-14T05:00:00+01:00 1970-01-01T00:00:00+01:00");
  xmlNode* site = Elements(Child(root, "sites")).front();
  EXPECT_EQ(Text(Child(site, "timezone")), "60") << "the standard offset, without summer time";
  xmlNode* oddSession = Elements(Child(root, "sessions")).back();
  const std::string comments = Text(Child(oddSession, "comments"));
  EXPECT_NE(comments.find("Date : pas de date"), std::string::npos) << comments;
  EXPECT_NE(comments.find("Heure : vers minuit"), std::string::npos) << comments;
}

// The sheet's time in any usual form is begin's time; a text that is no time
// leaves begin at the day's start, as it always has, never read as midnight:
// the text goes to the session's comments, as does any form begin does not
// spell out, for the import to give it back.
TEST(OalExportTime, BeginTakesTheTimeInAnyFormAndTheCommentsKeepTheText) {
  struct Case {
    const char* time;
    const char* begin;
    bool inComments;
  };
  const Case cases[] = {
      {"21:30:15", "2026-01-14T21:30:15+01:00", false},
      {"21h30", "2026-01-14T21:30:00+01:00", true},
      {"21:30", "2026-01-14T21:30:00+01:00", true},
      {"9 h 05", "2026-01-14T09:05:00+01:00", true},
      {"soir", "2026-01-14T00:00:00+01:00", true},
      {"24:00", "2026-01-14T00:00:00+01:00", true},
  };
  ZoneScope zone("Europe/Paris");
  for (const Case& c : cases) {
    store::Sheet sheet;
    sheet.texts = {"Lune", "", "Lune", "14/01/2026", c.time, "Jardin", "", "", "", "", ""};
    OalWriter writer;
    writer.Add(sheet, "");
    const std::string text = writer.Finish();
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
    ASSERT_NE(doc, nullptr) << text;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* observation = Child(root, "observation");
    xmlNode* session = Child(Child(root, "sessions"), "session");
    ASSERT_NE(observation, nullptr) << text;
    ASSERT_NE(session, nullptr) << text;
    EXPECT_EQ(Text(Child(observation, "begin")), c.begin) << "time \"" << c.time << "\"";
    EXPECT_EQ(Text(Child(session, "begin")), c.begin) << "time \"" << c.time << "\"";
    const std::string comments = Text(Child(session, "comments"));
    EXPECT_EQ(comments.find(std::string("\nHeure : ") + c.time) != std::string::npos, c.inComments)
        << "time \"" << c.time << "\", comments: " << comments;
  }
}

TEST_F(OalExport, TargetsNameTheirSourceNameAliasTypeAndKeepTheText) {
  xmlNode* root = ExportAll();
  ASSERT_NE(root, nullptr);
  const std::vector<xmlNode*> targets = Elements(Child(root, "targets"));
  ASSERT_EQ(targets.size(), 3u);
  // M31 is the catalogue's: its position, constellation, sizes and magnitude come along.
  EXPECT_EQ(Joined(Names(targets[0])),
            "datasource name alias position constellation notes smallDiameter largeDiameter visMag");
  EXPECT_EQ(Joined(Names(targets[1])), "datasource name notes") << "an empty other name writes no alias";
  EXPECT_EQ(Text(Child(targets[0], "name")), "M31");
  EXPECT_EQ(Text(Child(targets[0], "alias")), "Galaxie d'Andromède");
  const std::vector<std::string> types = {Prop(targets[0], "type", kXsi), Prop(targets[1], "type", kXsi),
                                          Prop(targets[2], "type", kXsi)};
  EXPECT_EQ(Joined(types), "oal:deepSkyGX oal:MoonTargetType oal:observationTargetType");
  EXPECT_EQ(Text(Child(targets[0], "notes")), "Type : Galaxie spirale\nInfos");
}

TEST(OalTypes, SheetTypesMapToTargetTypes) {
  struct Case {
    const char* sheet;
    const char* oal;
  };
  const Case cases[] = {
      {"galaxie", "deepSkyGX"},
      {"Galaxie spirale barrée", "deepSkyGX"},
      {"Amas de galaxies", "deepSkyCG"},
      {"amas globulaire", "deepSkyGC"},
      {"AMAS OUVERT", "deepSkyOC"},
      {"Nébuleuse planétaire", "deepSkyPN"},
      {"nebuleuse planetaire", "deepSkyPN"},
      {"Nébuleuse", "deepSkyGN"},
      {"nébuleuse obscure", "deepSkyDN"},
      {"Étoile double", "deepSkyDS"},
      {"étoile variable", "variableStarTargetType"},
      {"Lune", "MoonTargetType"},
      {"planète", "PlanetTargetType"},
      {"Comète", "CometTargetType"},
      {"Soleil", "SunTargetType"},
      {"astéroïde", "MinorPlanetTargetType"},
      {"étoile multiple", "starTargetType"},  // deepSkyMS would need three components
      {"Saturne", "observationTargetType"},
      {"", "observationTargetType"},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetTypeOf(c.sheet), c.oal) << "sheet type \"" << c.sheet << "\"";
}

TEST_F(OalExport, SitesHoldPlaceholderCoordinatesWithANoteAndPhotosLieBeside) {
  xmlNode* root = ExportAll();
  ASSERT_NE(root, nullptr);
  for (xmlNode* site : Elements(Child(root, "sites"))) {
    EXPECT_EQ(Joined(Names(site)), "name longitude latitude timezone");
    EXPECT_EQ(Text(Child(site, "longitude")) + " " + Prop(Child(site, "longitude"), "unit"), "0 deg");
    EXPECT_EQ(Text(Child(site, "latitude")) + " " + Prop(Child(site, "latitude"), "unit"), "0 deg");
    bool noted = false;
    for (xmlNode* c = site->children; c != nullptr; c = c->next)
      noted |= c->type == XML_COMMENT_NODE && Text(c).find("longitude et latitude 0") != std::string::npos;
    EXPECT_TRUE(noted) << "site " << Text(Child(site, "name")) << " says nothing of its coordinates";
  }
  std::vector<std::string> images;
  for (xmlNode* observation : Elements(root)) {
    if (xmlNode* image = Child(observation, "image")) images.push_back(Text(image));
  }
  const std::string photo = "carnet-" + std::to_string(ids_[0]) + ".png";
  ASSERT_EQ(Joined(images), photo) << "only the first sheet has a photo";
  const std::string bytes = ReadFile(Path(photo));
  const auto stored = sheets_.Read(ids_[0]);
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(bytes, std::string(stored.value.photo.begin(), stored.value.photo.end()));
}

TEST_F(OalExport, ChosenSheetsInTheGivenOrder) {
  const std::vector<std::int64_t> chosen = {ids_[2], ids_[0]};
  const ExportOutcome outcome = ExportOal(sheets_, chosen, Path("deux.xml"), catalogue_);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  const std::string text = ReadFile(Path("deux.xml"));
  const std::size_t objet = text.find("<name>Objet</name>"), m31 = text.find("<name>M31</name>");
  ASSERT_NE(objet, std::string::npos);
  ASSERT_NE(m31, std::string::npos);
  EXPECT_LT(objet, m31);
  EXPECT_EQ(text.find("<name>Lune</name>"), std::string::npos);
}

TEST_F(OalExport, ValidatesAgainstTheSchema) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  ExportAll();
  const std::string command = "xmllint --noout --nonet --schema '" ORVENNE_OAL_SCHEMA "' '" + Path("carnet.xml") +
                              "' >'" + Path("xmllint.log") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(Path("xmllint.log"));
}

TEST_F(OalExport, RefusalsLeaveNoFile) {
  const std::vector<std::int64_t> unknown = {ids_[0], 999};
  ExportOutcome outcome = ExportOal(sheets_, unknown, Path("x.xml"), catalogue_);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "Aucune fiche ne porte le numéro 999.");
  EXPECT_FALSE(fs::exists(Path("x.xml")));
  EXPECT_FALSE(fs::exists(Path("x-" + std::to_string(ids_[0]) + ".png"))) << "a photo was written before the refusal";

  outcome = ExportOal(sheets_, {}, Path("absent/x.xml"), catalogue_);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("Impossible d'écrire"), std::string::npos) << outcome.message;
  EXPECT_NE(outcome.message.find(Path("absent/")), std::string::npos) << outcome.message;
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace exchange::test

namespace exchange::test {
namespace {

// A disk that fills up half-way through a new export must leave the earlier
// export's document and photos whole: each is written aside and then renamed.
TEST_F(OalExport, AFailedWriteLeavesTheEarlierExportWhole) {
  ASSERT_NE(ExportAll(), nullptr);
  const std::string photo = Path("carnet-" + std::to_string(ids_[0]) + ".png");
  const std::string oldPhoto = ReadFile(photo), oldDocument = ReadFile(Path("carnet.xml"));
  store::Sheet bigger = sheets_.Read(ids_[0]).value;
  bigger.photo.resize(256 * 1024, 0x5A);  // still a PNG by its signature, so the same file name
  ASSERT_TRUE(sheets_.Update(ids_[0], bigger).ok());
  sheets_.Close();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Files of at most 64 KB: the bigger photo cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    store::SheetStore own;
    if (!own.Open(Path("Orvenne.sqlite")).ok()) _exit(2);
    _exit(ExportOal(own, {}, Path("carnet.xml"), catalogue_).ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the export did not fail as the full disk should make it";
  EXPECT_EQ(ReadFile(photo), oldPhoto) << "the earlier photo was overwritten by a failed export";
  EXPECT_EQ(ReadFile(Path("carnet.xml")), oldDocument);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace exchange::test
