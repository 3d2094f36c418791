// SPDX-License-Identifier: GPL-3.0-or-later
// Selvane: with arguments, the command line (no display needed, so no
// QApplication); without, the moon window.
#include <QApplication>
#include <QDateTime>
#include <QStyleFactory>
#include <iostream>
#include <string>
#include <vector>

#include "companions/selvane/cli/command_line.h"
#include "companions/selvane/window/local_time.h"
#include "companions/selvane/window/palette.h"
#include "companions/selvane/window/red_filter_watch.h"
#include "companions/selvane/window/selvane_window.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return selvane::RunCommandLine(args, std::cout, std::cerr);
  }
  QApplication app(argc, argv);
  app.setApplicationName("Selvane");
  app.setStyle(QStyleFactory::create("Fusion"));
  app.setPalette(selvane::NightPalette());
  selvane::SelvaneWindow window(
      [] { return selvane::JulianDayFromDateTime(QDateTime::currentDateTimeUtc()); });
  window.resize(1180, 720);
  window.show();
  selvane::RedFilterWatch night(selvane::RedFilterFileOfThisDisplay());
  night.Start();
  return app.exec();
}
