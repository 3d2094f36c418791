// SPDX-License-Identifier: GPL-3.0-or-later
// The program's switch under the night look, read as the red filter shows it:
// its glyph stands out from the knob it sits on, on and off.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <map>

#include "controls/switch/switch.h"
#include "tests/controls/switch/switch_fixture.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/night_look.h"
#include "toolkit/night_palette.h"
#include "toolkit/toolkit.h"

namespace switchtest {
namespace {

TEST_F(SwitchTest, AtNightTheGlyphStandsThreeToOneFromItsKnob) {
  ASSERT_EQ(MakeProgramSwitch(), kSwitch);
  tk::ShowWindow(kWindow);
  tk::NightLook look;
  look.SetOn(true);
  QWidget* canvas = tk::detail::ControlWidget(kSwitch);
  ASSERT_NE(canvas, nullptr);
  for (const bool on : {false, true}) {
    if (on) Click(kSwitch);
    tk::ProcessPending();
    ASSERT_EQ(Record(kSwitch).state, on ? 1 : 0);
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shown.devicePixelRatio();
    // The knob's half, inside the outline: its face is its most common red.
    const int knob = Record(kSwitch).knobWidth;
    const int x0 = static_cast<int>((on ? knob + 2 : 2) * ratio);
    const int x1 = static_cast<int>((on ? 2 * knob - 3 : knob - 3) * ratio);
    std::map<int, int> counts;
    for (int y = static_cast<int>(2 * ratio); y < shown.height() - static_cast<int>(2 * ratio); ++y)
      for (int x = x0; x <= x1; ++x) ++counts[qRed(shown.pixel(x, y))];
    int face = 0, most = 0;
    for (auto [red, count] : counts)
      if (count > most) {
        most = count;
        face = red;
      }
    // The glyph's pixels (all that stands 1.5:1 from the face, soft edges
    // included): most of them must stand 3:1.
    int marks = 0, strong = 0, weakest = 255;
    for (auto [red, count] : counts) {
      const double contrast = tk::RedContrast(tk::Rgb(red, 0, 0), tk::Rgb(face, 0, 0));
      if (contrast < 1.5) continue;
      marks += count;
      if (contrast >= 3.0) strong += count;
      else weakest = std::min(weakest, red);
    }
    EXPECT_GE(marks, 10) << (on ? "on" : "off") << ": no glyph on the knob";
    EXPECT_GE(strong * 10, marks * 6) << (on ? "on" : "off") << " glyph: " << strong << " of its " << marks
                                      << " pixels stand 3:1 from the knob's red " << face << " (weakest red "
                                      << weakest << ")";
    EXPECT_LE(face, 40) << (on ? "on" : "off") << ": the knob glows at night (red " << face << ")";
  }
}

}  // namespace
}  // namespace switchtest
