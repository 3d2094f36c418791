// SPDX-License-Identifier: GPL-3.0-or-later
// Storing a document's sites and optics; see oal_inventory.h.
#include "exchange/oal_inventory.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "astro/time_zone.h"
#include "exchange/oal_facts.h"
#include "store/failure_text.h"
#include "store/instruments.h"
#include "store/sites.h"

namespace exchange {
namespace {

using store::PlaceKey;

// Values read back from a document written with shortest round-trip numbers
// are equal; a file of another program may round them a little differently.
bool Same(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }
// Two absent values count as equal, and an absent one never equals a present one, so an eyepiece
// of unknown field is not matched with one of 50°. Once the first test holds, checking a alone is
// enough before both are dereferenced.
bool Same(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || Same(*a, *b));
}

// The instruments of one kind by the key of their names, so that a log of
// thousands of them is matched in one pass.
template <class T>
class Shelf {
 public:
  // Takes the list by value, so a caller that moves it in lets each item be moved on to the map
  // without a copy.
  explicit Shelf(std::vector<T> items) {
    for (T& item : items) Keep(std::move(item));
  }
  // True when some item under the same name key also satisfies equal. The name alone is not
  // enough: one model may exist with several focal lengths, and each is an instrument of its own.
  template <class Equal>
  bool Has(const std::string& name, Equal equal) const {
    const auto [first, last] = byName_.equal_range(PlaceKey(name));
    for (auto at = first; at != last; ++at) {
      if (equal(at->second)) return true;
    }
    return false;
  }
  void Keep(T item) {
    // The key is built before item is moved. Written inside the emplace call, it could be read
    // from a name already moved away, since the order in which arguments are evaluated is not
    // fixed.
    std::string key = PlaceKey(item.name);
    byName_.emplace(std::move(key), std::move(item));
  }

 private:
  // A multimap, because items of one name and different values must stay side by side.
  std::unordered_multimap<std::string, T> byName_;
};

// Adds item unless refused; "" or the store's failure.
template <class T>
std::string Added(store::InstrumentBook& book, Shelf<T>& known, const T& item) {
  // An item the store's own check refuses is passed over, with the same "" as a success. One
  // unusable instrument therefore does not stop the import.
  if (store::Check(item) != store::InstrumentRefusal::None) return {};
  const store::InstrumentStatus added = book.Add(item);
  if (!added.ok()) return store::FailureLine(added.store);
  // Kept only after the store took it, so that a second equal item later in the same document is
  // found by Has and not added twice.
  known.Keep(item);
  return {};
}

// The zone a site gets: the one our own file carries when this system knows
// it, else one of the offset the log gives.
std::string ZoneOf(const OalSiteFacts& site) {
  // The name is tried with Load first: a zone unknown to this system falls through to the offset
  // instead of being stored.
  if (!site.zone.empty() && sky::TimeZone::Load(site.zone)) return site.zone;
  return site.timezoneMinutes ? ZoneOfOffset(*site.timezoneMinutes) : "";
}

}  // namespace

// The whole text is compared, case included: "N" gives "Newton", while "n" or "Dobson" comes back
// unchanged.
std::string TelescopeTypeOf(const std::string& scopeType) {
  static constexpr std::pair<const char*, const char*> kNames[] = {
      {"A", "Œil nu"},   {"B", "Jumelles"}, {"N", "Newton"},   {"R", "Lunette"},
      {"C", "Cassegrain"}, {"S", "Schmidt-Cassegrain"}, {"K", "Kutter"}, {"M", "Maksutov"},
  };
  for (const auto& [letter, name] : kNames) {
    if (scopeType == letter) return name;
  }
  return scopeType;
}

std::string ZoneOfOffset(int minutes) {
  if (minutes == 0) return "UTC";
  // The remainder keeps the sign of minutes, so offsets west are caught too: -210 leaves -30, and
  // the table's -3 * 60 - 30 then matches it.
  if (minutes % 60 != 0) {
    // Offsets of no whole hour belong to a few countries: the zone of each,
    // standard time first (those with summer time last, as few as the
    // offsets allow).
    static constexpr std::pair<int, const char*> kZones[] = {
        {-9 * 60 - 30, "Pacific/Marquesas"}, {-3 * 60 - 30, "America/St_Johns"}, {3 * 60 + 30, "Asia/Tehran"},
        {4 * 60 + 30, "Asia/Kabul"},         {5 * 60 + 30, "Asia/Kolkata"},      {5 * 60 + 45, "Asia/Kathmandu"},
        {6 * 60 + 30, "Asia/Yangon"},        {8 * 60 + 45, "Australia/Eucla"},   {9 * 60 + 30, "Australia/Darwin"},
        {10 * 60 + 30, "Australia/Lord_Howe"}, {12 * 60 + 45, "Pacific/Chatham"},
    };
    for (const auto& [offset, zone] : kZones) {
      if (offset == minutes) return zone;
    }
    return "";
  }
  // The Etc zones run from GMT+12, twelve hours west, to GMT-14, fourteen hours east. Beyond them
  // there is no name to build.
  if (minutes < -12 * 60 || minutes > 14 * 60) return "";
  // Exact, since only multiples of 60 get this far. Zero has already returned, so the sign chosen
  // below is never in doubt.
  const int hours = minutes / 60;
  // 120 minutes give 2 hours and "Etc/GMT-2"; -300 give -5 and "Etc/GMT+5".
  return std::string("Etc/GMT") + (hours > 0 ? "-" : "+") + std::to_string(std::abs(hours));
}

// Sites go first, then each kind of instrument, and the first failure ends the work. What was
// added before it is not undone here, which is why the caller's transaction matters.
std::string StoreInventory(store::SheetStore& sheets, const OalInventory& inventory) {
  const auto failed = [](const char* what, const std::string& why) {
    return std::string(what) + " n'ont pas pu être enregistrés (" + why + ")";
  };
  store::SiteBook siteBook(sheets);
  store::StoreResult<std::vector<store::Site>> sites = siteBook.List();
  if (!sites.ok()) return failed("les sites", store::FailureLine(sites.status));
  std::unordered_set<std::string> siteNames;
  for (const store::Site& site : sites.value) siteNames.insert(PlaceKey(site.name));
  for (const OalSiteFacts& site : inventory.sites) {
    // The insert both tests and records the name. A site already stored, or met earlier in this
    // document, is skipped on its name alone: its coordinates are not compared and the stored site
    // stays as it is.
    if (!siteNames.insert(PlaceKey(site.name)).second) continue;
    store::Site made;
    made.name = site.name;
    made.latitude = site.latitude;
    made.longitude = site.longitude;
    // A site without an elevation is stored at 0 m.
    made.altitude = site.elevation.value_or(0);
    made.zone = ZoneOf(site);
    made.bortle = site.bortle;
    made.sqm = site.sqm;
    made.notes = site.notes;
    const store::StoreResult<std::int64_t> added = siteBook.Add(made);
    if (!added.ok()) return failed("les sites", store::FailureLine(added.status));
  }

  store::InstrumentBook book = sheets.Instruments();
  auto telescopeList = book.Telescopes();
  auto eyepieceList = book.Eyepieces();
  auto lensList = book.Lenses();
  auto filterList = book.Filters();
  auto fixedList = book.FixedOpticsList();
  // The five lists are checked before anything is added. A failed list taken for an empty one
  // would make known instruments look new.
  for (const store::StoreStatus* status : {&telescopeList.status, &eyepieceList.status, &lensList.status,
                                           &filterList.status, &fixedList.status}) {
    if (!status->ok()) return failed("les instruments", store::FailureLine(*status));
  }
  Shelf<store::Telescope> telescopes(std::move(telescopeList.value));
  Shelf<store::Eyepiece> eyepieces(std::move(eyepieceList.value));
  Shelf<store::Lens> lenses(std::move(lensList.value));
  Shelf<store::Filter> filters(std::move(filterList.value));
  Shelf<store::FixedOptics> fixed(std::move(fixedList.value));
  std::string why;
  for (const OalScopeFacts& scope : inventory.scopes) {
    // The type is not compared: the same model, aperture and focal length under another type is
    // the telescope already there. At 1200 mm, the focal lengths may differ by 1.2e-6 mm.
    if (telescopes.Has(scope.model, [&scope](const store::Telescope& t) {
          return Same(scope.aperture, t.apertureMm) && Same(scope.focalLength, t.focalMm);
        }))
      continue;
    // The type text carried by one of our sessions wins over the scope's own letter, which is
    // translated only when there is none.
    const std::string type = scope.typeText.empty() ? TelescopeTypeOf(scope.type) : scope.typeText;
    if (!(why = Added(book, telescopes, store::Telescope{0, scope.model, type, scope.aperture, scope.focalLength}))
             .empty())
      return failed("les instruments", why);
  }
  for (const OalFixedOpticsFacts& optics : inventory.fixedOptics) {
    // The true field is left out of the match, so a differing field alone does not add a second
    // pair of binoculars.
    if (fixed.Has(optics.model, [&optics](const store::FixedOptics& f) {
          return Same(optics.aperture, f.apertureMm) && Same(optics.magnification, f.magnification);
        }))
      continue;
    if (!(why = Added(book, fixed,
                      store::FixedOptics{0, optics.model, optics.aperture, optics.magnification, optics.trueField}))
             .empty())
      return failed("les instruments", why);
  }
  for (const OalEyepieceFacts& eyepiece : inventory.eyepieces) {
    // The longest focal length counts too: a zoom of 8 to 24 mm and a plain 8 mm eyepiece of one
    // model are two items.
    if (eyepieces.Has(eyepiece.model, [&eyepiece](const store::Eyepiece& e) {
          return Same(eyepiece.focalLength, e.focalMm) && Same(eyepiece.apparentField, e.apparentFieldDeg) &&
                 Same(eyepiece.maxFocalLength, e.maxFocalMm);
        }))
      continue;
    if (!(why = Added(book, eyepieces,
                      store::Eyepiece{0, eyepiece.model, eyepiece.focalLength, eyepiece.apparentField,
                                      eyepiece.maxFocalLength}))
             .empty())
      return failed("les instruments", why);
  }
  for (const OalLensFacts& lens : inventory.lenses) {
    if (lenses.Has(lens.model, [&lens](const store::Lens& l) { return Same(lens.factor, l.factor); })) continue;
    if (!(why = Added(book, lenses, store::Lens{0, lens.model, lens.factor})).empty())
      return failed("les instruments", why);
  }
  for (const OalFilterFacts& filter : inventory.filters) {
    // A filter's type went out as the schema's kind: that is what compares.
    if (filters.Has(filter.model, [&filter](const store::Filter& f) {
          return FilterKindOf(f.type) == FilterKindOf(filter.kind);
        }))
      continue;
    if (!(why = Added(book, filters, store::Filter{0, filter.model, filter.kind})).empty())
      return failed("les instruments", why);
  }
  return {};
}

}  // namespace exchange
