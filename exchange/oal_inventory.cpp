// SPDX-License-Identifier: GPL-3.0-or-later
// Storing a document's sites and optics; see oal_inventory.h.
#include "exchange/oal_inventory.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "exchange/oal_facts.h"
#include "store/failure_text.h"
#include "store/instruments.h"
#include "store/sites.h"

namespace exchange {
namespace {

using store::PlaceNamesSite;

// Values read back from a document written with shortest round-trip numbers
// are equal; a file of another program may round them a little differently.
bool Same(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }

template <class T, class Equal>
bool Known(const std::vector<T>& book, Equal equal) {
  for (const T& item : book) {
    if (equal(item)) return true;
  }
  return false;
}

// Adds item unless refused; "" or the store's failure.
template <class T>
std::string Added(store::InstrumentBook& book, std::vector<T>& known, const T& item) {
  if (store::Check(item) != store::InstrumentRefusal::None) return {};
  const store::InstrumentStatus added = book.Add(item);
  if (!added.ok()) return store::FailureLine(added.store);
  known.push_back(item);
  return {};
}

}  // namespace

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
  if (minutes % 60 != 0 || minutes < -12 * 60 || minutes > 14 * 60) return "";
  const int hours = minutes / 60;
  return std::string("Etc/GMT") + (hours > 0 ? "-" : "+") + std::to_string(std::abs(hours));
}

std::string StoreInventory(store::SheetStore& sheets, const OalInventory& inventory) {
  const auto failed = [](const char* what, const std::string& why) {
    return std::string(what) + " n'ont pas pu être enregistrés (" + why + ").";
  };
  store::SiteBook siteBook(sheets);
  store::StoreResult<std::vector<store::Site>> sites = siteBook.List();
  if (!sites.ok()) return failed("Les sites", store::FailureLine(sites.status));
  for (const OalSiteFacts& site : inventory.sites) {
    if (Known(sites.value, [&site](const store::Site& s) { return PlaceNamesSite(site.name, s.name); })) continue;
    store::Site made;
    made.name = site.name;
    made.latitude = site.latitude;
    made.longitude = site.longitude;
    made.altitude = site.elevation.value_or(0);
    if (site.timezoneMinutes) made.zone = ZoneOfOffset(*site.timezoneMinutes);
    const store::StoreResult<std::int64_t> added = siteBook.Add(made);
    if (!added.ok()) return failed("Les sites", store::FailureLine(added.status));
    sites.value.push_back(made);
  }

  store::InstrumentBook book = sheets.Instruments();
  auto telescopes = book.Telescopes();
  auto eyepieces = book.Eyepieces();
  auto lenses = book.Lenses();
  auto filters = book.Filters();
  for (const store::StoreStatus* status : {&telescopes.status, &eyepieces.status, &lenses.status, &filters.status}) {
    if (!status->ok()) return failed("Les instruments", store::FailureLine(*status));
  }
  std::string why;
  for (const OalScopeFacts& scope : inventory.scopes) {
    if (Known(telescopes.value, [&scope](const store::Telescope& t) {
          return PlaceNamesSite(scope.model, t.name) && Same(scope.aperture, t.apertureMm) &&
                 Same(scope.focalLength, t.focalMm);
        }))
      continue;
    if (!(why = Added(book, telescopes.value,
                      store::Telescope{0, scope.model, TelescopeTypeOf(scope.type), scope.aperture, scope.focalLength}))
             .empty())
      return failed("Les instruments", why);
  }
  for (const OalEyepieceFacts& eyepiece : inventory.eyepieces) {
    if (!eyepiece.apparentField) continue;
    if (Known(eyepieces.value, [&eyepiece](const store::Eyepiece& e) {
          return PlaceNamesSite(eyepiece.model, e.name) && Same(eyepiece.focalLength, e.focalMm) &&
                 Same(*eyepiece.apparentField, e.apparentFieldDeg);
        }))
      continue;
    if (!(why = Added(book, eyepieces.value,
                      store::Eyepiece{0, eyepiece.model, eyepiece.focalLength, *eyepiece.apparentField}))
             .empty())
      return failed("Les instruments", why);
  }
  for (const OalLensFacts& lens : inventory.lenses) {
    if (Known(lenses.value, [&lens](const store::Lens& l) {
          return PlaceNamesSite(lens.model, l.name) && Same(lens.factor, l.factor);
        }))
      continue;
    if (!(why = Added(book, lenses.value, store::Lens{0, lens.model, lens.factor})).empty())
      return failed("Les instruments", why);
  }
  for (const OalFilterFacts& filter : inventory.filters) {
    // A filter's type went out as the schema's kind: that is what compares.
    if (Known(filters.value, [&filter](const store::Filter& f) {
          return PlaceNamesSite(filter.model, f.name) && FilterKindOf(f.type) == FilterKindOf(filter.kind);
        }))
      continue;
    if (!(why = Added(book, filters.value, store::Filter{0, filter.model, filter.kind})).empty())
      return failed("Les instruments", why);
  }
  return {};
}

}  // namespace exchange
