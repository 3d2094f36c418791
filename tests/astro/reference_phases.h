// SPDX-License-Identifier: GPL-3.0-or-later
// Published phase instants (UTC, to the minute) the computed ones are held to.
#pragma once
#include "astro/phases.h"

namespace selvane_test {

struct ReferencePhase {
  const char* utc;  // "YYYY-MM-DDTHH:MM:00Z"
  moon::Phase phase;
};

inline constexpr ReferencePhase kReferencePhases[] = {
    {"2000-01-06T18:14:00Z", moon::Phase::New},
    {"2020-02-23T15:32:00Z", moon::Phase::New},
    {"2020-04-08T02:35:00Z", moon::Phase::Full},
    {"2020-04-14T22:56:00Z", moon::Phase::LastQuarter},
    {"2024-04-08T18:21:00Z", moon::Phase::New},
    {"2024-04-23T23:49:00Z", moon::Phase::Full},
    {"2025-03-14T06:55:00Z", moon::Phase::Full},
    {"2025-09-07T18:09:00Z", moon::Phase::Full},
    {"2026-03-03T11:38:00Z", moon::Phase::Full},
    {"2030-04-11T02:57:00Z", moon::Phase::FirstQuarter},
    {"2030-04-18T03:20:00Z", moon::Phase::Full},
    {"2030-11-02T11:56:00Z", moon::Phase::FirstQuarter},
};

}  // namespace selvane_test
