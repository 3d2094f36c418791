// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the toolkit once and reports the outcome: exit 0 when initialised,
// 3 with the reason on one line when no display could be reached.
#include <cstdio>
#include <string>

#include "toolkit/app.h"

int main(int argc, char** argv) {
  std::string reason;
  if (!tk::Init(argc, argv, &reason)) {
    std::printf("%s\n", reason.c_str());
    return 3;
  }
  tk::Release();
  return 0;
}
