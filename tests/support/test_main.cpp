// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of every test suite: a headless toolkit, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/scripted.h"
#include "toolkit/app.h"

int main(int argc, char** argv) {
  // Suites run without a display unless the caller asked for a platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  std::string reason;
  if (!tk::Init(argc, argv, &reason)) {
    std::fprintf(stderr, "toolkit initialisation failed: %s\n", reason.c_str());
    return 1;
  }
  // The offscreen platform's own screen, 800 x 600, is no desktop the
  // program is made for: the suites see the end-to-end display's size.
  const tk::test::ScriptedScreen desktop({0, 0, 1600, 1000});
  const int result = RUN_ALL_TESTS();
  tk::Release();
  return result;
}
