// SPDX-License-Identifier: GPL-3.0-or-later
// Filling the sheet list at start: the store's fill into the real (offscreen)
// list control, against the same query in the sqlite3 shell on the same file,
// in CPU time (the process's every thread; the shell's user and system time):
// on a machine shared with other work, wall time says more about the others.
//
// Databases of 1 000, 10 000 and 100 000 sheets are generated once into
// $ORVENNE_BENCH_DATA (default /tmp/orvenne-bench), each without photos and
// with 1 000 photos of 2 MiB spread evenly (every sheet at 1 000, every 10th at
// 10 000, every 100th at 100 000): about 2 GB per photo file, 6 GB in all. A
// file is made when a benchmark first needs it, so that a run filtered to
// --benchmark_filter=photos:0 writes no photo file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {1'000, 10'000, 100'000};
constexpr int kPhotos = 1'000;
constexpr std::size_t kPhotoBytes = 2 * 1024 * 1024;

std::string DataDir() {
  const char* dir = std::getenv("ORVENNE_BENCH_DATA");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp/orvenne-bench";
}

std::string DatabasePath(int sheets, bool photos) {
  return DataDir() + "/sheets-" + std::to_string(sheets) + (photos ? "-photos" : "") + ".sqlite";
}

std::string ListQuery() { return std::string("SELECT ") + store::kListColumns + " FROM orvenne ORDER BY id_orvenne"; }

// Whether each variant's file is there; those that could not be made (no
// room) are left out.
std::map<std::pair<int, bool>, bool> available;

std::uint64_t NextRandom(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

bool Check(sqlite3* db, int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE) return true;
  std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
  return false;
}

// Sheets that look like real ones: short list texts, multi-line texts with
// CR LF, a few hundred bytes of details.
bool Generate(const std::string& path, int sheets, bool photos) {
  fs::remove(path);
  sqlite3* db = nullptr;
  if (!Check(db, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), "open")) {
    sqlite3_close(db);
    return false;
  }
  bool ok = Check(db, sqlite3_exec(db, store::TableDefinition().c_str(), nullptr, nullptr, nullptr), "create") &&
            Check(db, sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), "begin");
  sqlite3_stmt* insert = nullptr;
  ok = ok && Check(db,
                   sqlite3_prepare_v2(db,
                                      "INSERT INTO orvenne(orvenne_nom, orvenne_autrenom, orvenne_type, orvenne_date, "
                                      "orvene_heure, orvenne_lieu, orvenne_infoscomp, orvenne_atmospherique, "
                                      "orvenne_instruments, orvenne_equipements, orvenne_detailsobserv, orvenne_photo, "
                                      "orvenne_photo_size)VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                      -1, &insert, nullptr),
                   "prepare");
  static const char* kTypes[] = {"Galaxie spirale", "Amas globulaire", "Nébuleuse planétaire", "Amas ouvert",
                                 "Étoile double", "Planète"};
  static const char* kPlaces[] = {"Jardin, Saint-Véran", "Plateau de Calern", "Pic du Midi", "Balcon, Lyon"};
  std::vector<unsigned char> photo(photos ? kPhotoBytes : 0);
  const int stride = sheets / kPhotos;
  for (int i = 1; ok && i <= sheets; ++i) {
    char date[16];
    char time[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", i % 28 + 1, i % 12 + 1, 1990 + i % 35);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", i % 24, i % 60, (i * 7) % 60);
    const std::string name = "NGC " + std::to_string(i);
    const std::string texts[11] = {
        name,
        "Caldwell " + std::to_string(i % 109 + 1),
        kTypes[i % 6],
        date,
        time,
        kPlaces[i % 4],
        "Observation n° " + std::to_string(i) + "\r\nLune absente, pas de vent.",
        "Transparence 4/5\r\nTurbulence 2/5\r\nHumidité 70 %",
        "Dobson 254/1200",
        "Oculaire 25 mm\r\nFiltre UHC\r\nChercheur 8x50",
        "Objet repéré au chercheur puis centré au 25 mm. Bras spiraux devinés en vision décalée, "
        "bulbe brillant et étendu. Une étoile de champ au sud-est sert de repère. Le filtre n'apporte rien ici; "
        "la transparence baisse vers minuit et l'objet se dilue dans le fond de ciel.\r\nÀ revoir en hiver.",
    };
    for (int t = 0; t < 11; ++t) sqlite3_bind_text(insert, t + 1, texts[t].c_str(), -1, SQLITE_TRANSIENT);
    if (photos && (i - 1) % stride == 0) {
      std::uint64_t state = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(i);
      for (std::size_t b = 0; b + 8 <= photo.size(); b += 8) {
        const std::uint64_t r = NextRandom(state);
        for (int k = 0; k < 8; ++k) photo[b + static_cast<std::size_t>(k)] = static_cast<unsigned char>(r >> (8 * k));
      }
      sqlite3_bind_blob64(insert, 12, photo.data(), photo.size(), SQLITE_STATIC);
      sqlite3_bind_int64(insert, 13, static_cast<sqlite3_int64>(photo.size()));
    } else {
      sqlite3_bind_text(insert, 12, "0", -1, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 13, 0);
    }
    ok = Check(db, sqlite3_step(insert), "insert");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
  sqlite3_close(db);
  if (!ok) fs::remove(path);
  return ok;
}

// Makes the variant's file unless an earlier run did; false when it cannot be
// had (no room for the photos, a failed write).
bool EnsureDatabase(int sheets, bool photos) {
  if (const auto known = available.find({sheets, photos}); known != available.end()) return known->second;
  bool& ok = available[{sheets, photos}];
  fs::create_directories(DataDir());
  const std::string path = DatabasePath(sheets, photos);
  const std::string done = path + ".done";
  if (fs::exists(path) && fs::exists(done)) return ok = true;
  if (photos) {
    struct statvfs disk {};
    const std::uint64_t needed = static_cast<std::uint64_t>(kPhotos) * kPhotoBytes * 5 / 4 + (1ull << 30);
    if (statvfs(DataDir().c_str(), &disk) == 0 && disk.f_bavail * disk.f_frsize < needed) {
      std::fprintf(stderr, "skipping %s: not enough disk space\n", path.c_str());
      return ok = false;
    }
  }
  std::fprintf(stderr, "generating %s ...\n", path.c_str());
  if (!Generate(path, sheets, photos)) return ok = false;
  // As the program leaves it: the search index made (at once here), so that
  // the start measured is a usual one, with no build on a thread of its own
  // counted in its CPU time nor holding the file when the shell reads it.
  store::SheetStore indexer;
  const store::OpenStatus open = indexer.Open(path);
  if (!open.status.ok() || !open.searchIndex.ok()) {
    std::fprintf(stderr, "%s: the search index could not be made\n", path.c_str());
    return ok = false;
  }
  std::FILE* marker = std::fopen(done.c_str(), "w");
  if (marker != nullptr) std::fclose(marker);
  return ok = true;
}

bool BuildListWindow() {
  using namespace form;
  if (!tk::OpenWindow(WindowMain, 0, 0, 1234, 820, "Orvenne", tk::WindowSystemMenu)) return false;
  if (!tk::ListControl(ListSheets, 290, 460, 925, 315, "Nom objet", 100,
                      tk::ListGridLines | tk::ListFullRowSelect | tk::ListAlwaysShowSelection)) {
    return false;
  }
  tk::AddListColumn(ListSheets, 1, "Autre nom", 100);
  tk::AddListColumn(ListSheets, 2, "Type", 200);
  tk::AddListColumn(ListSheets, 3, "Date", 80);
  tk::AddListColumn(ListSheets, 4, "Heure", 80);
  tk::AddListColumn(ListSheets, 5, "Lieu", 300);
  tk::ProcessPending();
  return true;
}

bool Skip(benchmark::State& state, int sheets, bool photos) {
  if (EnsureDatabase(sheets, photos)) return false;
  state.SkipWithError("database not available");
  return true;
}

// The whole start of the store (open, schema check, table definition, fill),
// then the window work the new rows cause.
void BM_StoreFill(benchmark::State& state, ui::SheetPresenter& presenter) {
  const int sheets = static_cast<int>(state.range(0));
  const bool photos = state.range(1) != 0;
  if (Skip(state, sheets, photos)) return;
  const std::string path = DatabasePath(sheets, photos);
  for (auto _ : state) {
    state.PauseTiming();
    presenter.DB_Close();
    tk::ClearList(form::ListSheets);
    tk::ProcessPending();
    state.ResumeTiming();
    if (!presenter.DB_Init(path)) {
      state.SkipWithError("DB_Init failed");
      break;
    }
    tk::ProcessPending();
    if (tk::ListRowCount(form::ListSheets) != sheets) {
      state.SkipWithError("wrong row count");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * sheets);
}

// The same query through the store's database layer, rows read and dropped.
void BM_EngineQuery(benchmark::State& state) {
  const int sheets = static_cast<int>(state.range(0));
  const bool photos = state.range(1) != 0;
  if (Skip(state, sheets, photos)) return;
  store::sql::Database db;
  if (!db.OpenReadWrite(DatabasePath(sheets, photos))) {
    state.SkipWithError(db.LastError().c_str());
    return;
  }
  const std::string query = ListQuery();
  for (auto _ : state) {
    store::sql::Statement statement(db, query);
    std::size_t bytes = 0;
    int rows = 0;
    while (statement.Next() == store::sql::Statement::Step::Row) {
      ++rows;
      bytes += static_cast<std::size_t>(statement.ColumnInt64(0));
      for (int column = 1; column <= 6; ++column) bytes += statement.ColumnTextView(column).size();
    }
    benchmark::DoNotOptimize(bytes);
    if (rows != sheets) {
      state.SkipWithError("wrong row count");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * sheets);
}

// The sqlite3 shell running the same query, its output thrown away: the
// whole process's CPU time (user and system), as the manual time.
void BM_ShellQuery(benchmark::State& state) {
  const int sheets = static_cast<int>(state.range(0));
  const bool photos = state.range(1) != 0;
  if (Skip(state, sheets, photos)) return;
  const std::string path = DatabasePath(sheets, photos);
  const std::string query = ListQuery();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("sqlite3"), const_cast<char*>(path.c_str()), const_cast<char*>(query.c_str()),
                    nullptr};
    if (posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start sqlite3");
      break;
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    state.SetIterationTime(static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("sqlite3 failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  state.SetItemsProcessed(state.iterations() * sheets);
}

void Variants(benchmark::internal::Benchmark* b) {
  for (const int sheets : kSizes) {
    for (const int photos : {0, 1}) b->Args({sheets, photos});
  }
  b->ArgNames({"sheets", "photos"})->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

// Keeps the mean CPU time of every run for the summary table: the process's
// for the fill and the engine, the child's (the manual time) for the shell.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With --benchmark_repetitions the median stands for the variant.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
      // "BM_StoreFill/sheets:1000/photos:0/min_time:1.000/process_time"
      const std::string name = run.run_name.str();
      const std::string family = name.substr(0, name.find('/'));
      int sheets = 0;
      int photos = 0;
      std::sscanf(name.c_str() + name.find("sheets:"), "sheets:%d/photos:%d", &sheets, &photos);
      double& slot = times[{sheets, photos}][family];
      const double cpu = family == "BM_ShellQuery" ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();  // ms
      if (median || !medians[{sheets, photos}].count(family)) slot = cpu;
      if (median) medians[{sheets, photos}].insert(family);
    }
  }
  std::map<std::pair<int, int>, std::map<std::string, double>> times;

 private:
  std::map<std::pair<int, int>, std::set<std::string>> medians;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  std::string reason;
  if (!tk::Init(argc, argv, &reason)) {
    std::fprintf(stderr, "toolkit: %s\n", reason.c_str());
    return 1;
  }
  if (!BuildListWindow()) {
    std::fprintf(stderr, "cannot build the list window\n");
    return 1;
  }
  store::SheetStore sheetFile;
  ui::SheetPresenter presenter(sheetFile);
  benchmark::RegisterBenchmark("BM_StoreFill", [&presenter](benchmark::State& state) {
    BM_StoreFill(state, presenter);
  })->Apply(Variants)->MeasureProcessCPUTime();
  benchmark::RegisterBenchmark("BM_EngineQuery", BM_EngineQuery)->Apply(Variants)->MeasureProcessCPUTime();
  benchmark::RegisterBenchmark("BM_ShellQuery", BM_ShellQuery)->Apply(Variants)->UseManualTime();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nSheet list fill, CPU time in ms (median of the repetitions, else the mean of one run)\n");
  std::printf("%8s %7s | %12s %12s %12s | %12s %12s\n", "sheets", "photos", "store fill", "engine only",
              "sqlite3 shell", "fill / shell", "fill p/no p");
  for (const int sheets : kSizes) {
    for (const int photos : {0, 1}) {
      auto it = reporter.times.find({sheets, photos});
      if (it == reporter.times.end()) continue;
      auto& t = it->second;
      const double fill = t["BM_StoreFill"];
      const double shell = t["BM_ShellQuery"];
      const double noPhotoFill = reporter.times[{sheets, 0}]["BM_StoreFill"];
      std::printf("%8d %7s | %12.2f %12.2f %12.2f | %11.2fx %11.2fx\n", sheets, photos ? "1000x2M" : "none", fill,
                  t["BM_EngineQuery"], shell, shell > 0 ? fill / shell : 0.0,
                  noPhotoFill > 0 ? fill / noPhotoFill : 0.0);
    }
  }
  presenter.DB_Close();
  tk::Release();
  benchmark::Shutdown();
  return 0;
}
