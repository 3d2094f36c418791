// SPDX-License-Identifier: GPL-3.0-or-later
// The start on a file of an earlier version with 100 000 sheets and no search
// index: how long opening it holds the window when the index is built at
// once, against opening it and building the index batch by batch on a
// connection of its own, with the longest wait a save meets meanwhile. The
// sheets name catalogue objects, so the index at once is measured without and
// with the catalogue's names (the first of those lookups reading the
// catalogue), and the build in the background with them, as the program does.
// The file is made in $ORVENNE_BENCH_DATA (default /tmp/orvenne-bench).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "astro/catalogue.h"
#include "astro/object_aliases.h"
#include "store/index_build.h"
#include "store/schema.h"
#include "store/sheet_store.h"

namespace {

namespace fs = std::filesystem;
constexpr int kSheets = 100000;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Eleven texts of about the lengths users write, varied by the sheet's number.
bool Generate(const std::string& path) {
  fs::remove(path);
  { std::FILE* file = std::fopen(path.c_str(), "wb"); if (file == nullptr) return false; std::fclose(file); }
  store::sql::Database db;
  if (!db.OpenReadWrite(path)) return false;
  const std::string words =
      "objet repéré au chercheur puis centré bras spiraux devinés en vision décalée bulbe brillant étendu étoile "
      "champ sud-est sert repère filtre apporte rien transparence baisse vers minuit dilue dans fond ciel revoir "
      "hiver nébulosité faible très belle turbulence poussière lumière zodiacale éclat ";
  return db.Exec(store::TableDefinition() + "; PRAGMA synchronous=OFF; "
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kSheets) + ") INSERT INTO orvenne(orvenne_nom, orvenne_autrenom, orvenne_type, "
                 "orvenne_date, orvene_heure, orvenne_lieu, orvenne_infoscomp, orvenne_atmospherique, "
                 "orvenne_instruments, orvenne_equipements, orvenne_detailsobserv, orvenne_photo, orvenne_photo_size) "
                 "SELECT 'NGC ' || (i % 7840), 'Caldwell ' || (i % 109), 'Galaxie spirale', "
                 "printf('%02d/%02d/%04d', 1 + i % 28, 1 + i % 12, 1995 + i % 30), "
                 "printf('%02d:%02d:00', i % 24, i % 60), 'Plateau de Calern', "
                 "'Observation n° ' || i || char(13, 10) || 'Lune absente, pas de vent.', "
                 "'Transparence 4/5' || char(13, 10) || 'Turbulence 2/5', 'Dobson 254/1200', "
                 "'Oculaire 13 mm' || char(13, 10) || 'Filtre UHC', "
                 "substr('" + words + words + "', 1 + (i * 7) % 200, 120 + i % 250), '0', 0 FROM n");
}

}  // namespace

int main() {
  const char* data = std::getenv("ORVENNE_BENCH_DATA");
  const std::string dir = data != nullptr && *data != '\0' ? data : "/tmp/orvenne-bench";
  fs::create_directories(dir);
  const std::string source = dir + "/index-start-100000.sqlite";
  if (!fs::exists(source) && !Generate(source)) {
    std::fprintf(stderr, "the file could not be made\n");
    return 1;
  }
  const std::string path = dir + "/index-start-run.sqlite";

  const astro::Catalogue catalogue;
  const store::NameAliases names = [&catalogue](std::string_view name) {
    return astro::ObjectAliases(catalogue, name);
  };
  // Before: the index built while the file opens.
  for (const bool named : {false, true}) {
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
    store::SheetStore sheets;
    if (named) sheets.SetNameAliases(names);
    const auto start = std::chrono::steady_clock::now();
    const store::OpenStatus open = sheets.Open(path);
    const double opened = Seconds(start);
    const auto fill = std::chrono::steady_clock::now();
    const auto rows = sheets.ListRows();
    std::printf("index at once%s open %.2f s, list rows %.2f s (%zu sheets)%s\n",
                named ? ", names:" : ":       ", opened, Seconds(fill), rows.value.size(),
                open.searchIndex.ok() ? "" : " index FAILED");
  }

  // After: opened with the index left to a build of its own.
  fs::copy_file(source, path, fs::copy_options::overwrite_existing);
  store::SheetStore sheets;
  sheets.SetIndexInBackground(true);
  sheets.SetNameAliases(names);
  const auto start = std::chrono::steady_clock::now();
  const store::OpenStatus open = sheets.Open(path);
  const double opened = Seconds(start);
  const auto fill = std::chrono::steady_clock::now();
  const auto rows = sheets.ListRows();
  std::printf("index in background:  open %.2f s, list rows %.2f s (%zu sheets, %zu to index)\n", opened,
              Seconds(fill), rows.value.size(), open.indexPending);

  int busyCalls = 0;
  sheets.SetLockWait({.nowMs = [] { return std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch()).count(); },
                      .pause = [&](int ms) { ++busyCalls; std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
                      .began = {}, .ended = {}});
  store::IndexBuilder builder;
  builder.aliases = sheets.Aliases();
  store::StoreStatus built;
  const auto buildStart = std::chrono::steady_clock::now();
  std::thread thread([&] { built = builder.Run(path); });
  double longestSave = 0;
  int saves = 0;
  store::Sheet sheet;
  for (const store::SheetField field : store::kSheetFields) sheet[field] = "M31";
  while (!builder.Finished() && builder.Stopped() == false && saves < 1000) {
    const auto save = std::chrono::steady_clock::now();
    const auto saved = sheets.Insert(sheet);
    if (!saved.ok()) {
      std::printf("a save failed during the build: %s (after %d busy calls, %d saves)\n", saved.status.message.c_str(), busyCalls, saves);
      break;
    }
    longestSave = std::max(longestSave, Seconds(save));
    ++saves;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (Seconds(buildStart) > 120) break;
  }
  thread.join();
  std::printf("background build:     %.2f s in all%s; %d saves meanwhile, the longest %.3f s\n", Seconds(buildStart),
              built.ok() && builder.Finished() ? "" : " FAILED", saves, longestSave);
  const auto search = std::chrono::steady_clock::now();
  const auto found = sheets.Search("m31");
  std::printf("first search after:   %.3f s (%zu found)\n", Seconds(search), found.value.ids.size());
  return 0;
}
