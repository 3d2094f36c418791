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

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "astro/optics.h"
#include "exchange/oal_files.h"
#include "exchange/oal_write.h"
#include "store/instruments.h"
#include "store/sites.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange::test {
namespace {

namespace fs = std::filesystem;
using store::SheetField;

// A parsed document asked with XPath; only the root is qualified ("oal:").
class Xml {
 public:
  explicit Xml(const std::string& text)
      : doc_(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
             xmlFreeDoc) {}
  bool ok() const { return doc_ != nullptr; }

  // The text of every node the path selects, joined by " | ".
  std::string operator()(const std::string& path) const {
    std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContext*)> context(xmlXPathNewContext(doc_.get()),
                                                                          xmlXPathFreeContext);
    xmlXPathRegisterNs(context.get(), BAD_CAST "oal", BAD_CAST kOalNamespace);
    xmlXPathRegisterNs(context.get(), BAD_CAST "xsi", BAD_CAST "http://www.w3.org/2001/XMLSchema-instance");
    std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObject*)> found(
        xmlXPathEvalExpression(BAD_CAST path.c_str(), context.get()), xmlXPathFreeObject);
    if (found == nullptr || found->nodesetval == nullptr) return "<nothing>";
    std::string joined;
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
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

std::string Value(const std::optional<double>& value) { return value ? std::to_string(*value) : "?"; }

// Every site and instrument of a store on one line each, values included
// ("?" for an unknown one).
std::string Inventory(store::SheetStore& sheets) {
  std::string out;
  const auto sites = store::SiteBook(sheets).List();
  EXPECT_TRUE(sites.ok()) << sites.status.message;
  for (const store::Site& s : sites.value) {
    out += "site " + s.name + " " + std::to_string(s.latitude) + " " + std::to_string(s.longitude) + " " +
           std::to_string(s.altitude) + " " + s.zone;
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
  for (const store::Eyepiece& e : book.Eyepieces().value)
    out += "eyepiece " + e.name + " " + std::to_string(e.focalMm) + (e.maxFocalMm ? "-" + Value(e.maxFocalMm) : "") +
           " " + Value(e.apparentFieldDeg) + "\n";
  for (const store::Lens& l : book.Lenses().value) out += "lens " + l.name + " " + std::to_string(l.factor) + "\n";
  for (const store::Filter& f : book.Filters().value) out += "filter " + f.name + " [" + f.type + "]\n";
  return out;
}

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
    ASSERT_TRUE(book.Add(store::Eyepiece{0, "Panoptic", 35, 68, {}}).ok());
    ASSERT_TRUE(book.Add(store::Lens{0, "Barlow", 2}).ok());
    ASSERT_TRUE(book.Add(store::Filter{0, "UHC", "UHC"}).ok());
    // As « Ajouter l'oculaire… » writes it, below the observer's own words.
    const std::string line = optics::EyepieceLine("Panoptic", "Barlow", {254, 1200, 24, 68, 2});
    ASSERT_EQ(line.find("100\u00d7"), line.find(" : ") + 3) << line;
    // Summer: the site's offset must still be the standard one.
    store::Sheet m42;
    m42.texts = {"M 42", "", "Nébuleuse", "14/07/2026", "22:00:00", " PLATEAU DE CALERN ", "", "",
                 "dobson 254", "Pied photo\r\n" + line + "\r\nFiltre UHC", "Ailes"};
    Insert(m42);
    const char* others[][3] = {{"M 13", "", ""},          {"M 57", "", ""},       {"M 31", "", ""},
                               {"NGC 7000", "", ""},     {"Saturne", "", ""},    {"Lune", "", ""},
                               {"Ma comète", "Comète", "Lunette 80/600"}};
    for (const auto& other : others) {
      store::Sheet sheet;
      sheet.texts = {other[0], "", other[1], "14/01/2026", "21:00:00", "Jardin", "", "", other[2], "", ""};
      Insert(sheet);
    }
  }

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
  EXPECT_TRUE(imported.equipmentNotes.empty()) << imported.equipmentNotes.front();
  const std::vector<store::Sheet> sheets = All();
  ASSERT_EQ(sheets.size(), 3u);
  struct Field {
    std::size_t sheet;
    SheetField field;
    const char* text;
  };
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

  const std::string inventory = Inventory(sheets_);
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
  EXPECT_EQ(xml(calern + "longitude") + " " + xml(calern + "latitude") + " " + xml(calern + "elevation") + " " +
                xml(calern + "timezone"),
            "6.9236 43.7525 1270 60");
  EXPECT_EQ(xml("//scopes/scope/aperture") + "/" + xml("//scopes/scope/focalLength"), "254/1200");
  EXPECT_EQ(xml("/oal:observations/observation[1]/magnification"), "100");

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
  const Typed types[] = {{"M 42", "oal:deepSkyGN"},       {"M 13", "oal:deepSkyGC"},
                         {"M 57", "oal:deepSkyPN"},       {"M 31", "oal:deepSkyGX"},
                         {"NGC 7000", "oal:deepSkyGN"},   {"Saturne", "oal:PlanetTargetType"},
                         {"Lune", "oal:MoonTargetType"},  {"Ma comète", "oal:CometTargetType"}};
  for (const Typed& t : types)
    EXPECT_EQ(xml("//targets/target[name='" + std::string(t.name) + "']/@xsi:type"), t.type) << t.name;

  const std::string m42 = "//targets/target[name='M 42']/";
  const astro::CatalogueObject* object = catalogue_.Find("M 42");
  ASSERT_NE(object, nullptr);
  const double ra = std::atof(xml(m42 + "position/ra").c_str()), dec = std::atof(xml(m42 + "position/dec").c_str());
  EXPECT_NEAR(ra, 83.8187, 1e-3) << "right ascension in degrees";
  EXPECT_NEAR(dec, -5.3897, 1e-3);
  EXPECT_EQ(ra, object->rightAscension.value_or(0)) << "the position lost precision";
  EXPECT_EQ(dec, object->declination.value_or(0));
  EXPECT_EQ(xml(m42 + "position/ra/@unit") + " " + xml(m42 + "position/dec/@unit"), "deg deg");
  EXPECT_EQ(xml(m42 + "constellation"), "Ori");
  EXPECT_EQ(xml(m42 + "largeDiameter") + " " + xml(m42 + "largeDiameter/@unit"), "90 arcmin");
  EXPECT_EQ(xml(m42 + "smallDiameter"), "60");
  EXPECT_EQ(xml(m42 + "visMag"), "4");
  EXPECT_EQ(xml("//targets/target[name='Saturne']/position"), "") << "no position for a planet";

  EXPECT_EQ(xml("//sites/site/name"), " PLATEAU DE CALERN  | Jardin");
  const std::string calern = "//sites/site[1]/";
  EXPECT_EQ(xml(calern + "longitude") + " " + xml(calern + "latitude") + " " + xml(calern + "elevation") + " " +
                xml(calern + "timezone"),
            "6.9236 43.7525 1270 60");
  EXPECT_EQ(xml("//sites/site[2]/longitude") + " " + xml("//sites/site[2]/latitude"), "0 0")
      << "a place of no site keeps the unknown site";
  EXPECT_EQ(xml("//scopes/scope[1]/model") + ": " + xml("//scopes/scope[1]/type") + " " +
                xml("//scopes/scope[1]/aperture") + "/" + xml("//scopes/scope[1]/focalLength"),
            "dobson 254: N 254/1200");
  EXPECT_EQ(xml("//scopes/scope[2]/model") + ": " + xml("//scopes/scope[2]/aperture") + "/" +
                xml("//scopes/scope[2]/focalLength"),
            "Lunette 80/600: 1/1")
      << "a telescope of no stored name keeps the placeholder";
  EXPECT_EQ(xml("//eyepieces/eyepiece/model") + " " + xml("//eyepieces/eyepiece/focalLength") + " " +
                xml("//eyepieces/eyepiece/apparentFOV"),
            "Panoptic 24 68")
      << "the 35 mm Panoptic is not the one the line names";
  EXPECT_EQ(xml("//lenses/lens/factor"), "2");
  EXPECT_EQ(xml("//filters/filter/model") + " " + xml("//filters/filter/type"), "UHC narrow band");

  const std::string seen = "/oal:observations/observation[1]/";
  EXPECT_EQ(xml(seen + "eyepiece") + " " + xml(seen + "lens") + " " + xml(seen + "filter"),
            "eyepiece_1 lens_1 filter_1");
  EXPECT_EQ(xml(seen + "magnification"), "100");
  EXPECT_EQ(xml("/oal:observations/observation[2]/magnification"), "") << "no magnification without optics";

  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  const std::string command = "xmllint --noout --nonet --schema '" ORVENNE_OAL_SCHEMA "' '" + Path("carnet.xml") +
                              "' >'" + Path("xmllint.log") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(Path("xmllint.log"));
}

TEST_F(OalSky, ARoundTripThroughAnEmptyStoreKeepsSitesAndOptics) {
  StoreSkyAndOptics();
  const std::string first = Export(sheets_, "carnet.xml");
  fs::create_directories(Path("ailleurs"));
  fs::copy_file(Path("carnet.xml"), Path("ailleurs/carnet.xml"));
  store::SheetStore other;
  ASSERT_TRUE(other.Open(Path("ailleurs/Orvenne.sqlite")).ok());
  for (int pass = 0; pass < 2; ++pass) {
    const ImportOutcome imported = ImportOal(other, Path("ailleurs/carnet.xml"), catalogue_);
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_TRUE(imported.equipmentNotes.empty()) << imported.equipmentNotes.front();
  }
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
  const char* kept[] = {
      "//sites/site/name",           "//sites/site/longitude",       "//sites/site/latitude",
      "//sites/site/elevation",      "//sites/site/timezone",        "//scopes/scope/aperture",
      "//scopes/scope/focalLength",  "//eyepieces/eyepiece/focalLength", "//eyepieces/eyepiece/apparentFOV",
      "//lenses/lens/factor",        "//filters/filter/type",        "//observation/magnification",
      "//target/position/ra",        "//target/position/dec",        "//target/@xsi:type",
  };
  for (const char* path : kept) EXPECT_EQ(b(path), a(path)) << path;
}

}  // namespace
}  // namespace exchange::test
