// SPDX-License-Identifier: GPL-3.0-or-later
// Logs made to hurt: elements nested without end, numbers no place or
// optics can have, sheets that look like stored ones without being them.
// Each is refused whole with its line and the store left as it was, or
// taken as far as it is true.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "exchange/oal_files.h"
#include "exchange/oal_read.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange::test {
namespace {

using store::SheetField;

constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oal:observations xmlns:oal=\"http://groups.google.com/group/openastronomylog\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"2.1\">\n"
    "<observers><observer id=\"o\"><name>A</name><surname>B</surname></observer></observers>\n";

constexpr const char* kSites =
    "<sites><site id=\"s\"><name>Calern</name><longitude unit=\"deg\">6.92</longitude>"
    "<latitude unit=\"deg\">43.75</latitude><timezone>60</timezone></site></sites>\n";

constexpr const char* kTargets =
    "<targets><target id=\"t\" xsi:type=\"oal:deepSkyGX\"><datasource>X</datasource><name>M 31</name></target>"
    "</targets>\n";

std::string Observation(const std::string& inside = "") {
  return "<observation id=\"ob\"><observer>o</observer><site>s</site><target>t</target>"
         "<begin>2024-07-10T22:00:00</begin>" +
         inside + "<result><description>bras</description></result></observation>\n";
}

constexpr const char* kTail = "</oal:observations>\n";

long LinesIn(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

class OalHostile : public ScratchStore {
 protected:
  void SetUp() override {
    ScratchStore::SetUp();
    store::Sheet sheet;
    sheet.texts = {"Avant", "", "", "01/01/2026", "20:00:00", "", "", "", "", "", ""};
    before_ = Insert(sheet);
  }

  // The import and the check alone give the same refusal; the store keeps
  // only the sheet it had.
  std::string Refusal(const std::string& name) {
    const std::string checked = CheckOalFile(Path(name));
    const ImportOutcome imported = ImportOal(sheets_, Path(name), catalogue_);
    EXPECT_FALSE(imported.ok) << name << " was imported";
    EXPECT_EQ(imported.message, checked) << name;
    EXPECT_EQ(Ids(), std::vector<std::int64_t>{before_}) << name << ": the store changed";
    return imported.message;
  }

  std::int64_t before_ = 0;
};

TEST_F(OalHostile, ElementsNestedPastAnyLogAreRefusedAtTheirLine) {
  // 400 000 unknown elements one inside the other, a line each: kept as a
  // tree inside an observation, elsewhere only walked past.
  constexpr int kDepth = 400000;
  std::string open, close;
  for (int i = 0; i < kDepth; ++i) open += "<x>\n";
  for (int i = 0; i < kDepth; ++i) close += "</x>";
  struct Case {
    const char* name;
    std::string before, after;
    int rootDepth;  // elements open around the first <x>, the root included
  };
  const std::string observation = "<observation id=\"ob\"><observer>o</observer><target>t</target>\n";
  const Case cases[] = {
      {"inside an observation", std::string(kHead) + kSites + kTargets + observation,
       "<begin>2024-07-10T22:00:00</begin><result><description>b</description></result></observation>\n", 2},
      {"under the root", std::string(kHead) + kSites + kTargets, Observation(), 1},
      {"inside a target", std::string(kHead) + kSites + "<targets><target id=\"t\">\n",
       "<datasource>X</datasource><name>M 31</name></target></targets>\n" + Observation(), 3},
  };
  for (const Case& c : cases) {
    WriteFile(Path("profond.xml"), c.before + open + close + c.after + kTail);
    // The element that opens the 257th level: the limit libxml2 keeps for a
    // document read whole.
    const long line = LinesIn(c.before) + 1 + (256 - c.rootDepth);
    const std::string said = Refusal("profond.xml");
    EXPECT_EQ(said.find("ligne " + std::to_string(line) + ", élément <x> : les éléments s'y emboîtent sur plus de 256"),
              said.find("ligne "))
        << c.name << ": " << said;
  }
}

TEST_F(OalHostile, OnlyASheetEqualInEveryTextAndThePhotoIsLeftOut) {
  // Same object, moment, place and notes each time: what else differs makes
  // another sheet, which comes in once and only once.
  const auto log = [](const std::string& scope, const std::string& seeing) {
    return std::string(kHead) + kSites + kTargets + "<scopes><scope id=\"sc\"><model>" + scope +
           "</model><aperture>200</aperture><focalLength>1000</focalLength></scope></scopes>\n" +
           Observation("<seeing>" + seeing + "</seeing><scope>sc</scope>") + kTail;
  };
  const auto withImage = [](std::string document, const std::string& image) {
    if (!image.empty())
      document.replace(document.find("</result>") + 9, 0, "<image>" + image + "</image>");
    return document;
  };
  WriteFile(Path("m31.png"), "\x89PNG\r\n\x1A\n m31");
  WriteFile(Path("m31-b.png"), "\x89PNG\r\n\x1A\n m31, autre pose");
  WriteFile(Path("base.xml"), withImage(log("Newton 200", "2"), "m31.png"));
  const ImportOutcome base = ImportOal(sheets_, Path("base.xml"), catalogue_);
  ASSERT_TRUE(base.ok) << base.message;
  ASSERT_EQ(base.ids.size(), 1u);
  struct Case {
    const char* name;
    std::string document;
  };
  const Case cases[] = {
      {"another instrument", withImage(log("Lunette 80", "2"), "m31.png")},
      {"another seeing", withImage(log("Newton 200", "4"), "m31.png")},
      {"another photo", withImage(log("Newton 200", "2"), "m31-b.png")},
      {"no photo", withImage(log("Newton 200", "2"), "")},
  };
  std::size_t stored = Ids().size();
  for (const Case& c : cases) {
    WriteFile(Path("variante.xml"), c.document);
    const ImportOutcome first = ImportOal(sheets_, Path("variante.xml"), catalogue_);
    ASSERT_TRUE(first.ok) << c.name << ": " << first.message;
    EXPECT_EQ(first.ids.size(), 1u) << c.name << ": taken for the stored sheet";
    EXPECT_EQ(first.skipped, 0u) << c.name;
    const ImportOutcome again = ImportOal(sheets_, Path("variante.xml"), catalogue_);
    ASSERT_TRUE(again.ok) << c.name << ": " << again.message;
    EXPECT_EQ(again.ids.size(), 0u) << c.name << ": imported twice";
    EXPECT_EQ(again.skipped, 1u) << c.name;
    stored += first.ids.size();
    EXPECT_EQ(Ids().size(), stored) << c.name;
  }
  const ImportOutcome same = ImportOal(sheets_, Path("base.xml"), catalogue_);
  ASSERT_TRUE(same.ok) << same.message;
  EXPECT_EQ(same.skipped, 1u) << "the first log once more";
  EXPECT_TRUE(same.ids.empty());
}

TEST_F(OalHostile, NumbersNoPlaceOrOpticsCanHaveAreRefusedAtTheirLine) {
  const auto site = [](const std::string& inside) {
    return "<sites><site id=\"s\"><name>Calern</name>" + inside + "<timezone>60</timezone></site></sites>\n";
  };
  const std::string position = "<longitude unit=\"deg\">6.92</longitude><latitude unit=\"deg\">43.75</latitude>";
  const auto scope = [](const std::string& inside) {
    return "<scopes><scope id=\"sc\"><model>Newton</model>" + inside + "</scope></scopes>\n";
  };
  struct Case {
    const char* name;
    std::string described;  // the fourth line of the log (the site it names may be missing)
    const char* said;
  };
  const Case cases[] = {
      {"latitude past the pole", site("<longitude unit=\"deg\">6.92</longitude><latitude unit=\"deg\">200</latitude>"),
       "élément <latitude> : la latitude 200° n'est pas entre -90 et 90°."},
      {"latitude in radians", site("<longitude unit=\"rad\">0.1</longitude><latitude unit=\"rad\">2</latitude>"),
       "élément <latitude> : la latitude 114.592° n'est pas entre -90 et 90°."},
      {"longitude round the world", site("<longitude unit=\"deg\">-181</longitude><latitude unit=\"deg\">4</latitude>"),
       "élément <longitude> : la longitude -181° n'est pas entre -180 et 180°."},
      {"elevation 1e308", site(position + "<elevation>1e308</elevation>"),
       "élément <elevation> : l'altitude 1e+308 m n'est pas entre -500 et 10000 m."},
      {"elevation under the sea", site(position + "<elevation>-4000</elevation>"),
       "élément <elevation> : l'altitude -4000 m n'est pas entre -500 et 10000 m."},
      {"aperture 1e308", scope("<aperture>1e308</aperture><focalLength>1000</focalLength>"),
       "élément <aperture> : l'ouverture 1e+308 mm n'est pas entre 1 et 100000 mm."},
      {"aperture 0", scope("<aperture>0</aperture><focalLength>1000</focalLength>"),
       "élément <aperture> : l'ouverture 0 mm n'est pas entre 1 et 100000 mm."},
      {"focal length 1e-308", scope("<aperture>200</aperture><focalLength>1e-308</focalLength>"),
       "élément <focalLength> : la focale 1e-308 mm n'est pas entre 0.5 et 1e+06 mm."},
      {"eyepiece focal length", std::string("<eyepieces><eyepiece id=\"e\"><model>Plössl</model>"
                                "<focalLength>-25</focalLength></eyepiece></eyepieces>\n"),
       "élément <focalLength> : la focale -25 mm n'est pas entre 0.5 et 1e+06 mm."},
      {"apparent field", std::string("<eyepieces><eyepiece id=\"e\"><model>Plössl</model><focalLength>25"
                         "</focalLength><apparentFOV unit=\"deg\">520</apparentFOV></eyepiece></eyepieces>\n"),
       "élément <apparentFOV> : le champ apparent 520° n'est pas entre 0 et 180°."},
      {"lens factor", std::string("<lenses><lens id=\"l\"><model>Barlow</model><factor>1e308</factor>"
                      "</lens></lenses>\n"),
       "élément <factor> : le facteur 1e+308 n'est pas entre 0.1 et 10."},
  };
  for (const Case& c : cases) {
    WriteFile(Path("nombres.xml"), kHead + c.described + kTargets + Observation() + kTail);
    const std::string said = Refusal("nombres.xml");
    EXPECT_NE(said.find(std::string("ligne 4, ") + c.said), std::string::npos) << c.name << ": " << said;
  }

  // The edges of the Earth and of optics are taken, and stored.
  WriteFile(Path("bords.xml"),
            kHead + site("<longitude unit=\"deg\">-180</longitude><latitude unit=\"deg\">-90</latitude>"
                         "<elevation>-430</elevation>") +
                "<scopes><scope id=\"sc\"><model>Géant</model><aperture>39000</aperture><focalLength>740000"
                "</focalLength></scope></scopes>\n" +
                kTargets + Observation("<scope>sc</scope>") + kTail);
  const ImportOutcome taken = ImportOal(sheets_, Path("bords.xml"), catalogue_);
  ASSERT_TRUE(taken.ok) << taken.message;
  EXPECT_EQ(taken.ids.size(), 1u);
  EXPECT_TRUE(taken.equipmentNotes.empty()) << taken.message;
}

}  // namespace
}  // namespace exchange::test
