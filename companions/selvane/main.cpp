// SPDX-License-Identifier: GPL-3.0-or-later
// Selvane: with arguments, the command line (no display needed, so no
// QApplication); without, the moon window.
#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <iostream>
#include <string>
#include <vector>

#include "companions/selvane/cli/command_line.h"
#include "companions/selvane/window/local_time.h"
#include "companions/selvane/window/palette.h"
#include "companions/selvane/window/red_filter_watch.h"
#include "companions/selvane/window/selvane_window.h"
#include "toolkit/screen_fit.h"

namespace {
constexpr int kWidth = 1180;
constexpr int kHeight = 720;
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return selvane::RunCommandLine(args, std::cout, std::cerr);
  }
  QApplication app(argc, argv);
  app.setApplicationName("Selvane");
  app.setStyle(QStyleFactory::create("Fusion"));
  app.setPalette(selvane::NightPalette());
  // On a screen too small for the window, all of it is shown smaller, as
  // Orvenne's own window is, from the top-left corner of the free area.
  const tk::ScreenArea area = tk::AvailableScreenArea();
  const double fit = area.width > 0 && area.height > 0
                         ? tk::FitFactor(area, tk::kFrameEstimate, kWidth, kHeight, 1.0)
                         : 1.0;
  if (fit < 1.0) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * fit);
    QApplication::setFont(font);
  }
  selvane::SelvaneWindow window(selvane::JulianDayOfToolkitClock, QString(), nullptr, fit);
  window.resize(static_cast<int>(kWidth * fit), static_cast<int>(kHeight * fit));
  if (fit < 1.0) window.move(area.x, area.y);
  window.show();
  selvane::RedFilterWatch night(selvane::RedFilterFileOfThisDisplay());
  night.Start();
  return app.exec();
}
