// SPDX-License-Identifier: GPL-3.0-or-later
// What filling the sheet list costs per sheet at start, counted in the
// allocations of operator new (which this suite replaces): a start on 100 000
// sheets spends its time in what each row allocates, so a row that takes a
// string per column again, or a model row that splits its cells into a vector
// of strings, shows up here long before a user waits for it.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "ui/sheet_form.h"
#include "tests/ui/store_fixture.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "ui/main_window_ids.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace store::test {
namespace {

class ListFillCostTest : public StoreTest {
 protected:
  // Sheets with list texts of usual lengths, none of them short enough to be
  // kept inside a string object.
  void AddSheets(int count) {
    PeerExec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
      ") INSERT INTO orvenne (orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, orvene_heure, "
      "orvenne_lieu) SELECT 'NGC ' || (1000 + i) || ' (Sculpteur)', 'Caldwell ' || (i % 109 + 1) || ' du ciel austral', "
      "'Nébuleuse planétaire', '12/03/2024', '23:45:00', 'Plateau de Calern, Caussols' FROM n");
  }
};

// A usual start: the sheets added are indexed by a start before, at once,
// so that no build on a thread of its own allocates meanwhile.
long AllocationsOfStart(ui::SheetPresenter& sheets) {
  sheets.DB_Close();
  sheets.Store().SetIndexInBackground(false);
  EXPECT_TRUE(sheets.DB_Init());
  sheets.DB_Close();
  tk::ClearList(form::ListSheets);
  tk::ProcessPending();
  const long before = allocations.load();
  EXPECT_TRUE(sheets.DB_Init());
  tk::ProcessPending();
  return allocations.load() - before;
}

TEST_F(ListFillCostTest, EachSheetCostsAtMostThreeAllocations) {
  ASSERT_TRUE(sheets.DB_Init());
  AddSheets(1000);
  const long atThousand = AllocationsOfStart(sheets);
  ASSERT_EQ(tk::ListRowCount(form::ListSheets), 1000);
  AddSheets(2000);
  const long atThreeThousand = AllocationsOfStart(sheets);
  ASSERT_EQ(tk::ListRowCount(form::ListSheets), 3000);
  // The start's own allocations cancel out; what is left is 2 000 rows' worth.
  const double perSheet = static_cast<double>(atThreeThousand - atThousand) / 2000.0;
  EXPECT_LE(perSheet, 3.0) << "a start allocates " << perSheet << " times per sheet of the list (" << atThousand
                           << " allocations at 1 000 sheets, " << atThreeThousand << " at 3 000)";
  // The rows are the sheets', in their columns.
  EXPECT_EQ(RowTexts(2999),
            "NGC 3000 (Sculpteur)|Caldwell 39 du ciel austral|Nébuleuse planétaire|12/03/2024|23:45:00|"
            "Plateau de Calern, Caussols");
}

}  // namespace
}  // namespace store::test
