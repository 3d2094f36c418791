// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue, the sites and the optics in OAL files, both ways: a log
// shaped as SkySafari writes them imported with trimmed texts, French types
// and its sites and instruments; an export naming catalogue objects, a
// stored site and stored instruments; a round trip through an empty store
// that keeps every coordinate, aperture, focal length and magnification.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "astro/optics.h"
#include "exchange/oal_files.h"
#include "exchange/oal_write.h"
#include "astro/time_zone.h"
#include "exchange/oal_inventory.h"
#include "store/instruments.h"
#include "store/sites.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/support/sheet_store_probe.h"

namespace exchange::test {
namespace {

namespace fs = std::filesystem;
using store::SheetField;

// A parsed document asked with XPath; only the root is qualified ("oal:").
class Xml {
 public:
  // The text is parsed as UTF-8 or whatever its XML declaration says, and XML_PARSE_NONET keeps
  // libxml2 from fetching anything over the network. Malformed text leaves a null document, which
  // ok() reports; the unique_ptr owns the tree and frees it with xmlFreeDoc.
  explicit Xml(const std::string& text)
      : doc_(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
             xmlFreeDoc) {}
  // The tests assert this before they query, so that an unreadable export fails as such and not as
  // a row of wrong values.
  bool ok() const { return doc_ != nullptr; }

  // The text of every node the path selects, joined by " | ".
  std::string operator()(const std::string& path) const {
    // Each query gets its own context, freed on return, so one query leaves nothing behind for the
    // next.
    std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContext*)> context(xmlXPathNewContext(doc_.get()),
                                                                          xmlXPathFreeContext);
    // XPath resolves prefixes through the context, not through the declarations in the document,
    // so both must be registered here. Paths starting at /oal:observations therefore also check
    // that the export's root carries kOalNamespace, while //sites and the like match unqualified
    // elements.
    xmlXPathRegisterNs(context.get(), BAD_CAST "oal", BAD_CAST kOalNamespace);
    xmlXPathRegisterNs(context.get(), BAD_CAST "xsi", BAD_CAST "http://www.w3.org/2001/XMLSchema-instance");
    std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObject*)> found(
        xmlXPathEvalExpression(BAD_CAST path.c_str(), context.get()), xmlXPathFreeObject);
    // "<nothing>" marks an expression that failed or gave no node set, such as one yielding a
    // number. A valid path that matches no node gives an empty set and so "", which is what the
    // tests compare with when an element must be absent.
    if (found == nullptr || found->nodesetval == nullptr) return "<nothing>";
    std::string joined;
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      // xmlNodeGetContent hands over a copy that the caller must release with xmlFree; the
      // std::string takes its own copy before that. The separator goes in front of every node but
      // the first, so two sites read "A | B" and an unexpected extra node shows up in the
      // comparison.
      xmlChar* content = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
      joined += (i == 0 ? "" : " | ") + std::string(reinterpret_cast<const char*>(content));
      xmlFree(content);
    }
    return joined;
  }

 private:
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc_;
};

// The 2015–2018 namespace, CDATA wrapped in blanks and line breaks, children
// out of the schema's order, targets without a type, a scope without a type,
// an observation without a result, an empty name; a site of no name and one
// at 0/0 that must not become sites.
constexpr const char* kSkySafariLog = R"(<?xml version="1.0" encoding="UTF-8"?>
<oal:observations version="2.0" xmlns:oal="http://github.com/openastronomylog/openastronomylog" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<observers><observer id="usr1"><name><![CDATA[
   Jean   
]]></name><surname><![CDATA[Dupont]]></surname></observer></observers>
<sites>
<site id="site1"><timezone>60</timezone><latitude unit="deg">43.7525</latitude><name><![CDATA[
   Plateau de Calern   
]]></name><elevation>1270</elevation><longitude unit="deg">6.9236</longitude></site>
<site id="site2"><name><![CDATA[   ]]></name><longitude unit="deg">2.35</longitude><latitude unit="deg">48.85</latitude><timezone>60</timezone></site>
<site id="site3"><name>Nulle part</name><longitude unit="deg">0</longitude><latitude unit="deg">0</latitude><timezone>0</timezone></site>
</sites>
<sessions/>
<targets>
<target id="t1" xsi:type="oal:observationTargetType"><name><![CDATA[
   M 42   
]]></name><datasource><![CDATA[
   SkySafari   
]]></datasource></target>
<target id="t2"><name><![CDATA[  NGC 7000  ]]></name><datasource>SkySafari</datasource></target>
<target id="t3" xsi:type="oal:observationTargetType"><datasource>SkySafari</datasource><name></name></target>
</targets>
<scopes><scope id="sc1" xsi:type="oal:scopeType"><focalLength>1200</focalLength><model><![CDATA[
   Dobson 254   
]]></model><vendor>Sky-Watcher</vendor><aperture>254</aperture></scope></scopes>
<eyepieces><eyepiece id="ep1"><model><![CDATA[ Panoptic ]]></model><vendor>Tele Vue</vendor><focalLength>24</focalLength><apparentFOV unit="deg">68</apparentFOV></eyepiece></eyepieces>
<lenses><lens id="l1"><factor>2</factor><model>Barlow</model></lens></lenses>
<filters><filter id="f1"><model>UHC</model><type>narrow band</type></filter></filters>
<observation id="o1"><observer>usr1</observer><site>site1</site><target>t1</target><begin>2016-12-03T22:10:00+01:00</begin><scope>sc1</scope><eyepiece>ep1</eyepiece><lens>l1</lens><filter>f1</filter><magnification>100</magnification><result lang="en"><description><![CDATA[
   Bright wings   
]]></description></result></observation>
<observation id="o2"><observer>usr1</observer><site>site1</site><target>t2</target><begin>2016-12-03T22:40:00+01:00</begin><scope>sc1</scope></observation>
<observation id="o3"><observer>usr1</observer><target>t3</target><begin>2016-12-03T23:00:00+01:00</begin></observation>
</oal:observations>
)";

// std::to_string writes six decimals, so 6.5 becomes "6.500000", while an unset value stays apart
// from a real zero as "?".
std::string Value(const std::optional<double>& value) { return value ? std::to_string(*value) : "?"; }

// Every site and instrument of a store on one line each, values included
// ("?" for an unknown one).
std::string Inventory(store::SheetStore& sheets) {
  // Numbers go through std::to_string, hence the six decimals in the expected texts (43.7525 reads
  // 43.752500); differences beyond the sixth decimal do not show. The order of the sections is
  // fixed: sites, telescopes, fixed optics, eyepieces, lenses, filters.
  std::string out;
  const auto sites = store::SiteBook(sheets).List();
  // A function returning a value cannot use ASSERT_*, which returns void, so a failed listing is
  // recorded here and the function goes on.
  EXPECT_TRUE(sites.ok()) << sites.status.message;
  for (const store::Site& s : sites.value) {
    out += "site " + s.name + " " + std::to_string(s.latitude) + " " + std::to_string(s.longitude) + " " +
           std::to_string(s.altitude) + " " + s.zone;
    // Sky quality and notes are printed just when set, so a plain site keeps a short line, and a
    // value lost or invented on the way changes the line and fails the comparison.
    if (s.bortle) out += " bortle " + std::to_string(*s.bortle);
    if (s.sqm) out += " sqm " + std::to_string(*s.sqm);
    if (!s.notes.empty()) out += " [" + s.notes + "]";
    out += "\n";
  }
  store::InstrumentBook book = sheets.Instruments();
  for (const store::Telescope& t : book.Telescopes().value)
    out += "telescope " + t.name + " [" + t.type + "] " + std::to_string(t.apertureMm) + " " +
           std::to_string(t.focalMm) + "\n";
  for (const store::FixedOptics& f : book.FixedOpticsList().value)
    out += "fixed " + f.name + " " + std::to_string(f.apertureMm) + " " + std::to_string(f.magnification) + "x " +
           Value(f.trueFieldDeg) + "\n";
  // A zoom shows its range, as in "8.000000-24.000000"; an eyepiece without a maximum focal length
  // shows one number.
  for (const store::Eyepiece& e : book.Eyepieces().value)
    out += "eyepiece " + e.name + " " + std::to_string(e.focalMm) + (e.maxFocalMm ? "-" + Value(e.maxFocalMm) : "") +
           " " + Value(e.apparentFieldDeg) + "\n";
  for (const store::Lens& l : book.Lenses().value) out += "lens " + l.name + " " + std::to_string(l.factor) + "\n";
  for (const store::Filter& f : book.Filters().value) out += "filter " + f.name + " [" + f.type + "]\n";
  return out;
}

// The lines of an inventory in order: a round trip keeps the instruments, not
// the order the sheets named them in.
std::string Sorted(const std::string& inventory) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < inventory.size();) {
    const std::size_t end = inventory.find('\n', at);
    lines.push_back(inventory.substr(at, end - at));
    // Moves past the line break, or to the end when the last line has none, which stops the loop.
    // "b\na\n" gives the lines "b" and "a", and the function returns "a\nb\n".
    at = end == std::string::npos ? inventory.size() : end + 1;
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The tests work on the fixture's sheets_ as the source store; those that need a second, empty
// store open it themselves in a subfolder and hand it to Export. StoreSkyAndOptics is called
// before an export whose expected values come from the site and instruments it adds.
class OalSky : public ScratchStore {
 protected:
  // A site, a telescope, an eyepiece, a Barlow and a filter, and sheets of
  // catalogue objects, one seen through all of them at the site.
  void StoreSkyAndOptics() {
    store::Site site;
    site.name = "Plateau de Calern";
    site.latitude = 43.7525;
    site.longitude = 6.9236;
    site.altitude = 1270;
    site.zone = "Europe/Paris";
    ASSERT_TRUE(store::SiteBook(sheets_).Add(site).ok());
    store::InstrumentBook book = sheets_.Instruments();
    ASSERT_TRUE(book.Add(store::Telescope{0, "Dobson 254", "Newton", 254, 1200}).ok());
    ASSERT_TRUE(book.Add(store::Eyepiece{0, "Panoptic", 24, 68, {}}).ok());
    // A second Panoptic of another focal length: the name alone no longer settles which eyepiece a
    // sheet means, so the export has to read the 24 mm from the equipment line.
    ASSERT_TRUE(book.Add(store::Eyepiece{0, "Panoptic", 35, 68, {}}).ok());
    ASSERT_TRUE(book.Add(store::Lens{0, "Barlow", 2}).ok());
    ASSERT_TRUE(book.Add(store::Filter{0, "UHC", "UHC"}).ok());
    // As « Ajouter l'oculaire… » writes it, below the observer's own words.
    const std::string line = optics::EyepieceLine("Panoptic", "Barlow", {254, 1200, 24, 68, 2});
    // 1200 / 24 gives 50, doubled by the Barlow to 100, and that number must stand right after the
    // " : ", which is three characters long. If neither text were found, npos + 3 would wrap to 2
    // and still differ from npos, so a changed line format fails here rather than in the exports
    // that rely on it.
    ASSERT_EQ(line.find("100\u00d7"), line.find(" : ") + 3) << line;
    // Summer: the site's offset must still be the standard one.
    store::Sheet m42;
    // The place differs from the stored "Plateau de Calern" in case and outer blanks, and the
    // telescope in case, so the tests also cover the matching of names. The generated eyepiece
    // line sits between free text and a filter line, separated by CR LF as in the sheets.
    m42.texts = {"M 42", "", "Nébuleuse", "14/07/2026", "22:00:00", " PLATEAU DE CALERN ", "", "",
                 "dobson 254", "Pied photo\r\n" + line + "\r\nFiltre UHC", "Ailes"};
    Insert(m42);
    // Each row holds a name, a type and an instrument. Most types are left empty so that the
    // exported type has to follow from the object's name; the comet brings its own type, and its
    // "Lunette 80/600" is in no instrument list.
    const char* others[][3] = {{"M 13", "", ""},          {"M 57", "", ""},       {"M 31", "", ""},
                               {"NGC 7000", "", ""},     {"Saturne", "", ""},    {"Lune", "", ""},
                               {"Ma comète", "Comète", "Lunette 80/600"}};
    for (const auto& other : others) {
      store::Sheet sheet;
      // "Jardin" is no stored site, so these sheets share a single place without coordinates.
      sheet.texts = {other[0], "", other[1], "14/01/2026", "21:00:00", "Jardin", "", "", other[2], "", ""};
      Insert(sheet);
    }
  }

  // The store is a parameter because the round trip exports a second store as well; whichever
  // store is given, the file lands in the fixture's own folder. A failed export is recorded and
  // whatever can be read is still returned, since a fatal assertion cannot be used here.
  std::string Export(store::SheetStore& sheets, const std::string& name) {
    ZoneScope zone("Europe/Paris");
    const ExportOutcome outcome = ExportOal(sheets, {}, Path(name), catalogue_);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    return ReadFile(Path(name));
  }
};

TEST_F(OalSky, ASkySafariLogComesInTrimmedWithFrenchTypesSitesAndInstruments) {
  WriteFile(Path("skysafari.xml"), kSkySafariLog);
  const ImportOutcome imported = ImportOal(sheets_, Path("skysafari.xml"), catalogue_);
  ASSERT_TRUE(imported.ok) << imported.message;
  // The streamed message is evaluated only when the expectation fails, that is when the list has
  // at least one note, so front() is not called on an empty list.
  EXPECT_TRUE(imported.equipmentNotes.empty()) << imported.equipmentNotes.front();
  const std::vector<store::Sheet> sheets = All();
  // Three observations must give three sheets, even the one whose target has an empty name and
  // which has no result. The check is fatal because the table below indexes sheets up to 2.
  ASSERT_EQ(sheets.size(), 3u);
  struct Field {
    std::size_t sheet;
    SheetField field;
    const char* text;
  };
  // The log gives M 42 a generic type and NGC 7000 none, and carries no other names, so those
  // French texts have to be found by name. The vendor is put before the model, as in "Sky-Watcher
  // Dobson 254". The equipment becomes one labelled line each for eyepiece, lens, filter and
  // magnification, and the third sheet, whose observation names no site, keeps an empty place.
  const Field expected[] = {
      {0, SheetField::Name, "M 42"},
      {0, SheetField::Type, "amas + nébulosité"},
      {0, SheetField::OtherName, "Grande nébuleuse d'Orion"},
      {0, SheetField::Place, "Plateau de Calern"},
      {0, SheetField::Instruments, "Sky-Watcher Dobson 254"},
      {0, SheetField::Details, "Bright wings"},
      {0, SheetField::Equipment,
       "Oculaire : Tele Vue Panoptic\r\nLentille : Barlow\r\nFiltre : UHC\r\nGrossissement : 100"},
      {1, SheetField::Name, "NGC 7000"},
      {1, SheetField::Type, "nébuleuse en émission"},
      {1, SheetField::OtherName, "Nébuleuse de l'Amérique du Nord"},
      {1, SheetField::Details, ""},
      {2, SheetField::Name, ""},
      {2, SheetField::Type, ""},
      {2, SheetField::Place, ""},
  };
  for (const Field& e : expected)
    EXPECT_EQ(sheets[e.sheet][e.field], e.text)
        << "sheet " << e.sheet << ", " << store::ColumnName(e.field) << ": " << Visible(sheets[e.sheet][e.field]);

  // Kept as a reference for the end of the test, where a second import of the same file must leave
  // it unchanged.
  const std::string inventory = Inventory(sheets_);
  // The Etc zones count with the opposite sign, so a timezone of 60 minutes east gives Etc/GMT-1.
  // The site with a blank name and the one at 0/0 leave no line, and the telescope's type is empty
  // because the log's scope has none.
  EXPECT_EQ(inventory,
            "site Plateau de Calern 43.752500 6.923600 1270.000000 Etc/GMT-1\n"
            "telescope Sky-Watcher Dobson 254 [] 254.000000 1200.000000\n"
            "eyepiece Tele Vue Panoptic 24.000000 68.000000\n"
            "lens Barlow 2.000000\n"
            "filter UHC [narrow band]\n");

  // Exported again, the imported log keeps its site and its optics.
  {
    ZoneScope zone("Europe/Paris");
    ASSERT_TRUE(ExportOal(sheets_, {}, Path("carnet.xml"), catalogue_).ok);
  }
  const Xml xml(ReadFile(Path("carnet.xml")));
  ASSERT_TRUE(xml.ok());
  const std::string calern = "//sites/site[1]/";
  // The numbers go out in their short form, 6.9236 and not 6.923600, and the zone Etc/GMT-1 turns
  // back into 60 minutes.
  EXPECT_EQ(xml(calern + "longitude") + " " + xml(calern + "latitude") + " " + xml(calern + "elevation") + " " +
                xml(calern + "timezone"),
            "6.9236 43.7525 1270 60");
  EXPECT_EQ(xml("//scopes/scope/aperture") + "/" + xml("//scopes/scope/focalLength"), "254/1200");
  EXPECT_EQ(xml("/oal:observations/observation[1]/magnification"), "100");

  // All three observations must be recognised as already present, including the one without a name
  // or a site, and no site or instrument may be added a second time.
  const ImportOutcome again = ImportOal(sheets_, Path("skysafari.xml"), catalogue_);
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_EQ(again.skipped, 3u);
  EXPECT_EQ(Inventory(sheets_), inventory) << "a second import added sites or instruments";
}

TEST_F(OalSky, AnExportNamesTheCatalogueObjectTheSiteAndTheOptics) {
  StoreSkyAndOptics();
  const std::string text = Export(sheets_, "carnet.xml");
  const Xml xml(text);
  ASSERT_TRUE(xml.ok()) << text;

  struct Typed {
    const char* name;
    const char* type;
  };
  // Sheets with an empty type, from M 13 to the Moon, get their target type from the name alone. M
  // 42 carries the vague "Nébuleuse" and still has to come out as deepSkyGN, while the comet is
  // typed from the word on its sheet.
  const Typed types[] = {{"M 42", "oal:deepSkyGN"},       {"M 13", "oal:deepSkyGC"},
                         {"M 57", "oal:deepSkyPN"},       {"M 31", "oal:deepSkyGX"},
                         {"NGC 7000", "oal:deepSkyGN"},   {"Saturne", "oal:PlanetTargetType"},
                         {"Lune", "oal:MoonTargetType"},  {"Ma comète", "oal:CometTargetType"}};
  for (const Typed& t : types)
    EXPECT_EQ(xml("//targets/target[name='" + std::string(t.name) + "']/@xsi:type"), t.type) << t.name;

  const std::string m42 = "//targets/target[name='M 42']/";
  const astro::CatalogueObject* object = catalogue_.Find("M 42");
  ASSERT_NE(object, nullptr);
  // OAL positions are in degrees, so the right ascension is expected near 83.8187, which is 5.588
  // hours times 15; a value left in hours would miss by far.
  const double ra = std::atof(xml(m42 + "position/ra").c_str()), dec = std::atof(xml(m42 + "position/dec").c_str());
  EXPECT_NEAR(ra, 83.8187, 1e-3) << "right ascension in degrees";
  EXPECT_NEAR(dec, -5.3897, 1e-3);
  // Exact equality of doubles is intended: the file must hold enough digits to read back the very
  // same number, where the tolerance above checks just that it is the right object and unit.
  EXPECT_EQ(ra, object->rightAscension.value_or(0)) << "the position lost precision";
  EXPECT_EQ(dec, object->declination.value_or(0));
  EXPECT_EQ(xml(m42 + "position/ra/@unit") + " " + xml(m42 + "position/dec/@unit"), "deg deg");
  EXPECT_EQ(xml(m42 + "constellation"), "Ori");
  EXPECT_EQ(xml(m42 + "largeDiameter") + " " + xml(m42 + "largeDiameter/@unit"), "90 arcmin");
  EXPECT_EQ(xml(m42 + "smallDiameter"), "60");
  EXPECT_EQ(xml(m42 + "visMag"), "4");
  EXPECT_EQ(xml("//targets/target[name='Saturne']/position"), "") << "no position for a planet";

  // The export writes the place as the sheet has it, case and blanks included, and not the stored
  // spelling. The two blanks before the bar are the name's own trailing one and the one of the
  // separator.
  EXPECT_EQ(xml("//sites/site/name"), " PLATEAU DE CALERN  | Jardin");
  const std::string calern = "//sites/site[1]/";
  EXPECT_EQ(xml(calern + "longitude") + " " + xml(calern + "latitude") + " " + xml(calern + "elevation") + " " +
                xml(calern + "timezone"),
            "6.9236 43.7525 1270 60");
  // 0/0 stands for a place without coordinates. The import makes no site of such an entry, so
  // "Jardin" does not turn into a site in the Gulf of Guinea when the file is read back.
  EXPECT_EQ(xml("//sites/site[2]/longitude") + " " + xml("//sites/site[2]/latitude"), "0 0")
      << "a place of no site keeps the unknown site";
  // The stored type "Newton" becomes the OAL code N, and the aperture and focal length come from
  // the stored telescope although the sheet spells its name in lower case.
  EXPECT_EQ(xml("//scopes/scope[1]/model") + ": " + xml("//scopes/scope[1]/type") + " " +
                xml("//scopes/scope[1]/aperture") + "/" + xml("//scopes/scope[1]/focalLength"),
            "dobson 254: N 254/1200");
  // 1/1 fills the aperture and focal length of a telescope that no stored instrument describes;
  // the sizes in the name "80/600" are not taken apart. The round trip below expects no telescope
  // to come from it.
  EXPECT_EQ(xml("//scopes/scope[2]/model") + ": " + xml("//scopes/scope[2]/aperture") + "/" +
                xml("//scopes/scope[2]/focalLength"),
            "Lunette 80/600: 1/1")
      << "a telescope of no stored name keeps the placeholder";
  // Had the 35 mm eyepiece been exported too, the joined texts would read "24 | 35" and the
  // comparison would fail.
  EXPECT_EQ(xml("//eyepieces/eyepiece/model") + " " + xml("//eyepieces/eyepiece/focalLength") + " " +
                xml("//eyepieces/eyepiece/apparentFOV"),
            "Panoptic 24 68")
      << "the 35 mm Panoptic is not the one the line names";
  EXPECT_EQ(xml("//lenses/lens/factor"), "2");
  // The stored type "UHC" goes out as the OAL value "narrow band", which is why an inventory taken
  // after a round trip shows [narrow band] for this filter.
  EXPECT_EQ(xml("//filters/filter/model") + " " + xml("//filters/filter/type"), "UHC narrow band");

  const std::string seen = "/oal:observations/observation[1]/";
  // An observation refers to its optics by id, so these texts must match the id attributes of the
  // entries in the lists above.
  EXPECT_EQ(xml(seen + "eyepiece") + " " + xml(seen + "lens") + " " + xml(seen + "filter"),
            "eyepiece_1 lens_1 filter_1");
  EXPECT_EQ(xml(seen + "magnification"), "100");
  EXPECT_EQ(xml("/oal:observations/observation[2]/magnification"), "") << "no magnification without optics";

  // The schema check stays last: GTEST_SKIP leaves the test at once, so any expectation placed
  // after it would not run on a machine without xmllint.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  // ORVENNE_OAL_SCHEMA has to be a string literal, since it is joined to its neighbours at compile
  // time. The quotes let the paths contain blanks, and the output goes to a file so that a failure
  // can show what xmllint said.
  const std::string command = "xmllint --noout --nonet --schema '" ORVENNE_OAL_SCHEMA "' '" + Path("carnet.xml") +
                              "' >'" + Path("xmllint.log") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(Path("xmllint.log"));
}

TEST_F(OalSky, ARoundTripThroughAnEmptyStoreKeepsSitesAndOptics) {
  StoreSkyAndOptics();
  const std::string first = Export(sheets_, "carnet.xml");
  // The second store lives in its own folder, so it starts without any of the sites and
  // instruments of the first and all it ends up with must have come through the file.
  fs::create_directories(Path("ailleurs"));
  fs::copy_file(Path("carnet.xml"), Path("ailleurs/carnet.xml"));
  store::SheetStore other;
  ASSERT_TRUE(other.Open(Path("ailleurs/Orvenne.sqlite")).ok());
  // The second pass reads the same file again into a store that already has everything; the
  // inventory after it must still list each item once.
  for (int pass = 0; pass < 2; ++pass) {
    const ImportOutcome imported = ImportOal(other, Path("ailleurs/carnet.xml"), catalogue_);
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_TRUE(imported.equipmentNotes.empty()) << imported.equipmentNotes.front();
  }
  // The timezone element alone would give Etc/GMT-1, so Europe/Paris and the stored spelling of
  // the site's name have to travel in the file beside the OAL values. The 35 mm Panoptic is
  // missing because no sheet uses it, and "Jardin" and "Lunette 80/600" because they are
  // placeholders.
  EXPECT_EQ(Inventory(other),
            "site Plateau de Calern 43.752500 6.923600 1270.000000 Europe/Paris\n"
            "telescope dobson 254 [Newton] 254.000000 1200.000000\n"
            "eyepiece Panoptic 24.000000 68.000000\n"
            "lens Barlow 2.000000\n"
            "filter UHC [narrow band]\n")
      << "only what the sheets used travels, once, and no placeholder";
  const std::string second = Export(other, "encore.xml");
  const Xml a(first), b(second);
  ASSERT_TRUE(a.ok() && b.ok());
  // Each path gathers the values of the whole document in order, so a lost, added or reordered
  // entry makes the joined texts differ as surely as a changed number does.
  const char* kept[] = {
      "//sites/site/name",           "//sites/site/longitude",       "//sites/site/latitude",
      "//sites/site/elevation",      "//sites/site/timezone",        "//scopes/scope/aperture",
      "//scopes/scope/focalLength",  "//eyepieces/eyepiece/focalLength", "//eyepieces/eyepiece/apparentFOV",
      "//lenses/lens/factor",        "//filters/filter/type",        "//observation/magnification",
      "//target/position/ra",        "//target/position/dec",        "//target/@xsi:type",
  };
  for (const char* path : kept) EXPECT_EQ(b(path), a(path)) << path;
}

// A log as SkySafari writes it: the https namespace, binoculars and the naked
// eye, a zoom eyepiece and one of no field, a site at +5:30, and a camera by
// element names OAL 2.1 does not know, among the imagers and the scopes.
std::string SkySafariLogOf32() {
  std::string log = R"(<?xml version="1.0" encoding="UTF-8"?>
<oal:observations version="2.1" xmlns:oal="https://github.com/openastronomylog/openastronomylog" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<observers><observer id="observer_1"><name>Anna</name><surname>Weber</surname></observer></observers>
<sites>
<site id="site_1"><name>Nutscheid</name><longitude unit="deg">7.3</longitude><latitude unit="deg">50.8</latitude><elevation>370</elevation><timezone>60</timezone></site>
<site id="site_2"><name>Mount Abu</name><longitude unit="deg">72.7</longitude><latitude unit="deg">24.6</latitude><timezone>330</timezone></site>
</sites>
<sessions/>
<targets>
)";
  // Targets run from NGC 7001 to NGC 7032, one per observation, so that no two observations are of
  // the same object.
  for (int i = 1; i <= 32; ++i)
    log += "<target id=\"target_" + std::to_string(i) +
           "\" xsi:type=\"oal:deepSkyGX\"><datasource>SkySafari</datasource><name>NGC " + std::to_string(7000 + i) +
           "</name></target>\n";
  log += R"(</targets>
<scopes>
<scope id="scope_1" xsi:type="oal:scopeType"><model>Dobson 406</model><type>N</type><aperture>406</aperture><focalLength>1630</focalLength></scope>
<scope id="scope_2" xsi:type="oal:fixedMagnificationOpticsType"><model>10x50</model><type>B</type><vendor>Nikon</vendor><aperture>50</aperture><magnification>10</magnification><trueField unit="deg">6.5</trueField></scope>
<scope id="scope_3" xsi:type="oal:fixedMagnificationOpticsType"><model>Naked eye</model><type>A</type><aperture>7</aperture><magnification>1</magnification></scope>
<scope id="scope_4" xsi:type="oal:ccdCameraType"><model>ASI294MC</model><aperture>1</aperture></scope>
</scopes>
<eyepieces>
<eyepiece id="eyepiece_1"><model>Hyperion Zoom</model><vendor>Baader</vendor><focalLength>8</focalLength><maxFocalLength>24</maxFocalLength><apparentFOV unit="deg">50</apparentFOV></eyepiece>
<eyepiece id="eyepiece_2"><model>Ethos</model><focalLength>6</focalLength></eyepiece>
</eyepieces>
<lenses/>
<filters/>
<imagers><ccdCameraType id="imager_1"><model>ASI294MC</model><pixelsX>4144</pixelsX><pixelsY>2822</pixelsY></ccdCameraType></imagers>
)";
  for (int i = 1; i <= 32; ++i) {
    const std::string n = std::to_string(i);
    // In each group of four, the first and third use the Dobson, the second the naked eye and the
    // fourth the binoculars. scope_4, the camera, is used by no observation, so leaving it out
    // costs no sheet its instrument.
    const char* scope = i % 4 == 0 ? "scope_2" : i % 4 == 1 ? "scope_1" : i % 4 == 2 ? "scope_3" : "scope_1";
    // Every eighth observation is at Mount Abu, the first being number 8. The day follows the
    // number up to 28 and stays there, so observations 28 to 32 share one date and time and differ
    // by their targets.
    log += "<observation id=\"observation_" + n + "\"><observer>observer_1</observer><site>" +
           (i % 8 == 0 ? "site_2" : "site_1") + "</site><target>target_" + n + "</target><begin>2024-03-" +
           (i < 10 ? "0" : "") + (i < 29 ? n : "28") + "T21:30:00+01:00</begin><scope>" + scope + "</scope>";
    // 1630 / 8 is 203.75, so a recorded 203.8 can be told from a computed magnification in the
    // export.
    if (i == 1) log += "<eyepiece>eyepiece_1</eyepiece><magnification>203.8</magnification>";
    if (i == 3) log += "<eyepiece>eyepiece_2</eyepiece>";
    log += "<result lang=\"de\"><description>Gesehen</description></result></observation>\n";
  }
  return log + "</oal:observations>\n";
}

// What xmllint says of a document against the schema; "" when it is valid
// or xmllint is missing (said on the standard output).
std::string SchemaComplaint(const std::string& folder, const std::string& path) {
  // Returns an empty text instead of skipping, so the expectations of the calling test still run
  // without xmllint; when the check does run and fails, the complaint itself becomes the text
  // shown by EXPECT_EQ.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
    std::printf("xmllint is not installed: %s not checked against the schema\n", path.c_str());
    return "";
  }
  const std::string command = "xmllint --noout --nonet --schema '" ORVENNE_OAL_SCHEMA "' '" + path + "' >'" +
                              folder + "/xmllint.log' 2>&1";
  return std::system(command.c_str()) == 0 ? "" : ReadFile(folder + "/xmllint.log");
}

TEST_F(OalSky, ASkySafariLogOfThirtyTwoObservationsComesInWithItsEquipmentSkippingTheUnknown) {
  WriteFile(Path("skysafari.xml"), SkySafariLogOf32());
  const ImportOutcome imported = ImportOal(sheets_, Path("skysafari.xml"), catalogue_);
  ASSERT_TRUE(imported.ok) << imported.message;
  EXPECT_EQ(imported.ids.size(), 32u);
  // The same camera model appears twice in the log, and each entry it cannot take gives a note of
  // its own. An unknown entry must not stop the import: the 32 observations are still expected.
  ASSERT_EQ(imported.equipmentNotes.size(), 2u) << "the camera among the scopes and among the imagers";
  for (const std::string& note : imported.equipmentNotes)
    EXPECT_NE(note.find("ccdCameraType"), std::string::npos) << note;

  // The place of an imported sheet is its site's name, so the sheet is at it.
  const std::vector<store::Sheet> sheets = All();
  ASSERT_EQ(sheets.size(), 32u);
  EXPECT_EQ(sheets[0][SheetField::Place], "Nutscheid");
  EXPECT_EQ(sheets[7][SheetField::Place], "Mount Abu");
  store::SiteBook sites(sheets_);
  // Index 0 is observation 1 at Nutscheid and index 7 is observation 8 at Mount Abu, so both sites
  // are covered.
  for (std::size_t i : {std::size_t{0}, std::size_t{7}}) {
    const auto site = sites.SiteOfSheet(sheets[i].id);
    ASSERT_TRUE(site.ok()) << site.status.message;
    EXPECT_TRUE(site.value.has_value()) << "sheet " << i + 1 << " (« " << sheets[i][SheetField::Place]
                                        << " ») is at none of the known sites";
  }
  // 330 minutes is no whole hour and thus has no Etc zone, so a named one is used. Mount Abu has
  // no elevation in the log and gets 0, while the missing fields of the naked eye and the Ethos
  // stay unknown.
  EXPECT_EQ(Inventory(sheets_),
            "site Nutscheid 50.800000 7.300000 370.000000 Etc/GMT-1\n"
            "site Mount Abu 24.600000 72.700000 0.000000 Asia/Kolkata\n"
            "telescope Dobson 406 [Newton] 406.000000 1630.000000\n"
            "fixed Nikon 10x50 50.000000 10.000000x 6.500000\n"
            "fixed Naked eye 7.000000 1.000000x ?\n"
            "eyepiece Baader Hyperion Zoom 8.000000-24.000000 50.000000\n"
            "eyepiece Ethos 6.000000 ?\n");
}

TEST_F(OalSky, BinocularsZoomsAndARecordedMagnificationGoOutAndComeBackAsTheyWere) {
  WriteFile(Path("skysafari.xml"), SkySafariLogOf32());
  ASSERT_TRUE(ImportOal(sheets_, Path("skysafari.xml"), catalogue_).ok);
  const std::string text = Export(sheets_, "carnet.xml");
  const Xml xml(text);
  ASSERT_TRUE(xml.ok());
  EXPECT_EQ(SchemaComplaint(dir_, Path("carnet.xml")), "");
  // The import joined vendor and model into one name, so the exported model is "Nikon 10x50"
  // although the log had just "10x50".
  const std::string binoculars = "//scopes/scope[model='Nikon 10x50']/";
  EXPECT_EQ(xml(binoculars + "@xsi:type") + " " + xml(binoculars + "type") + " " + xml(binoculars + "aperture") + " " +
                xml(binoculars + "magnification") + " " + xml(binoculars + "trueField"),
            "oal:fixedMagnificationOpticsType B 50 10 6.5");
  EXPECT_EQ(xml("//scopes/scope[model='Naked eye']/type") + " " + xml("//scopes/scope[model='Naked eye']/magnification"),
            "A 1");
  const std::string first = "/oal:observations/observation[1]/";
  EXPECT_EQ(xml(first + "magnification"), "203.8") << "the recorded magnification was not kept";
  // The predicate compares the id of each eyepiece with the reference held by the first
  // observation, so this follows the link rather than relying on the order of the list.
  EXPECT_EQ(xml("//eyepieces/eyepiece[@id=/oal:observations/observation[1]/eyepiece]/maxFocalLength"), "24");
  EXPECT_EQ(xml("//eyepieces/eyepiece[model='Ethos']/apparentFOV"), "") << "an unknown field was given a value";
  // The log records no magnification here, so it is computed from the Dobson and the 6 mm Ethos:
  // 1630 / 6, written with enough digits to keep the double.
  EXPECT_EQ(xml("/oal:observations/observation[3]/magnification"), "271.6666666666667");

  fs::create_directories(Path("ailleurs"));
  fs::copy_file(Path("carnet.xml"), Path("ailleurs/carnet.xml"));
  store::SheetStore other;
  ASSERT_TRUE(other.Open(Path("ailleurs/Orvenne.sqlite")).ok());
  const ImportOutcome back = ImportOal(other, Path("ailleurs/carnet.xml"), catalogue_);
  ASSERT_TRUE(back.ok) << back.message;
  EXPECT_EQ(Sorted(Inventory(other)), Sorted(Inventory(sheets_)));
}

// Our own export, read into an empty folder, gives back the sites with their
// zone, sky and notes, the telescopes with their type text, and every
// eyepiece the sheets name, whatever OAL has no element for.
TEST_F(OalSky, AnOwnExportReadIntoAnEmptyFolderGivesBackTheSameSitesAndInstruments) {
  store::Site site;
  site.name = "Plateau de Calern";
  site.latitude = 43.7525;
  site.longitude = 6.9236;
  site.altitude = 1270;
  site.zone = "Europe/Paris";
  site.bortle = 4;
  site.sqm = 21.3;
  // An XML parser turns a literal CR LF into a single LF, so the comparison at the end holds just
  // when the export protects the carriage return. The accents and guillemets check the encoding as
  // well.
  site.notes = "Accès par la D12\r\nclé chez « Jo »";
  ASSERT_TRUE(store::SiteBook(sheets_).Add(site).ok());
  // The copy keeps the altitude and the sky reading but loses the Bortle class and the notes, so
  // the file must also bring back a value that is absent as absent.
  store::Site goa = site;
  goa.name = "Goa";
  goa.latitude = 15.5;
  goa.longitude = 73.8;
  goa.zone = "Asia/Kolkata";
  goa.bortle.reset();
  goa.notes.clear();
  ASSERT_TRUE(store::SiteBook(sheets_).Add(goa).ok());
  store::InstrumentBook book = sheets_.Instruments();
  // The code N could not give this wording back, so the type text needs to travel beside it.
  ASSERT_TRUE(book.Add(store::Telescope{0, "Dobson 254", "Newton sur monture Dobson", 254, 1200}).ok());
  ASSERT_TRUE(book.Add(store::Eyepiece{0, "Panoptic", 24, 68, {}}).ok());
  ASSERT_TRUE(book.Add(store::Eyepiece{0, "Kellner", 25, {}, {}}).ok());
  ASSERT_TRUE(book.Add(store::Eyepiece{0, "Hyperion Zoom", 8, 68, 24}).ok());
  ASSERT_TRUE(book.Add(store::FixedOptics{0, "Jumelles 10×50", 50, 10, 6.5}).ok());
  store::Sheet summer;
  // The Panoptic is named in a generated line, 1200 / 24 = 50 times without a lens, but the
  // Kellner and the zoom just in free words. All three are expected in the other store, the
  // Kellner with its field still unknown.
  summer.texts = {"M 27", "", "", "14/07/2026", "23:30:00", " PLATEAU DE CALERN ", "", "", "Dobson 254",
                  optics::EyepieceLine("Panoptic", "", {254, 1200, 24, 68, 1}) + "\r\npuis Kellner 25 mm et Hyperion Zoom",
                  ""};
  Insert(summer);
  store::Sheet india;
  india.texts = {"M 7", "", "", "02/01/2026", "05:00:00", "Goa", "", "", "Jumelles 10×50", "", ""};
  Insert(india);

  const std::string text = Export(sheets_, "carnet.xml");
  EXPECT_EQ(SchemaComplaint(dir_, Path("carnet.xml")), "");
  fs::create_directories(Path("ailleurs"));
  fs::copy_file(Path("carnet.xml"), Path("ailleurs/carnet.xml"));
  store::SheetStore other;
  ASSERT_TRUE(other.Open(Path("ailleurs/Orvenne.sqlite")).ok());
  const ImportOutcome back = ImportOal(other, Path("ailleurs/carnet.xml"), catalogue_);
  ASSERT_TRUE(back.ok) << back.message;
  // Both inventories are sorted because the file lists things in the order the sheets name them;
  // the exported text is shown on failure.
  EXPECT_EQ(Sorted(Inventory(other)), Sorted(Inventory(sheets_))) << text;
  const auto there = store::SiteBook(other).SiteOfSheet(back.ids.at(0));
  ASSERT_TRUE(there.ok() && there.value.has_value()) << "the summer sheet is at no site";
  // At 23:30 in July Paris is two hours ahead of UTC, which makes 21:30 UTC; a fixed zone of the
  // standard 60 minutes would make it 22:30.
  EXPECT_EQ(there.value->zone, "Europe/Paris") << "a summer observation's sky would be an hour off";
}

// Sites of other programs' logs keep a zone of their offset, whole hour or not.
TEST(OalZones, EachStandardOffsetGivesAZoneOfThatOffset) {
  // Covers whole hours on both sides of Greenwich and the half and quarter hours, such as 345 for
  // +5:45 and -570 for -9:30, which the whole-hour Etc zones cannot express.
  for (const int minutes : {-570, -210, -300, 0, 60, 210, 270, 330, 345, 390, 525, 570, 630, 765, 780}) {
    const std::string zone = ZoneOfOffset(minutes);
    const std::optional<sky::TimeZone> loaded = sky::TimeZone::Load(zone);
    ASSERT_TRUE(loaded.has_value()) << minutes << " min gave « " << zone << " », no zone of this system";
    // Mid-January and mid-July: the standard offset is the smaller one north, the other south.
    const int january = loaded->OffsetAt(1768435200) / 60, july = loaded->OffsetAt(1784073600) / 60;
    // Where summer time adds an hour the standard offset is the smaller of the two in either
    // hemisphere: a southern zone of 765 minutes with summer time has 825 in January and 765 in
    // July.
    EXPECT_EQ(std::min(january, july), minutes) << zone;
  }
  EXPECT_EQ(ZoneOfOffset(17), "") << "an offset no country keeps";
}

// The sites and instruments go with the sheets: when one cannot be written,
// the import takes nothing.
TEST_F(OalSky, AnImportWhoseSitesCannotBeWrittenTakesNoSheet) {
  // The trigger makes SQLite refuse each insert into orvenne_sites with a known text, which the
  // import's message must then contain. It has to be in place before the import runs.
  ASSERT_TRUE(store::SheetStoreProbe::Connection(sheets_).Exec(
      "CREATE TRIGGER refus BEFORE INSERT ON orvenne_sites BEGIN SELECT RAISE(ABORT, 'lieu refusé'); END"));
  WriteFile(Path("skysafari.xml"), SkySafariLogOf32());
  const ImportOutcome imported = ImportOal(sheets_, Path("skysafari.xml"), catalogue_);
  EXPECT_FALSE(imported.ok) << "imported though its sites were refused";
  EXPECT_NE(imported.message.find("lieu refusé"), std::string::npos) << imported.message;
  EXPECT_TRUE(All().empty()) << All().size() << " sheets stayed without their sites";
  // An empty inventory covers sites and instruments together, so whatever was written before the
  // refusal has to be rolled back.
  EXPECT_EQ(Inventory(sheets_), "") << "instruments stayed without their sheets";
}

// Ten thousand sites within the sheets' one transaction: seconds, not the two
// minutes a synced transaction each took.
TEST_F(OalSky, ALogOfTenThousandSitesIsImportedInSeconds) {
  std::string log = R"(<?xml version="1.0" encoding="UTF-8"?>
<oal:observations version="2.1" xmlns:oal="http://groups.google.com/group/openastronomylog" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<observers><observer id="o"><name>A</name><surname>B</surname></observer></observers>
<sites>
)";
  // The half degree keeps the coordinates within 179.5 and 89.5 degrees and off 0/0, which would
  // not be imported as a site. The coordinates repeat every 360 sites, so it is the numbered names
  // that tell the 10,000 apart.
  for (int i = 0; i < 10000; ++i)
    log += "<site id=\"s" + std::to_string(i) + "\"><name>Lieu " + std::to_string(i) + "</name><longitude unit=\"deg\">" +
           std::to_string(i % 360 - 180 + 0.5) + "</longitude><latitude unit=\"deg\">" + std::to_string(i % 180 - 90 + 0.5) +
           "</latitude><timezone>60</timezone></site>\n";
  // The single observation refers to the last site; the other 9,999 are used by none and must be
  // imported all the same.
  log += R"(</sites><sessions/><targets><target id="t" xsi:type="oal:deepSkyGX"><datasource>Ailleurs</datasource><name>M 31</name></target></targets>
<observation id="x"><observer>o</observer><site>s9999</site><target>t</target><begin>2024-01-01T21:00:00Z</begin><result><description>vu</description></result></observation>
</oal:observations>
)";
  WriteFile(Path("lieux.xml"), log);
  // The clock starts after the log is built and written, so the time is that of the import alone,
  // and steady_clock does not jump when the system time is set.
  const auto start = std::chrono::steady_clock::now();
  const ImportOutcome imported = ImportOal(sheets_, Path("lieux.xml"), catalogue_);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(imported.ok) << imported.message;
  std::printf("10 000 sites imported in %.2f s\n", seconds);
  const auto sites = store::SiteBook(sheets_).List();
  ASSERT_TRUE(sites.ok());
  EXPECT_EQ(sites.value.size(), 10000u);
  // The limit is generous so that a slow machine passes, yet far below what one synced transaction
  // per site would take.
  EXPECT_LT(seconds, 20.0) << "10 000 sites took " << seconds << " s";
}

}  // namespace
}  // namespace exchange::test
