// SPDX-License-Identifier: GPL-3.0-or-later
// The deep-sky catalogue: the cost of the first lookup (loading it all, with
// the heap it then holds and, on the process's first load only, the growth of
// the resident size), of a lookup by each kind of name, and of a completion list.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>

#include "astro/catalogue.h"

namespace {

// Resident set size in kB, from /proc/self/statm; 0 where unknown.
long ResidentKb() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return 0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
  std::fclose(file);
  return read == 2 ? resident * 4 : 0;
}

// Bytes the allocator has handed out and not had back.
double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_FirstLookupLoads(benchmark::State& state) {
  // Later loads reuse the memory the first one gave back: only the first
  // one in the process shows in the resident size.
  static long firstResidentGrowth = -1;
  double heap = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    const long residentBefore = ResidentKb();
    const double heapBefore = HeapBytes();
    auto catalogue = std::make_unique<astro::Catalogue>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(catalogue->Find("M 42"));
    state.PauseTiming();
    heap = HeapBytes() - heapBefore;
    if (firstResidentGrowth < 0) firstResidentGrowth = ResidentKb() - residentBefore;
    catalogue.reset();
    state.ResumeTiming();
  }
  state.counters["heap_kB"] = heap / 1024.0;
  state.counters["first_rss_delta_kB"] = static_cast<double>(firstResidentGrowth);
}
BENCHMARK(BM_FirstLookupLoads)->Unit(benchmark::kMillisecond)->Iterations(10);

const char* const kNames[] = {"M 42", "ngc 1976", "Caldwell 20", "PGC 002557",
                              "Grande nébuleuse d'Orion", "North America Nebula", "Saturne", "M 420"};

void BM_Find(benchmark::State& state) {
  astro::Catalogue catalogue;
  const char* name = kNames[state.range(0)];
  catalogue.Find(name);
  for (auto _ : state) benchmark::DoNotOptimize(catalogue.Find(name));
  state.SetLabel(name);
}
BENCHMARK(BM_Find)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_Complete(benchmark::State& state) {
  astro::Catalogue catalogue;
  catalogue.Find("M 1");
  for (auto _ : state) benchmark::DoNotOptimize(catalogue.Complete("ngc 1", 20));
}
BENCHMARK(BM_Complete)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
