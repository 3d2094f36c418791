// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet's facts for the OAL export; see oal_facts.h.
#include "exchange/oal_facts.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "astro/optics.h"
#include "astro/time_zone.h"
#include "exchange/oal_time.h"
#include "exchange/oal_types.h"
#include "store/text_fold.h"

namespace exchange {
namespace {

using store::SheetField;

// The result is a view into the argument, so that text must outlive it. A carriage return counts
// as a blank because the caller splits lines at the line feed alone, which leaves one at the end
// of each CR LF line.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A plain substring search: both sides must be folded beforehand, or a capital or an accent hides
// a match. Empty words are found in any text, so callers searching for a name test it for
// emptiness first.
bool Has(const std::string& folded, std::string_view words) {
  return folded.find(words) != std::string::npos;
}

// What the eyepiece line and the menus write after a name.
std::string FocalLabel(const std::string& name, double focalMm) {
  // Folded as a whole, because the equipment text it is searched in is folded too.
  return store::FoldText(name + " " + optics::FrenchNumber(focalMm, 1, true) + " mm");
}
std::string FactorLabel(const std::string& name, double factor) {
  return store::FoldText(name + " " + optics::FrenchNumber(factor, 2, true) + "\u00d7");
}

// The instrument whose label the text holds, else the one whose name it
// holds when no other instrument has that name.
template <class T, class Label>
const T* Named(const std::vector<T>& book, const std::string& foldedText, Label label) {
  // Labels go first over the whole book, as the number in them tells two items of the same name
  // apart; the first match in book order wins.
  for (const T& item : book) {
    if (Has(foldedText, label(item))) return &item;
  }
  const T* found = nullptr;
  for (const T& item : book) {
    const std::string name = store::FoldText(item.name);
    if (name.empty() || !Has(foldedText, name)) continue;
    // A second item of the same name makes the bare name ambiguous: with a 2× and a 3× lens both
    // called Barlow, a text saying only "barlow" gives null rather than a guess. Items with
    // different names don't clash, and the first in book order stays.
    if (found != nullptr && store::PlaceNamesSite(found->name, item.name)) return nullptr;
    if (found == nullptr) found = &item;
  }
  return found;
}

// Every instrument whose label the text holds, or else whose name it holds
// when no other instrument has that name, in the order the text names them.
template <class T, class Label>
std::vector<const T*> AllNamed(const std::vector<T>& book, const std::string& foldedText, Label label) {
  // Names are counted over the whole book beforehand, so that the loop below knows at once whether
  // a bare name stands for one item only.
  std::map<std::string, int> sameName;
  for (const T& item : book) ++sameName[store::PlaceKey(item.name)];
  std::vector<std::pair<std::size_t, const T*>> found;
  for (const T& item : book) {
    std::size_t at = foldedText.find(label(item));
    const std::string name = store::PlaceKey(item.name);
    // The empty name is left out because find would place it at 0, ahead of the items the text
    // really names.
    if (at == std::string::npos && !name.empty() && sameName[name] == 1) at = foldedText.find(name);
    if (at != std::string::npos) found.emplace_back(at, &item);
  }
  // Of takes the first entry as the eyepiece looked through, so text order matters. With "plossl
  // 10 mm, panoptic 35 mm" the labels lie at 0 and 14, and the Plossl comes first even if the book
  // lists it second. Items found at the same position keep their book order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const T*> named;
  // These pointers lead into the book itself and hold only until its vector is changed or
  // replaced.
  for (const auto& [at, item] : found) named.push_back(item);
  return named;
}

// The number of a line « Grossissement : 203.8 » (point or comma, a sign ×
// or x after it allowed), as an import of another program's log records it.
std::optional<double> RecordedMagnification(const std::string& equipment) {
  static constexpr std::string_view kLine = "Grossissement : ";
  for (std::size_t at = 0; at < equipment.size();) {
    std::size_t end = equipment.find('\n', at);
    if (end == std::string::npos) end = equipment.size();
    std::string_view line = std::string_view(equipment).substr(at, end - at);
    // Moved on before the checks, so that each continue below goes to the next line instead of
    // reading this one again.
    at = end + 1;
    // The raw text is compared here, not a folded one: case must match and the words must open the
    // line.
    if (!line.starts_with(kLine)) continue;
    std::string number(line.substr(kLine.size()));
    // from_chars takes only a point as decimal mark, whatever the locale: "203,8" has to become
    // "203.8" or it would stop at 203.
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars also accepts "inf" and "nan", hence the finiteness test; the lower bound drops
    // zero and negative numbers. A line refused here doesn't end the search, as a later one may be
    // good.
    if (error != std::errc() || !std::isfinite(value) || value < 1) continue;
    // What follows the number decides whether the line is taken. "1,200.5" has become "1.200.5",
    // which reads as 1.2 with ".5" left over, so it is refused instead of being told as 1.2.
    const std::string_view rest = Trimmed(std::string_view(stop, number.data() + number.size()));
    if (rest.empty() || rest == "\u00d7" || rest == "x" || rest == "X") return value;
  }
  return std::nullopt;
}

// The site name in a place an import of another program's log wrote:
// « Plateau de Calern (43,7525° N, 6,9236° E) » -> « Plateau de Calern »;
// "" for any other place.
std::string ImportedSiteName(const std::string& place) {
  // The last parenthesis is the one sought, so a site name with its own survives: "Calern
  // (plateau) (43,7525° N, 6,9236° E)" gives "Calern (plateau)". The ending in E or O and the
  // degree sign keep an ordinary remark in parentheses from being cut off.
  const std::size_t open = place.rfind(" (");
  if (open == std::string::npos || (!place.ends_with("E)") && !place.ends_with("O)"))) return {};
  if (place.find("\u00b0", open) == std::string::npos) return {};
  return place.substr(0, open);
}

// Seconds from the Unix epoch to midnight UTC of that day.
std::int64_t UtcOf(int year, unsigned month, unsigned day) {
  const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

}  // namespace

std::string ScopeTypeOf(const std::string& type) {
  const std::string folded = store::FoldText(type);
  // The first entry found wins, so order matters: "Schmidt-Cassegrain" holds two of these words
  // and gives "S" because schmidt stands before cassegrain. New words must be written as FoldText
  // leaves them.
  static constexpr std::pair<const char*, const char*> kLetters[] = {
      {"schmidt", "S"}, {"maksutov", "M"}, {"cassegrain", "C"}, {"newton", "N"},  {"dobson", "N"},
      {"lunette", "R"}, {"refract", "R"},  {"jumelle", "B"},    {"kutter", "K"},  {"oeil nu", "A"},
  };
  for (const auto& [words, letter] : kLetters) {
    if (Has(folded, words)) return letter;
  }
  return type;
}

std::string FilterKindOf(const std::string& type) {
  const std::string folded = store::FoldText(type);
  // Order decides here as well: a text with both "alpha" and "narrow" is "H-alpha", and "UHC
  // large" is "narrow band" because uhc is tried before large.
  static constexpr std::pair<const char*, const char*> kKinds[] = {
      {"oiii", "O-III"},         {"o-iii", "O-III"},        {"o3", "O-III"},          {"beta", "H-beta"},
      {"alpha", "H-alpha"},      {"uhc", "narrow band"},    {"narrow", "narrow band"}, {"etroite", "narrow band"},
      {"broad", "broad band"},   {"large", "broad band"},   {"cls", "broad band"},    {"solaire", "solar"},
      {"soleil", "solar"},       {"solar", "solar"},        {"lune", "neutral"},      {"neutr", "neutral"},
      {"polari", "neutral"},     {"couleur", "color"},      {"color", "color"},       {"wratten", "color"},
      {"correct", "corrective"},
  };
  for (const auto& [words, kind] : kKinds) {
    if (Has(folded, words)) return kind;
  }
  return "other";
}

// All six lists are read into locals and handed over together at the end, so a failed read returns
// its status and leaves what was known before untouched.
store::StoreStatus OalFacts::Learn(store::SheetStore& sheets) {
  auto sites = store::SiteBook(sheets).List();
  if (!sites.ok()) return sites.status;
  store::InstrumentBook book = sheets.Instruments();
  auto telescopes = book.Telescopes();
  if (!telescopes.ok()) return telescopes.status;
  auto eyepieces = book.Eyepieces();
  if (!eyepieces.ok()) return eyepieces.status;
  auto lenses = book.Lenses();
  if (!lenses.ok()) return lenses.status;
  auto filters = book.Filters();
  if (!filters.ok()) return filters.status;
  auto fixed = book.FixedOpticsList();
  if (!fixed.ok()) return fixed.status;
  Learn(std::move(sites.value), std::move(telescopes.value), std::move(eyepieces.value), std::move(lenses.value),
        std::move(filters.value), std::move(fixed.value));
  return {};
}

void OalFacts::Learn(std::vector<store::Site> sites, std::vector<store::Telescope> telescopes,
                     std::vector<store::Eyepiece> eyepieces, std::vector<store::Lens> lenses,
                     std::vector<store::Filter> filters, std::vector<store::FixedOptics> fixedOptics) {
  // Each list replaces the earlier one. The cached offsets may stay, since they depend on zone and
  // year, not on the sites.
  sites_ = std::move(sites);
  telescopes_ = std::move(telescopes);
  eyepieces_ = std::move(eyepieces);
  lenses_ = std::move(lenses);
  filters_ = std::move(filters);
  fixedOptics_ = std::move(fixedOptics);
}

OalSheetFacts OalFacts::Of(const store::Sheet& sheet) {
  OalSheetFacts facts;
  facts.target = TargetOf(sheet);
  facts.site = SiteOf(sheet);

  const std::string& instruments = sheet[SheetField::Instruments];
  const store::Telescope* telescope = nullptr;
  for (const store::Telescope& t : telescopes_) {
    if (store::PlaceNamesSite(instruments, t.name)) {
      telescope = &t;
      break;
    }
  }
  const store::FixedOptics* fixed = nullptr;
  for (const store::FixedOptics& f : fixedOptics_) {
    // Fixed optics are looked for only when no telescope matched, so a sheet gets one or the
    // other, not both.
    if (telescope == nullptr && store::PlaceNamesSite(instruments, f.name)) {
      fixed = &f;
      break;
    }
  }
  const std::string equipment = store::FoldText(sheet[SheetField::Equipment]);
  const std::vector<const store::Eyepiece*> eyepieces =
      AllNamed(eyepieces_, equipment, [](const store::Eyepiece& e) { return FocalLabel(e.name, e.focalMm); });
  const store::Eyepiece* eyepiece = eyepieces.empty() ? nullptr : eyepieces.front();
  const store::Lens* lens = Named(lenses_, equipment, [](const store::Lens& l) { return FactorLabel(l.name, l.factor); });
  const store::Filter* filter =
      Named(filters_, equipment, [](const store::Filter& f) { return store::FoldText(f.name); });

  if (telescope)
    facts.scope = OalScopeFacts{telescope->name, ScopeTypeOf(telescope->type), telescope->apertureMm,
                                telescope->focalMm, telescope->type};
  // "A" and "B" are the letters ScopeTypeOf gives for the naked eye and for binoculars; here a
  // magnification of exactly 1 chooses between them.
  if (fixed)
    facts.fixedOptics = OalFixedOpticsFacts{fixed->name, fixed->magnification == 1 ? "A" : "B", fixed->apertureMm,
                                            fixed->magnification, fixed->trueFieldDeg};
  for (const store::Eyepiece* e : eyepieces) {
    const OalEyepieceFacts told{e->name, e->focalMm, e->apparentFieldDeg, e->maxFocalMm};
    // Compared by address, so a second eyepiece with identical values still goes to the others.
    if (e == eyepiece) {
      facts.eyepiece = told;
    } else {
      facts.otherEyepieces.push_back(told);
    }
  }
  if (lens) facts.lens = OalLensFacts{lens->name, lens->factor};
  if (filter) facts.filter = OalFilterFacts{filter->name, FilterKindOf(filter->type)};
  // Three sources in order of precedence: the recorded line, the fixed optics' own value, then the
  // computed one. A 2000 mm telescope with a 2× lens and a 25 mm eyepiece gives 2000 × 2 / 25 =
  // 160, and 80 without the lens.
  facts.magnification = RecordedMagnification(sheet[SheetField::Equipment]);
  if (!facts.magnification && fixed) facts.magnification = fixed->magnification;
  // A zoom's magnification depends on where it was set, which no sheet says.
  if (!facts.magnification && telescope && eyepiece && !eyepiece->maxFocalMm && eyepiece->focalMm > 0)
    facts.magnification = telescope->focalMm * (lens ? lens->factor : 1.0) / eyepiece->focalMm;
  return facts;
}

std::optional<OalTargetFacts> OalFacts::TargetOf(const store::Sheet& sheet) const {
  const astro::CatalogueObject* object = catalogue_.Find(sheet[SheetField::Name]);
  if (object == nullptr) return std::nullopt;
  OalTargetFacts target;
  if (object->solarSystem) {
    // Any solar system object other than the three names tested below is told as a planet.
    const std::string name = store::FoldText(object->designation);
    target.type = name == "soleil"   ? "SunTargetType"
                  : name == "lune"   ? "MoonTargetType"
                  : name == "pluton" ? "MinorPlanetTargetType"
                                     : "PlanetTargetType";
  } else {
    target.type = TargetTypeOfCode(object->typeCode);
    // A kind the schema has no type for is named from the sheet, as for
    // objects the catalogue does not know.
    if (target.type.empty()) target.type = TargetTypeOf(sheet[SheetField::Type]);
  }
  target.rightAscension = object->rightAscension;
  target.declination = object->declination;
  target.constellation = object->constellation;
  target.magnitude = object->Magnitude();
  target.largeArcmin = object->majorAxis;
  target.smallArcmin = object->minorAxis;
  return target;
}

std::optional<OalSiteFacts> OalFacts::SiteOf(const store::Sheet& sheet) {
  const std::string& place = sheet[SheetField::Place];
  // The full place is tried against every site before the shortened one, so a site whose own name
  // includes a position is matched first.
  for (const std::string& name : {place, ImportedSiteName(place)}) {
    for (const store::Site& site : sites_) {
      if (!store::PlaceNamesSite(name, site.name)) continue;
      return OalSiteFacts{site.name,  site.latitude, site.longitude, site.altitude,
                          StandardOffset(site.zone, sheet[SheetField::Date]),
                          site.zone,  site.bortle,   site.sqm,       site.notes};
    }
  }
  return std::nullopt;
}

std::optional<int> OalFacts::StandardOffset(const std::string& zone, const std::string& sheetDate) {
  WallClock date;
  // The date must be parsed before its year is read, which the order of the && ensures. A year
  // before 1970 falls back to 2000 too, and so shares that cache entry.
  const int year = ParseSheetDate(sheetDate, date) && date.year >= 1970 ? date.year : 2000;
  const auto key = std::make_pair(zone, year);
  if (const auto known = offsets_.find(key); known != offsets_.end()) return known->second;
  std::optional<int> offset;
  if (const std::optional<sky::TimeZone> loaded = sky::TimeZone::Load(zone)) {
    // Winter in one hemisphere is summer in the other: one of January and
    // July has the standard time.
    const std::int64_t january = UtcOf(year, 1, 15), july = UtcOf(year, 7, 15);
    // For Paris, January has no daylight time and is used: 3600 / 60 = 60. For Sydney, January has
    // it, so July is used: 36000 / 60 = 600. A zone without daylight time uses January.
    const std::int64_t standard = loaded->IsDaylightAt(january) ? july : january;
    offset = loaded->OffsetAt(standard) / 60;
  }
  // An unknown zone is remembered as well, with no offset, so later sheets don't try to load it
  // again for that year.
  offsets_.emplace(key, offset);
  return offset;
}

}  // namespace exchange
