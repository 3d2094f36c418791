// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one save (an insert and, separately, an update of one sheet)
// with the journal's deletion synced (synchronous=EXTRA, the program's
// setting) against SQLite's default FULL.
//
// The file lives in $ORVENNE_BENCH_DATA (default: the current folder). Put it
// on the disk the sheets really go to: on tmpfs every sync is free.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/sheet_store.h"

namespace {

namespace fs = std::filesystem;

std::string FreshFolder() {
  const char* dir = std::getenv("ORVENNE_BENCH_DATA");
  std::string pattern = (dir != nullptr && *dir != '\0' ? std::string(dir) : fs::current_path().string()) +
                        "/orvenne-save-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

store::Sheet TypicalSheet(std::size_t photoBytes) {
  store::Sheet sheet;
  for (const store::SheetField field : store::kSheetFields) sheet[field] = std::string("M31 ") + store::ColumnName(field);
  sheet[store::SheetField::Date] = "01/02/2023";
  sheet[store::SheetField::Details] = std::string(2000, 'd');
  sheet.photo.assign(photoBytes, 0x5A);
  return sheet;
}

// state.range(0): 0 for FULL, 1 for EXTRA; range(1): photo bytes; range(2): 1 for an update.
void BM_Save(benchmark::State& state) {
  const std::string folder = FreshFolder();
  if (folder.empty()) {
    state.SkipWithError("cannot make a folder for the file");
    return;
  }
  store::SheetStore sheets;
  if (!sheets.Open(folder + "/Orvenne.sqlite").ok()) {
    state.SkipWithError("cannot open the file");
    return;
  }
  if (state.range(0) == 0) sheets.SetJournalDeletionSynced(false);
  store::Sheet sheet = TypicalSheet(static_cast<std::size_t>(state.range(1)));
  const bool update = state.range(2) == 1;
  const std::int64_t id = sheets.Insert(sheet).value;
  char mark = 'a';
  for (auto _ : state) {
    // The engine skips writing a row that is rewritten unchanged.
    mark = mark == 'a' ? 'b' : 'a';
    sheet[store::SheetField::Details][0] = mark;
    const bool ok = update ? sheets.Update(id, sheet).ok() : sheets.Insert(sheet).ok();
    if (!ok) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.SetLabel(std::string(state.range(0) == 0 ? "FULL" : "EXTRA") + (update ? " update" : " insert"));
  sheets.Close();
  fs::remove_all(folder);
}

BENCHMARK(BM_Save)
    ->ArgNames({"extra", "photo", "update"})
    ->ArgsProduct({{0, 1}, {0, 3 * 1024 * 1024}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
