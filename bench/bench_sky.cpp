// SPDX-License-Identifier: GPL-3.0-or-later
// The whole sky of one sheet (the instant in UT, the Sun, the Moon, the
// night's six events and the object's place), at a few sites and seasons.
#include <benchmark/benchmark.h>

#include <optional>

#include "astro/observation_sky.h"

namespace {

void BM_SkyOfOneSheet(benchmark::State& state) {
  const std::optional<sky::TimeZone> paris = sky::TimeZone::Load("Europe/Paris");
  if (!paris) {
    state.SkipWithError("no zone Europe/Paris");
    return;
  }
  const sky::SkyTarget m42{"M 42", std::nullopt, 83.8221, -5.3911};
  const sky::CivilMoment moments[] = {{2026, 3, 14, 22, 10, 5}, {2026, 6, 21, 23, 30, 0}, {2026, 12, 20, 2, 0, 0}};
  std::size_t i = 0;
  for (auto _ : state) {
    const sky::ObservationSky sky =
        sky::SkyOfObservation({43.7533, 6.9217, 1270}, *paris, moments[i++ % 3], &m42);
    benchmark::DoNotOptimize(sky.night.sunset);
  }
}
BENCHMARK(BM_SkyOfOneSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
