// SPDX-License-Identifier: GPL-3.0-or-later
// What Orvenne knows of a sheet beyond its texts, for the OAL export: the
// catalogue's object its name stands for, the site its place names, and
// the instruments its texts name. A telescope is named by an « Instrument(s) »
// text equal to its name; an eyepiece by « Equipement(s) » holding its name
// and focal length as the eyepiece line writes them (« Panoptic 35 mm »),
// else its name alone when no other eyepiece has it; a lens likewise by
// « Barlow 2× », else its name; a filter by its name. Names compare with
// case, accents and the blanks around them left aside, as places do.
// Binoculars and the naked eye are named by an « Instrument(s) » text equal
// to their name, as telescopes are. Every eyepiece the text names is told,
// the first as the one looked through. A magnification the sheet records on
// a line « Grossissement : 203.8 » (as an import writes it) is the one told;
// else it is worked out from the telescope, the eyepiece and the lens, never
// for a zoom. A place as earlier imports of other programs' logs wrote it,
// the site's name followed by its position (« Calern (43,7525° N,
// 6,9236° E) »), names that site too.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "exchange/oal_records.h"
#include "store/instruments.h"
#include "store/sheet_store.h"
#include "store/sites.h"

namespace exchange {

// The DSL letter the schema asks for when a telescope's type text names one
// (« Newton » -> "N", « Lunette » -> "R"), else the text itself.
std::string ScopeTypeOf(const std::string& type);
// The schema's filter kind a filter's type text fits (« OIII » -> "O-III"),
// "other" when none does.
std::string FilterKindOf(const std::string& type);

class OalFacts {
 public:
  explicit OalFacts(const astro::Catalogue& catalogue) : catalogue_(catalogue) {}

  // Reads the sites and the instruments of the store.
  store::StoreStatus Learn(store::SheetStore& sheets);
  // Known sites and instruments, as Learn reads them.
  void Learn(std::vector<store::Site> sites, std::vector<store::Telescope> telescopes,
             std::vector<store::Eyepiece> eyepieces, std::vector<store::Lens> lenses,
             std::vector<store::Filter> filters, std::vector<store::FixedOptics> fixedOptics = {});

  OalSheetFacts Of(const store::Sheet& sheet);

 private:
  std::optional<OalTargetFacts> TargetOf(const store::Sheet& sheet) const;
  std::optional<OalSiteFacts> SiteOf(const store::Sheet& sheet);
  // The standard offset of a zone in the year of a sheet's date (in
  // 2000 when it cannot be read, as for this system's zone); none for an unknown zone.
  std::optional<int> StandardOffset(const std::string& zone, const std::string& sheetDate);

  const astro::Catalogue& catalogue_;
  std::vector<store::Site> sites_;
  std::vector<store::Telescope> telescopes_;
  std::vector<store::Eyepiece> eyepieces_;
  std::vector<store::Lens> lenses_;
  std::vector<store::Filter> filters_;
  std::vector<store::FixedOptics> fixedOptics_;
  std::map<std::pair<std::string, int>, std::optional<int>> offsets_;  // by zone and year
};

}  // namespace exchange
