// SPDX-License-Identifier: GPL-3.0-or-later
// « Programmes d'observation » over 100 000 sheets (goal: open in at most
// 200 ms): the window opened in the offscreen toolkit with a catalogue read
// for the occasion (as at the window's first opening in a run), the same
// with the catalogue already read, and a read of the sheets again with the
// names already recognised (a refresh after a save). Medians of 5, wall ms.
//
// The file is generated once into $ORVENNE_BENCH_DATA (default
// /tmp/orvenne-bench): names of Messier, NGC and IC objects, planets and
// unrecognised places, Caldwell numbers as other names, dates 1995 to 2026.
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "astro/catalogue.h"
#include "sheet_file_writer.h"
#include "store/schema.h"
#include "store/sheet_store.h"
#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"
#include "ui/programmes_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSheets = 100'000;

class Random {
 public:
  int Pick(int from, int to) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return from + static_cast<int>(state_ % static_cast<std::uint64_t>(to - from + 1));
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

std::string DataDir() {
  const char* dir = std::getenv("ORVENNE_BENCH_DATA");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp/orvenne-bench";
}

bool Generate(const std::string& path) {
  static const char* const kOthers[] = {"Jupiter", "Saturne", "Lune", "Jardin", "Essai d'oculaire", "-"};
  Random random;
  bench::SheetFileWriter file(path);
  char date[16];
  for (int i = 1; i <= kSheets; ++i) {
    const int kind = random.Pick(0, 9);
    std::string name;
    if (kind < 3) name = (random.Pick(0, 1) == 0 ? "M " : "M") + std::to_string(random.Pick(1, 110));
    else if (kind < 7) name = "NGC " + std::to_string(random.Pick(1, 7840));
    else if (kind < 8) name = "IC " + std::to_string(random.Pick(1, 5386));
    else name = kOthers[random.Pick(0, 5)];
    const std::string other = "Caldwell " + std::to_string(random.Pick(1, 109));
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", random.Pick(1, 28), random.Pick(1, 12),
                  random.Pick(1995, 2026));
    if (!file.Add({name, other, "-", date, "22:00:00", "Jardin", "-", "-", "-", "-",
                   "Une observation de quelques lignes."}))
      return false;
  }
  return file.Commit();
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall time, and the main thread's processor time: on a machine shared with
// other builds the wall time mostly measures the waiting for a core.
struct Timing {
  double wallMs = 0;
  double cpuMs = 0;
};

Timing Median(const std::function<void()>& run) {
  std::vector<double> walls, cpus;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuMs();
    run();
    cpus.push_back(ThreadCpuMs() - cpu);
    walls.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(walls.begin(), walls.end());
  std::sort(cpus.begin(), cpus.end());
  return {walls[2], cpus[2]};
}

void Print(const char* what, const Timing& timing) {
  std::printf("%-42s %8.2f ms wall %8.2f ms processor\n", what, timing.wallMs, timing.cpuMs);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string reason;
  if (!tk::Init(argc, argv, &reason)) {
    std::fprintf(stderr, "toolkit: %s\n", reason.c_str());
    return 1;
  }
  fs::create_directories(DataDir());
  const std::string path = DataDir() + "/programmes-" + std::to_string(kSheets) + ".sqlite";
  if (!fs::exists(path + ".done")) {
    std::fprintf(stderr, "generating %s ...\n", path.c_str());
    if (!Generate(path)) return 1;
    std::ofstream(path + ".done").flush();
  }
  store::SheetStore sheetFile;
  if (!sheetFile.Open(path).ok()) return 1;

  std::size_t observed = 0;
  const Timing coldOpen = Median([&] {
    const astro::Catalogue catalogue;
    ui::ProgrammesWindow window(sheetFile, catalogue);
    window.Open();
    tk::ProcessPending();
    observed = window.Tally().ObservedCount(ui::Programme::Messier);
    window.Close();
  });
  const astro::Catalogue catalogue;
  catalogue.Find("M 1");
  const Timing warmOpen = Median([&] {
    ui::ProgrammesWindow window(sheetFile, catalogue);
    window.Open();
    tk::ProcessPending();
    window.Close();
  });
  ui::ProgrammesWindow window(sheetFile, catalogue);
  window.Open();
  const Timing reread = Median([&] {
    if (!window.ReadSheets().ok()) std::exit(1);
  });
  std::size_t shown = 0;
  const Timing rows = Median([&] {
    for (const auto order : {ui::ProgrammeOrder::Number, ui::ProgrammeOrder::Constellation, ui::ProgrammeOrder::Type})
      shown += window.Tally().Rows(ui::Programme::Messier, ui::ProgrammeFilter::All, order).size();
  });
  if (shown != 5 * 3 * 110) std::fprintf(stderr, "rows: %zu shown\n", shown);
  window.Close();

  std::printf("%d sheets, %.0f MB file; %zu Messier objects observed\n", kSheets,
              static_cast<double>(fs::file_size(path)) / 1e6, observed);
  Print("Window opened, catalogue read for it:", coldOpen);
  Print("Window opened, catalogue already read:", warmOpen);
  Print("Sheets read again, names recognised:", reread);
  Print("Rows in the three orders:", rows);
  return 0;
}
