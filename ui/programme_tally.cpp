// SPDX-License-Identifier: GPL-3.0-or-later
// The programmes against the sheets; see programme_tally.h.
#include "ui/programme_tally.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "store/csv_export.h"

namespace ui {
namespace {

// Matches sheets to catalogue objects and reports each programme's progress from that. AddSheet
// resolves a sheet's names through Recognise and updates the object's entry in seen_; Members
// builds, per programme, a table from number to object. Rows and ObservedCount join the two by
// object pointer, so the catalogue's objects must stay in place while the tally is used.
// ProgrammeCsv then writes rows in the order it receives them.
constexpr int kMessierCount = 110;
constexpr int kCaldwellCount = 109;

int NumberIn(Programme programme, const astro::CatalogueObject& object) {
  return programme == Programme::Messier ? object.messier : object.caldwell;
}

}  // namespace

std::string ProgrammeNumberText(Programme programme, int number) {
  return std::string(programme == Programme::Messier ? "M " : "C ") + std::to_string(number);
}

std::string ObjectNameText(const astro::CatalogueObject& object) {
  if (!object.frenchNames.empty()) return object.frenchNames.front();
  if (!object.englishNames.empty()) return object.englishNames.front();
  return {};
}

// French keeps the singular for 0 and 1: « 1 objet observé sur 110 », but « 2 objets observés sur
// 110 ».
std::string ProgressText(std::size_t observed, std::size_t total) {
  return std::to_string(observed) + (observed > 1 ? " objets observés sur " : " objet observé sur ") +
         std::to_string(total);
}

// The length and both slashes are checked first, so the fixed positions below stay inside the
// text. "05/03/2024" gives the parts 5, 3 and 2024, hence 20240000 + 300 + 5 = 20240305.
int DateKey(std::string_view date) {
  if (date.size() != 10 || date[2] != '/' || date[5] != '/') return -1;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 3, 6};
  const std::size_t lengths[3] = {2, 2, 4};
  for (int p = 0; p < 3; ++p) {
    for (std::size_t i = 0; i < lengths[p]; ++i) {
      const char c = date[starts[p] + i];
      if (c < '0' || c > '9') return -1;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  const auto [day, month, year] = parts;
  if (day < 1 || day > 31 || month < 1 || month > 12) return -1;
  return year * 10000 + month * 100 + day;
}

const astro::CatalogueObject* ProgrammeTally::Recognise(std::string_view name) {
  const auto known = names_.find(name);
  if (known != names_.end()) return known->second;
  const astro::CatalogueObject* object = catalogue_.Find(name);
  // A name the catalogue doesn't know is kept too, with a null pointer, so it isn't searched for
  // again either.
  names_.emplace(std::string(name), object);
  return object;
}

void ProgrammeTally::AddSheet(std::int64_t id, std::string_view name, std::string_view otherName,
                              std::string_view date) {
  const astro::CatalogueObject* object = Recognise(name);
  // The other name is tried only when the first is unknown, so a sheet counts for one object at
  // most, even if its two names stand for different ones.
  if (object == nullptr) object = Recognise(otherName);
  if (object == nullptr) return;
  Seen& seen = seen_[object];
  ++seen.sheets;
  // A date that cannot be read counts as later than any that can; among
  // equals the lowest id, the first seen, stays.
  const int key = DateKey(date);
  // A sheet id of 0 marks a fresh entry, so the first sheet is taken even if its date is
  // unreadable. Say sheet 4 has no readable date (-1): sheet 7 of 12/08/2023 (20230812) replaces
  // it, and sheet 9 of the same day does not, because the comparison is strict.
  const bool earlier = seen.sheet == 0 || (key >= 0 && (seen.dateKey < 0 || key < seen.dateKey));
  if (earlier) {
    seen.dateKey = key;
    seen.date = std::string(date);
    seen.sheet = id;
  }
}

const std::vector<const astro::CatalogueObject*>& ProgrammeTally::Members(Programme programme) const {
  std::vector<const astro::CatalogueObject*>& members = programme == Programme::Messier ? messier_ : caldwell_;
  // Empty means not built yet: once built, the table has count + 1 slots and is never rebuilt.
  // Slot 0 stays null so that the index is the number itself.
  if (members.empty()) {
    const int count = programme == Programme::Messier ? kMessierCount : kCaldwellCount;
    members.assign(static_cast<std::size_t>(count) + 1, nullptr);
    for (const astro::CatalogueObject& object : catalogue_.Objects()) {
      const int number = NumberIn(programme, object);
      // Numbers outside the programme are passed over, which also keeps the index in range. If two
      // objects carry the same number, the first in catalogue order keeps it.
      if (number >= 1 && number <= count && members[static_cast<std::size_t>(number)] == nullptr)
        members[static_cast<std::size_t>(number)] = &object;
    }
  }
  return members;
}

// Slot 0 is not counted, but numbers the catalogue lacks are: Messier gives 111 - 1 = 110.
std::size_t ProgrammeTally::Size(Programme programme) const { return Members(programme).size() - 1; }

std::size_t ProgrammeTally::ObservedCount(Programme programme) const {
  const auto& members = Members(programme);
  return static_cast<std::size_t>(std::count_if(members.begin() + 1, members.end(), [this](const auto* object) {
    return object != nullptr && seen_.contains(object);
  }));
}

std::vector<ProgrammeRow> ProgrammeTally::Rows(Programme programme, ProgrammeFilter filter,
                                               ProgrammeOrder order) const {
  const auto& members = Members(programme);
  std::vector<ProgrammeRow> rows;
  rows.reserve(members.size());
  for (std::size_t number = 1; number < members.size(); ++number) {
    ProgrammeRow row;
    row.number = static_cast<int>(number);
    row.object = members[number];
    // A number without an object still gets a row, with zero sheets, so it passes the ToObserve
    // filter.
    if (row.object != nullptr) {
      const auto seen = seen_.find(row.object);
      if (seen != seen_.end()) {
        row.sheets = seen->second.sheets;
        row.firstDate = seen->second.date;
        row.firstSheet = seen->second.sheet;
      }
    }
    if (filter == ProgrammeFilter::Observed && !row.Observed()) continue;
    if (filter == ProgrammeFilter::ToObserve && row.Observed()) continue;
    rows.push_back(std::move(row));
  }
  // Constellations are written « CMa », « Cap »: in an alphabetical order the
  // case must not count, or every « CMa » would come before « Cap ».
  const auto key = [order](const ProgrammeRow& row) {
    // The text stays empty for a row without an object, which puts such rows first when sorting by
    // constellation or type.
    std::string text;
    if (row.object != nullptr)
      text = order == ProgrammeOrder::Constellation ? std::string(row.object->constellation)
             : order == ProgrammeOrder::Type        ? std::string(row.object->typeName)
                                                    : std::string();
    // Only A to Z are folded; the bytes of accented letters stay as they are.
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    // The number settles ties, so objects of one constellation or type follow in programme order.
    return std::tuple(std::move(text), row.number);
  };
  // Rows were built in ascending number, so that order needs no sort.
  if (order != ProgrammeOrder::Number)
    std::stable_sort(rows.begin(), rows.end(), [&key](const auto& a, const auto& b) { return key(a) < key(b); });
  return rows;
}

std::string ProgrammeCsv(Programme programme, const std::vector<ProgrammeRow>& rows) {
  std::string csv = "Numéro,Désignation,Nom,Type,Constellation,Observé,Première observation,Fiches\r\n";
  for (const ProgrammeRow& row : rows) {
    const astro::CatalogueObject* o = row.object;
    // These fields must keep the order of the title line. A missing object leaves its cells empty
    // rather than dropping them, so the columns stay aligned.
    const std::string fields[] = {ProgrammeNumberText(programme, row.number),
                                  o != nullptr ? o->designation : std::string(),
                                  o != nullptr ? ObjectNameText(*o) : std::string(),
                                  o != nullptr ? std::string(o->typeName) : std::string(),
                                  o != nullptr ? o->constellation : std::string(),
                                  row.Observed() ? "oui" : "non",
                                  row.firstDate,
                                  std::to_string(row.sheets)};
    bool first = true;
    for (const std::string& field : fields) {
      if (!first) csv += ',';
      first = false;
      csv += store::CsvField(field);
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace ui
