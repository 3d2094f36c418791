// SPDX-License-Identifier: GPL-3.0-or-later
// The observing programmes (Messier, Caldwell) set against the sheets: which
// objects at least one sheet observes, its earliest date and how many sheets,
// the rows filtered and sorted, the progress line and the CSV text. No window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "astro/catalogue.h"

namespace ui {

enum class Programme { Messier, Caldwell };
enum class ProgrammeFilter { All, Observed, ToObserve };
enum class ProgrammeOrder { Number, Constellation, Type };

struct ProgrammeRow {
  int number = 0;                                // 1 to 110 (Messier), 1 to 109 (Caldwell)
  const astro::CatalogueObject* object = nullptr;  // null when the catalogue lacks it
  int sheets = 0;                                // sheets observing it
  std::string firstDate;                         // the earliest sheet's date as stored
  std::int64_t firstSheet = 0;                   // that sheet's id; 0 when none
  bool Observed() const { return sheets > 0; }
};

// « M 1 », « C 109 ».
std::string ProgrammeNumberText(Programme programme, int number);
// The first French name, else the first English one, else "".
std::string ObjectNameText(const astro::CatalogueObject& object);
// « 47 objets observés sur 110 ».
std::string ProgressText(std::size_t observed, std::size_t total);
// "dd/mm/yyyy" as yyyymmdd, so that dates compare across years; -1 for a
// text that is no such date.
int DateKey(std::string_view date);

class ProgrammeTally {
 public:
  explicit ProgrammeTally(const astro::Catalogue& catalogue) : catalogue_(catalogue) {}

  // Forgets the sheets, keeps the names already recognised.
  void ClearSheets() { seen_.clear(); }
  // One sheet, in ascending id: it observes the object its name stands for,
  // or else the one its other name stands for.
  void AddSheet(std::int64_t id, std::string_view name, std::string_view otherName, std::string_view date);

  std::vector<ProgrammeRow> Rows(Programme programme, ProgrammeFilter filter, ProgrammeOrder order) const;
  // Objects of the programme that some sheet observes, and how many it has.
  std::size_t ObservedCount(Programme programme) const;
  std::size_t Size(Programme programme) const;

 private:
  struct Seen {
    int sheets = 0;
    int dateKey = -1;
    std::string date;
    std::int64_t sheet = 0;
  };
  const astro::CatalogueObject* Recognise(std::string_view name);
  const std::vector<const astro::CatalogueObject*>& Members(Programme programme) const;

  const astro::Catalogue& catalogue_;
  // A file holds the same few names over and over: each is looked up once.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, const astro::CatalogueObject*, NameHash, std::equal_to<>> names_;
  std::unordered_map<const astro::CatalogueObject*, Seen> seen_;
  // Index: the programme number; made at first use.
  mutable std::vector<const astro::CatalogueObject*> messier_, caldwell_;
};

// The rows as CSV with a title line: number, designation, name, type,
// constellation, observed, first date, sheets.
std::string ProgrammeCsv(Programme programme, const std::vector<ProgrammeRow>& rows);

}  // namespace ui
