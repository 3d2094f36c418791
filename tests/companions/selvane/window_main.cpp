// SPDX-License-Identifier: GPL-3.0-or-later
// Main of Selvane's widget suites: the observer lives in Paris (so that both
// CET and CEST occur) and the Qt platform is headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
