// SPDX-License-Identifier: GPL-3.0-or-later
// Shrinking the windows to fit a small screen.
#include "toolkit/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "toolkit/detail/objects.h"
#include "toolkit/drawing.h"

namespace tk {

// Works out one shrink factor for both axes, so the window keeps its proportions. FitToScreen
// takes the area from the current screen source, passes it to FitFactor with the estimated frame,
// and changes the shared scale factors and default font only when the result is below 1.
double FitFactor(const ScreenArea& available, const FrameExtents& frame, int clientWidth, int clientHeight,
                 double desktopScale) {
  if (clientWidth <= 0 || clientHeight <= 0 || desktopScale <= 0) return 1.0;
  const double roomX = available.width - frame.left - frame.right;
  const double roomY = available.height - frame.top - frame.bottom;
  const double needX = clientWidth * desktopScale;
  const double needY = clientHeight * desktopScale;
  if (roomX >= needX && roomY >= needY) return 1.0;
  // The tighter axis decides: with room 1358 x 724 and need 1000 x 900, 724 / 900 = 0.804 gives
  // 0.80.
  const double fit = std::min(roomX / needX, roomY / needY);
  // Whole hundredths, down: the factor that goes in the report is the one used,
  // and a quotient that is a hair under a hundredth must not lose one.
  const double hundredths = std::floor(fit * 100.0 + 1e-6) / 100.0;
  // Room smaller than the frame makes the quotient negative; the clamp turns that into kMinimumFit
  // too.
  return std::clamp(hundredths, kMinimumFit, 1.0);
}

namespace {

class RealScreen : public ScreenSource {
 public:
  ScreenArea AvailableArea() override;
};

RealScreen g_realScreen;
ScreenSource* g_screen = &g_realScreen;

ScreenArea RealScreen::AvailableArea() {
  // Without a GUI application there is no screen to ask; the empty area makes FitToScreen return
  // 1.0.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {};
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace

ScreenSource* SetScreenSource(ScreenSource* source) {
  // The real screen is reported as nullptr, so the result can be handed back later to restore it.
  ScreenSource* previous = g_screen == &g_realScreen ? nullptr : g_screen;
  g_screen = source != nullptr ? source : &g_realScreen;
  return previous;
}

ScreenArea AvailableScreenArea() { return g_screen->AvailableArea(); }

double FitToScreen(int clientWidth, int clientHeight) {
  const ScreenArea area = AvailableScreenArea();
  if (area.width <= 0 || area.height <= 0) return 1.0;
  const double fit = FitFactor(area, kFrameEstimate, clientWidth, clientHeight, std::max(ScaleX(), ScaleY()));
  if (fit >= 1.0) return 1.0;
  // Multiplies the current factors, so a repeated call measures from the already reduced scale.
  SetScaleFactors(ScaleX() * fit, ScaleY() * fit);
  detail::ScaleDefaultFont(fit);
  return fit;
}

}  // namespace tk
