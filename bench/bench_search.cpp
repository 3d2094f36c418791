// SPDX-License-Identifier: GPL-3.0-or-later
// Filtering and sorting the sheet list at 100 000 sheets: the whole keystroke
// (index query, rows shown in the real offscreen list, the count) against the
// sqlite3 shell running the same query on the same file, and a click on each
// column title. Also times indexing a file of an earlier version, once.
//
// The database is generated once into $ORVENNE_BENCH_DATA (default
// /tmp/orvenne-bench): varied sheets (Messier, NGC and IC objects, planets,
// French texts with accents, dates from 1995 to 2026), about 600 bytes each.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sheet_file_writer.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "store/search_query.h"
#include "store/sheet_store.h"
#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "toolkit/list_order.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;

// The count is part of the database's file name, so another value gets a file of its own instead
// of reusing one of the wrong size.
constexpr int kSheets = 100'000;

// What a user types, keystroke by keystroke or as a whole search.
const char* const kSearches[] = {
    "m", "m4", "m42", "nebuleuse", "nébuleuse planétaire", "nebuleuse p", "ngc m", "m42 03/2026", "2026",
    "saint-veran dobson", "zzz",
};

std::string DataDir() {
  const char* dir = std::getenv("ORVENNE_BENCH_DATA");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp/orvenne-bench";
}
std::string DatabasePath() { return DataDir() + "/search-" + std::to_string(kSheets) + ".sqlite"; }

// Shared by both forms of Pick below. The start is fixed, so the sheets do not vary from one run
// of the program to the next. It must not be zero: shifts and exclusive ors of zero give zero for
// ever.
std::uint64_t rng = 0x243F6A8885A308D3ull;
std::uint64_t Next() {
  rng ^= rng << 13;
  rng ^= rng >> 7;
  rng ^= rng << 17;
  return rng;
}
// Both ends are included: Pick(1, 110) adds 1 to a remainder from 0 to 109. The lower end must not
// exceed the upper one, or the remainder may be taken by zero.
int Pick(int from, int to) { return from + static_cast<int>(Next() % static_cast<std::uint64_t>(to - from + 1)); }
// Taking the array by reference lets the compiler deduce its length, so a word can be added to a
// list without a count to keep in step.
template <std::size_t N>
const char* Pick(const char* const (&items)[N]) {
  return items[Next() % N];
}

// Stops at the first sheet that cannot be added, before the commit. The caller marks the file as
// finished only when this returns true.
bool Generate(const std::string& path) {
  static const char* const kTypes[] = {"Galaxie spirale", "Amas globulaire", "Nébuleuse planétaire", "Amas ouvert",
                                       "Étoile double", "Planète", "Nébuleuse diffuse", "Lune"};
  static const char* const kPlaces[] = {"Jardin, Saint-Véran", "Plateau de Calern", "Pic du Midi", "Balcon, Lyon",
                                        "Observatoire de Haute-Provence", "Causse Méjean"};
  static const char* const kPlanets[] = {"Jupiter", "Saturne", "Mars", "Vénus", "Lune", "Uranus"};
  static const char* const kScopes[] = {"Dobson 254/1200", "Lunette 80/480", "SC 203/2000", "Jumelles 10x50"};
  static const char* const kWords[] = {
      "objet", "repéré", "au", "chercheur", "puis", "centré", "bras", "spiraux", "devinés", "en", "vision",
      "décalée", "bulbe", "brillant", "étendu", "étoile", "champ", "sud-est", "sert", "repère", "filtre",
      "apporte", "rien", "transparence", "baisse", "vers", "minuit", "dilue", "dans", "fond", "ciel", "revoir",
      "hiver", "nébulosité", "faible", "très", "belle", "turbulence", "poussière", "lumière", "zodiacale", "éclat"};
  bench::SheetFileWriter file(path);
  char buffer[256];
  for (int i = 1; i <= kSheets; ++i) {
    // Made anew for each sheet: the last text is built by appending, and would otherwise carry
    // over the words of the sheet before.
    std::array<std::string, 11> texts;
    // Ten equally likely kinds set the mix: 0 to 2 give Messier objects (30 %), 3 to 7 NGC (50 %),
    // 8 a planet and 9 an IC object (10 % each).
    const int kind = Pick(0, 9);
    if (kind < 3) texts[0] = "M" + std::to_string(Pick(1, 110));
    else if (kind < 8) texts[0] = "NGC " + std::to_string(Pick(1, 7840));
    else if (kind < 9) texts[0] = Pick(kPlanets);
    else texts[0] = "IC " + std::to_string(Pick(1, 5386));
    texts[1] = "Caldwell " + std::to_string(Pick(1, 109));
    texts[2] = Pick(kTypes);
    // Days stop at 28 so that every month drawn, February included, gives a real date.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", Pick(1, 28), Pick(1, 12), Pick(1995, 2026));
    texts[3] = buffer;
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", Pick(0, 23), Pick(0, 59), Pick(0, 59));
    texts[4] = buffer;
    texts[5] = Pick(kPlaces);
    // The sheet's number makes this text different in each sheet.
    texts[6] = "Observation n° " + std::to_string(i) + "\r\nLune absente, pas de vent.";
    std::snprintf(buffer, sizeof buffer, "Transparence %d/5\r\nTurbulence %d/5\r\nHumidité %d %%", Pick(1, 5),
                  Pick(1, 5), Pick(40, 99));
    texts[7] = buffer;
    texts[8] = Pick(kScopes);
    texts[9] = "Oculaire " + std::to_string(Pick(5, 32)) + " mm\r\nFiltre UHC\r\nChercheur 8x50";
    const int words = Pick(20, 70);
    for (int w = 0; w < words; ++w) texts[10] += std::string(w > 0 ? " " : "") + Pick(kWords);
    if (!file.Add(texts)) return false;
  }
  return file.Commit();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Indexing as a file of an earlier version gets it at its first start.
double IndexBuildSeconds(const std::string& path) {
  store::sql::Database db;
  if (!db.OpenReadWrite(path)) return -1;
  // Dropped before the clock starts, so that the whole index has to be built even when an earlier
  // run left one in the file. A failure is reported as -1 seconds.
  db.Exec("DROP TABLE IF EXISTS orvenne_recherche; DROP TABLE IF EXISTS orvenne_recherche_attente");
  const auto start = std::chrono::steady_clock::now();
  if (!store::EnsureSearchIndex(db)) {
    std::fprintf(stderr, "indexing failed: %s\n", db.LastError().c_str());
    return -1;
  }
  return Seconds(start);
}

// Makes the list and status bar under the identifiers of the real main window, for the presenter
// to fill. The toolkit must be started first. A missing status bar is let through; a missing
// window or list is not.
bool BuildListWindow() {
  using namespace form;
  if (!tk::OpenWindow(WindowMain, 0, 0, 1234, 820, "Orvenne", tk::WindowSystemMenu)) return false;
  if (!tk::ListControl(ListSheets, 290, 460, 925, 315, "Nom objet", 100,
                      tk::ListGridLines | tk::ListFullRowSelect | tk::ListAlwaysShowSelection |
                          tk::ListSortableColumns)) {
    return false;
  }
  const char* titles[] = {"Autre nom", "Type", "Date", "Heure", "Lieu"};
  const int widths[] = {100, 200, 80, 80, 300};
  // Column 0, "Nom objet", came with the list itself, so the five others are numbered from 1.
  for (int i = 0; i < 5; ++i) tk::AddListColumn(ListSheets, i + 1, titles[i], widths[i]);
  if (tk::StatusBarCreate(StatusBarMain, WindowMain)) {
    for (const int width : {100, 100, 4000}) tk::AddStatusField(StatusBarMain, width);
  }
  tk::ProcessPending();
  return true;
}

// The typed text's query, as the program runs it, for the shell.
std::string ShellQuery(const std::string& typed) {
  // The shell reads plain text from a script and is handed no bound values, so they are written
  // into the SQL itself.
  return store::InlineParameters(store::BuildSearchSql(store::ParseSearch(typed)));
}

// The shell's own timer over seven runs of the query in one session (rows
// written to /dev/null): the median, in ms. Its timer shows whole ms.
double ShellMedianMs(const std::string& path, const std::string& query) {
  const std::string script = DataDir() + "/shell.sql";
  {
    // The inner block closes the stream, which puts the whole script on disk before the shell
    // starts reading it.
    std::ofstream out(script);
    out << ".timer on\n.output /dev/null\n";
    for (int i = 0; i < 7; ++i) out << query << ";\n";
  }
  const std::string command = "sqlite3 -batch '" + path + "' < '" + script + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::vector<double> times;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    double real = 0;
    // Lines of another form are passed over. The timer gives seconds: "Run Time: real 0.012" is
    // kept as 12 ms.
    if (std::sscanf(line, "Run Time: real %lf", &real) == 1) times.push_back(real * 1000.0);
  }
  // A shell that is absent, fails or prints no time gives -1, which the final table turns into a
  // ratio of 0.
  if (pclose(pipe) != 0 || times.empty()) return -1;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Events are processed inside the timed part, so the work the search leaves pending in the window
// is counted too.
void BM_Filter(benchmark::State& state, ui::SheetPresenter& presenter) {
  const std::string typed = kSearches[state.range(0)];
  state.SetLabel(typed);
  for (auto _ : state) {
    presenter.ApplySheetSearch(typed);
    tk::ProcessPending();
    // The count and the second search are off the clock. Without that second search, every pass
    // after the first would ask for a text already applied.
    state.PauseTiming();
    state.counters["shown"] = tk::ListRowCount(form::ListSheets);
    presenter.ApplySheetSearch("");
    tk::ProcessPending();
    state.ResumeTiming();
  }
}

// The presenter is shared by all passes, so the order left by one sort is the starting point of
// the next, and the time covers both directions.
void BM_Sort(benchmark::State& state, ui::SheetPresenter& presenter) {
  const int column = static_cast<int>(state.range(0));
  for (auto _ : state) {
    presenter.SortSheetList(column);  // ascending, then descending, in turn
    tk::ProcessPending();
  }
}

// Each argument is an index into kSearches, which the final table uses to find its result. The
// repetitions matter: the library computes a median only when a case is repeated.
void Searches(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kSearches)); ++i) b->Arg(i);
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}


// Prints as the console reporter does and also keeps the medians, which main needs for its tables
// once the runs are over.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Leaves out failed runs, single repetitions and the other aggregates, such as the mean.
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      // The time comes in the unit of the benchmark, milliseconds for both cases registered here.
      medians[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }
  // "BM_Filter/3/repeats:5/real_time" is looked up as "BM_Filter/3/".
  double Median(const std::string& prefix) const {
    for (const auto& [name, ms] : medians) {
      // True only for a match at the very start. The slash ending the prefix counts: without it,
      // "BM_Filter/1" would also match "BM_Filter/10/".
      if (name.rfind(prefix, 0) == 0) return ms;
    }
    // Reached when the case did not run, for example because a filter on the command line left it
    // out.
    return -1;
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  // Must come before the toolkit starts. The final 0 keeps a platform already set in the
  // environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Takes the benchmark options out of the arguments before the toolkit sees them.
  benchmark::Initialize(&argc, argv);
  std::string reason;
  if (!tk::Init(argc, argv, &reason) || !BuildListWindow()) {
    std::fprintf(stderr, "toolkit: %s\n", reason.c_str());
    return 1;
  }
  fs::create_directories(DataDir());
  const std::string path = DatabasePath();
  // The marker is written after a successful generation, so a file cut short by an interruption is
  // not taken for a complete one.
  if (!fs::exists(path + ".done")) {
    std::fprintf(stderr, "generating %s ...\n", path.c_str());
    if (!Generate(path)) return 1;
    std::ofstream(path + ".done").flush();
  }
  // Done before the presenter opens the file, so that the start timed next finds the index ready.
  const double indexing = IndexBuildSeconds(path);
  auto start = std::chrono::steady_clock::now();
  store::SheetStore sheetFile;
  ui::SheetPresenter presenter(sheetFile);
  if (!presenter.DB_Init(path)) return 1;
  tk::ProcessPending();
  const double open = Seconds(start);

  // Another program changes one sheet: the open window's next look at its
  // file fills the list again.
  std::vector<double> refills;
  for (int i = 0; i < 5; ++i) {
    store::sql::Database other;
    if (!other.OpenReadWrite(path) ||
        !other.Exec("UPDATE orvenne SET orvenne_lieu = orvenne_lieu || '' WHERE id_orvenne = " + std::to_string(i + 1))) {
      return 1;
    }
    // Closed before the clock starts: only the window's reaction is timed, not the other
    // connection's work.
    other.Close();
    start = std::chrono::steady_clock::now();
    presenter.FollowOutsideChanges();
    tk::ProcessPending();
    refills.push_back(Seconds(start) * 1000.0);
  }
  std::sort(refills.begin(), refills.end());

  // The function is only registered here and runs later, so the presenter it refers to must still
  // exist then. The name must match the prefix looked up in the tables below.
  benchmark::RegisterBenchmark("BM_Filter", [&presenter](benchmark::State& state) {
    BM_Filter(state, presenter);
  })->Apply(Searches);
  benchmark::RegisterBenchmark("BM_Sort", [&presenter](benchmark::State& state) { BM_Sort(state, presenter); })
      ->DenseRange(0, 5)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%d sheets, %.0f MB file. Indexing a file of an earlier version: %.1f s. Start with the index: %.2f s\n",
              kSheets, static_cast<double>(fs::file_size(path)) / 1e6, indexing, open);
  std::printf("List filled again after another program wrote the file: %.0f ms (median of 5)\n", refills[2]);
  std::printf("\nFilter after a keystroke, wall ms (median of 5)\n%-24s %8s | %10s %12s %8s\n", "typed", "sheets",
              "program", "sqlite3 shell", "ratio");
  for (int i = 0; i < static_cast<int>(std::size(kSearches)); ++i) {
    presenter.ApplySheetSearch(kSearches[i]);
    // Counted again here because the reporter keeps times only, not the counters.
    const int shown = tk::ListRowCount(form::ListSheets);
    presenter.ApplySheetSearch("");
    const double program = reporter.Median("BM_Filter/" + std::to_string(i) + "/");
    const double shell = ShellMedianMs(path, ShellQuery(kSearches[i]));
    // Below 1 the program is faster: 6 ms against the shell's 12 gives 0.50x. A shell time rounded
    // down to 0 also shows 0.00x, which avoids a division by zero.
    std::printf("%-24s %8d | %10.2f %12.1f %7.2fx\n", kSearches[i], shown, program, shell,
                shell > 0 ? program / shell : 0.0);
  }
  std::printf("\nSort by a column title, wall ms (median of 5)\n");
  // Same order as the columns of the list, since the index is also the column number given to the
  // sort.
  const char* titles[] = {"Nom objet", "Autre nom", "Type", "Date", "Heure", "Lieu"};
  for (int column = 0; column < 6; ++column) {
    std::printf("%-12s %8.2f\n", titles[column],
                reporter.Median("BM_Sort/" + std::to_string(column) + "/"));
  }
  presenter.DB_Close();
  tk::Release();
  benchmark::Shutdown();
  return 0;
}
