// SPDX-License-Identifier: GPL-3.0-or-later
// The observing sites of a sheet file, in a table of their own beside the
// sheets: listed, added, changed and removed, and the site a sheet's place names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/sheet_store.h"
#include "store/sqlite.h"

namespace store {

struct Site {
  std::int64_t id = 0;
  std::string name;
  double latitude = 0, longitude = 0;  // degrees, north and east positive
  double altitude = 0;                 // metres
  std::string zone;                    // IANA name
  std::optional<int> bortle;
  std::optional<double> sqm;
  std::string notes;
  bool operator==(const Site&) const = default;
};

// Made at every open; a file that already has the table keeps it as it is.
bool EnsureSitesTable(sql::Database& db);

// The sites of an open connection, in ascending id; reads only, so a
// read-only connection will do.
StoreResult<std::vector<Site>> ListSites(sql::Database& db);

// Whether a sheet's place text names that site: case, accents and the blanks
// around either text do not count; an empty place names no site.
bool PlaceNamesSite(std::string_view place, std::string_view siteName);
// What PlaceNamesSite compares: equal keys, not empty, name the same site.
std::string PlaceKey(std::string_view text);

// The sites of an open SheetStore; every write is a transaction of its own,
// or a part of the one the caller has open.
class SiteBook {
 public:
  explicit SiteBook(SheetStore& sheets);

  // In ascending id.
  StoreResult<std::vector<Site>> List();
  // The id the engine gave; site.id is not used.
  StoreResult<std::int64_t> Add(const Site& site);
  // NotFound when no site has site.id (nothing is written then).
  StoreStatus Update(const Site& site);
  // NotFound when no site has that id.
  StoreStatus Delete(std::int64_t id);

  // The site a place text names, the oldest when several do; none when no site does.
  StoreResult<std::optional<Site>> SiteOfPlace(std::string_view place);
  // The site of a sheet's place; NotFound when no sheet has that id.
  StoreResult<std::optional<Site>> SiteOfSheet(std::int64_t sheetId);

 private:
  SheetStore& sheets_;
};

}  // namespace store
