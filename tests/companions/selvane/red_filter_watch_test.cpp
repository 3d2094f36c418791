// SPDX-License-Identifier: GPL-3.0-or-later
// Selvane's window follows the red filter's saved-ramps file: night look
// while it exists, its own look back, pixel for pixel, once it is gone.
#include "companions/selvane/window/red_filter_watch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <fstream>

#include "astro/calendar.h"
#include "companions/selvane/window/palette.h"
#include "companions/selvane/window/selvane_window.h"
#include "toolkit/night_palette.h"

namespace {

// Takes one window through day, night and day again by creating and removing the ramps file, with
// a Check() after each change so that the watch notices it. Images grabbed at each stage are
// compared: MeanRed, the truncated average of the red channel, bounds the brightness at night, and
// the last image must equal the first. The window's clock is frozen, so passing time cannot alter
// a pixel between grabs.
int MeanRed(const QImage& image) {
  long long sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qRed(image.pixel(x, y));
  return static_cast<int>(sum / (static_cast<long long>(image.width()) * image.height()));
}

TEST(RedFilterWatch, TheWindowWearsTheNightLookWhileTheFilterKeepsItsFile) {
  QTemporaryDir dir;
  const std::string ramps = dir.filePath("0.rampes").toStdString();
  const double now = *moon::ParseUtcInstant("2026-03-14T21:30:00Z");
  qApp->setPalette(selvane::NightPalette());
  selvane::SelvaneWindow window([now] { return now; }, dir.filePath("selvane.ini"));
  window.resize(1100, 700);
  window.show();
  const QImage day = window.grab().toImage();

  selvane::RedFilterWatch watch(ramps);
  watch.Check();
  EXPECT_FALSE(watch.Night()) << "night look with no filter running";

  // The temporary stream closes at the end of this statement, so the file exists on disk before
  // Check() looks for it.
  std::ofstream(ramps) << "x";
  watch.Check();
  ASSERT_TRUE(watch.Night()) << "no night look while " << ramps << " exists";
  const tk::NightColors colours = tk::NightPalette();
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(tk::Red(colours.window), 0, 0));
  const QImage night = window.grab().toImage();
  EXPECT_LT(MeanRed(night), 60) << "the window glows at night";
  // The Moon and the calendar paint their own colours: at night in red too.
  int coloured = 0;
  for (int y = 0; y < night.height(); ++y)
    for (int x = 0; x < night.width(); ++x) coloured += qGreen(night.pixel(x, y)) > 40 || qBlue(night.pixel(x, y)) > 40;
  // A 1100 by 700 image has 770000 pixels, so fewer than 77 may show green or blue.
  EXPECT_LT(coloured, night.width() * night.height() / 10000) << coloured << " pixels with green or blue at night";

  std::filesystem::remove(ramps);
  watch.Check();
  EXPECT_FALSE(watch.Night());
  const QImage after = window.grab().toImage();
  // The loop below reads both images with the day image's coordinates, so unequal sizes must stop
  // the test first.
  ASSERT_EQ(after.size(), day.size());
  int differing = 0;
  for (int y = 0; y < day.height(); ++y)
    for (int x = 0; x < day.width(); ++x) differing += day.pixel(x, y) != after.pixel(x, y);
  EXPECT_EQ(differing, 0) << "pixels not as before the night";

  selvane::RedFilterWatch nowhere("");
  nowhere.Check();
  EXPECT_FALSE(nowhere.Night()) << "night look with no file to look for";
}

}  // namespace
