// SPDX-License-Identifier: GPL-3.0-or-later
// The programmes against a handful of sheets: what counts as observing an
// object, which date is the first, the rows filtered and sorted, the
// progress line and the CSV.
#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "ui/programme_tally.h"

namespace {

using ui::Programme;
using ui::ProgrammeFilter;
using ui::ProgrammeOrder;

// The tally of observed Messier and Caldwell objects is checked against twelve fixed sheets. The
// fixture feeds them to a new tally before each test, and the tests then ask for rows by
// programme, filter and order, or for the counts behind the progress line. Rows carry plain
// numbers, turned into labels such as « M 42 » for comparison. The date key, on which the choice
// of a first observation depends, is also tested alone, and the CSV is built from rows already
// filtered and sorted.
struct SheetCase {
  std::int64_t id;
  const char* name;
  // Counts only when the main name is not recognised: sheet 7 is counted through it, sheets 8 and
  // 10 are not.
  const char* otherName;
  const char* date;
};

// Ids ascend, as the store hands the sheets out.
const SheetCase kSheets[] = {
    {1, "M 42", "", "01/02/2025"},
    {2, "m42", "", "02/01/2025"},        // 2 January: earlier than 1 February
    {3, "Orion Nebula", "", "05/03/2025"},
    {4, "M 31", "", "03/01/2026"},
    {5, "NGC 224", "", "28/12/2025"},    // the year before: the first one
    {6, "M 420", "", "01/01/2020"},      // no such object
    {7, "Jardin", "NGC 253", "10/10/2024"},  // the other name, C 65
    {8, "M 13", "M 31", "xx/yy"},        // the name wins; a date that cannot be read
    {9, "M 13", "", "01/06/2030"},       // any readable date beats it
    {10, "Saturne", "M 57", "01/01/2024"},  // recognised, but in no programme: not M 57
    {11, "M102", "", "04/04/2024"},      // NGC 5866, as observing lists have it
    {12, "NGC 5866", "", "03/04/2024"},
};

class Tally : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so the test that clears the sheets does
  // not disturb the others.
  void SetUp() override {
    for (const SheetCase& s : kSheets) tally.AddSheet(s.id, s.name, s.otherName, s.date);
  }
  static std::vector<std::string> Numbers(Programme programme, const std::vector<ui::ProgrammeRow>& rows) {
    std::vector<std::string> numbers;
    for (const auto& row : rows) numbers.push_back(ui::ProgrammeNumberText(programme, row.number));
    return numbers;
  }
  // Built on the first call and kept for the whole run, so the tests share one catalogue instead
  // of building one each.
  static astro::Catalogue& Catalogue() {
    static astro::Catalogue catalogue;
    return catalogue;
  }
  ui::ProgrammeTally tally{Catalogue()};
};

TEST_F(Tally, EveryNumberOfBothProgrammesIsACatalogueObject) {
  for (const Programme programme : {Programme::Messier, Programme::Caldwell}) {
    const auto rows = tally.Rows(programme, ProgrammeFilter::All, ProgrammeOrder::Number);
    ASSERT_EQ(rows.size(), programme == Programme::Messier ? 110u : 109u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Sorted by number without a filter, row i holds number i + 1. The next test relies on this
      // when it looks up a number at index number - 1.
      EXPECT_EQ(rows[i].number, static_cast<int>(i) + 1);
      EXPECT_NE(rows[i].object, nullptr) << ui::ProgrammeNumberText(programme, rows[i].number) << " is missing";
    }
  }
}

TEST_F(Tally, ObservedObjectsTheirFirstSheetAndCount) {
  struct Expected {
    Programme programme;
    int number;
    int sheets;
    const char* firstDate;
    std::int64_t firstSheet;
  };
  // M 42 has sheets 1, 2 and 3, and sheet 2 is the earliest. M 31 has sheets 4 and 5, but not 8,
  // whose main name is M 13. M 13 counts sheet 8 despite its unreadable date, yet takes its first
  // date from sheet 9. M 57 shows the values of an unobserved object: no sheets, an empty date and
  // sheet 0.
  const Expected expected[] = {
      {Programme::Messier, 42, 3, "02/01/2025", 2}, {Programme::Messier, 31, 2, "28/12/2025", 5},
      {Programme::Messier, 13, 2, "01/06/2030", 9}, {Programme::Caldwell, 65, 1, "10/10/2024", 7},
      {Programme::Messier, 57, 0, "", 0},         {Programme::Messier, 102, 2, "03/04/2024", 12},
  };
  for (const Expected& e : expected) {
    const auto rows = tally.Rows(e.programme, ProgrammeFilter::All, ProgrammeOrder::Number);
    const auto& row = rows.at(static_cast<std::size_t>(e.number) - 1);
    const std::string which = ui::ProgrammeNumberText(e.programme, e.number);
    EXPECT_EQ(row.sheets, e.sheets) << which;
    EXPECT_EQ(row.firstDate, e.firstDate) << which;
    EXPECT_EQ(row.firstSheet, e.firstSheet) << which;
  }
}

TEST_F(Tally, RowsFilteredAndSorted) {
  struct Case {
    Programme programme;
    ProgrammeFilter filter;
    ProgrammeOrder order;
    std::vector<std::string> numbers;
  };
  // The same four observed Messier objects appear in each order, so a difference between the lists
  // can only come from the sorting.
  const Case cases[] = {
      {Programme::Messier, ProgrammeFilter::Observed, ProgrammeOrder::Number, {"M 13", "M 31", "M 42", "M 102"}},
      // Andromeda, Draco, Hercules, Orion.
      {Programme::Messier, ProgrammeFilter::Observed, ProgrammeOrder::Constellation,
       {"M 31", "M 102", "M 13", "M 42"}},
      // « amas + nébulosité », « amas globulaire », « galaxie » (M 31 before M 102).
      {Programme::Messier, ProgrammeFilter::Observed, ProgrammeOrder::Type, {"M 42", "M 13", "M 31", "M 102"}},
      {Programme::Caldwell, ProgrammeFilter::Observed, ProgrammeOrder::Number, {"C 65"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers(c.programme, tally.Rows(c.programme, c.filter, c.order)), c.numbers)
        << "filter " << static_cast<int>(c.filter) << ", order " << static_cast<int>(c.order);
  }
  const auto toObserve = tally.Rows(Programme::Messier, ProgrammeFilter::ToObserve, ProgrammeOrder::Number);
  // 110 objects less the four observed ones; together the two filters cover the programme.
  ASSERT_EQ(toObserve.size(), 106u);
  EXPECT_EQ(Numbers(Programme::Messier, {toObserve.begin(), toObserve.begin() + 3}),
            (std::vector<std::string>{"M 1", "M 2", "M 3"}));
  // Alphabetical whatever the case (« Cap » before « CMa »); within one
  // constellation the numbers ascend.
  const auto folded = [](std::string text) {
    // The cast matters for accented bytes: where char is signed they are negative, and
    // std::tolower is not defined for such values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const auto byConstellation = tally.Rows(Programme::Messier, ProgrammeFilter::All, ProgrammeOrder::Constellation);
  for (std::size_t i = 1; i < byConstellation.size(); ++i) {
    const auto& a = byConstellation[i - 1];
    const auto& b = byConstellation[i];
    // Equal neighbours are allowed because a constellation holds several objects; the check below
    // then settles their order by number.
    ASSERT_LE(folded(a.object->constellation), folded(b.object->constellation))
        << "at row " << i << ": " << a.object->constellation << " before " << b.object->constellation;
    if (a.object->constellation == b.object->constellation) {
      EXPECT_LT(a.number, b.number) << "at row " << i;
    }
  }
  const auto at = [&byConstellation](int number) {
    for (std::size_t i = 0; i < byConstellation.size(); ++i)
      if (byConstellation[i].number == number) return static_cast<int>(i);
    return -1;
  };
  // A plain byte comparison would fail here: « M » is 77 and « a » is 97, so « CMa » would sort
  // before « Cap ».
  EXPECT_LT(at(30), at(41)) << "M 30 (Cap) comes after M 41 (CMa)";
  EXPECT_LT(at(41), at(98)) << "M 41 (CMa) comes after M 98 (Com)";
}

TEST_F(Tally, ProgressLine) {
  EXPECT_EQ(ui::ProgressText(tally.ObservedCount(Programme::Messier), tally.Size(Programme::Messier)),
            "4 objets observés sur 110");
  // One object takes the singular, « objet observé »; the lines for 4 and 47 take the plural.
  EXPECT_EQ(ui::ProgressText(tally.ObservedCount(Programme::Caldwell), tally.Size(Programme::Caldwell)),
            "1 objet observé sur 109");
  EXPECT_EQ(ui::ProgressText(47, 110), "47 objets observés sur 110");
  tally.ClearSheets();
  EXPECT_EQ(tally.ObservedCount(Programme::Messier), 0u);
}

TEST(ProgrammeDates, DateKeyOrdersAcrossYearsAndRefusesOtherTexts) {
  // The day comes first in the text, so comparing the strings would put 01/02/2025 before
  // 02/01/2025. The key must put 2 January first.
  EXPECT_LT(ui::DateKey("02/01/2025"), ui::DateKey("01/02/2025"));
  EXPECT_LT(ui::DateKey("31/12/2024"), ui::DateKey("01/01/2025"));
  // Refused are empty text, a dash, days and months of one digit, the year written first, day 32,
  // month 13 and letters. Each gives -1.
  for (const char* text : {"", "-", "1/2/2025", "2025-01-02", "32/01/2025", "01/13/2025", "aa/bb/cccc"})
    EXPECT_EQ(ui::DateKey(text), -1) << text;
}

TEST_F(Tally, CsvHasOneLinePerRowWithEveryColumn) {
  const auto rows = tally.Rows(Programme::Messier, ProgrammeFilter::Observed, ProgrammeOrder::Number);
  const std::string csv = ui::ProgrammeCsv(Programme::Messier, rows);
  const auto m42 = csv.find("M 42,NGC 1976,");
  ASSERT_NE(m42, std::string::npos) << csv;
  // Cuts the single line out of the CSV, from its number up to the CR LF, so that the next check
  // cannot match another object's fields.
  const std::string line = csv.substr(m42, csv.find("\r\n", m42) - m42);
  // Constellation, the observed mark, the first date and the number of sheets, in column order.
  // The three sheets are 1, 2 and 3.
  EXPECT_NE(line.find(",Ori,oui,02/01/2025,3"), std::string::npos) << line;
  EXPECT_EQ(csv.rfind("Numéro,Désignation,Nom,Type,Constellation,Observé,Première observation,Fiches\r\n", 0), 0u);
  // One header and four observed objects make five line feeds, so the last row is terminated too.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << csv;
}

}  // namespace
