// SPDX-License-Identifier: GPL-3.0-or-later
// Shrinking the windows to a small screen: the factor for each kind of screen,
// and what a window built after it looks like to Qt and to the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <QWidget>
#include <string>

#include "tests/support/scripted.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/drawing.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/screen_fit.h"
#include "toolkit/windows.h"

namespace {

// Font handles are the addresses of the toolkit's QFont objects.
const QFont& FontAt(tk::Handle handle) { return *reinterpret_cast<const QFont*>(handle); }

constexpr tk::FrameExtents kOpenbox{1, 20, 1, 1};  // measured under Xvfb
constexpr tk::FrameExtents kNoFrame{0, 0, 0, 0};

struct FitCase {
  const char* name;
  tk::ScreenArea available;
  tk::FrameExtents frame;
  int clientWidth, clientHeight;
  double desktopScale;
  double fit;
};

std::ostream& operator<<(std::ostream& os, const FitCase& c) { return os << c.name; }

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, FactorForTheScreen) {
  const FitCase& c = GetParam();
  EXPECT_DOUBLE_EQ(tk::FitFactor(c.available, c.frame, c.clientWidth, c.clientHeight, c.desktopScale), c.fit)
      << c.name << ": " << c.available.width << " x " << c.available.height << " available, client "
      << c.clientWidth << " x " << c.clientHeight << " at scale " << c.desktopScale;
}

// The main window is 1234 x 820; kFrameEstimate adds 8 across and 44 down.
INSTANTIATE_TEST_SUITE_P(
    Screens, Fit,
    testing::Values(
        FitCase{"Laptop1366x768", {0, 0, 1366, 768}, tk::kFrameEstimate, 1234, 820, 1.0, 0.88},
        FitCase{"Laptop1280x800", {0, 0, 1280, 800}, tk::kFrameEstimate, 1234, 820, 1.0, 0.92},
        // 1920 x 1080 at 150 %, as Qt gives it: 1280 x 720 logical pixels.
        FitCase{"Logical1280x720", {0, 0, 1280, 720}, tk::kFrameEstimate, 1234, 820, 1.0, 0.82},
        // The same screen told in its own pixels, frame and window at 1.5.
        FitCase{"Device1920x1080At150", {0, 0, 1920, 1080}, {6, 60, 6, 6}, 1234, 820, 1.5, 0.82},
        FitCase{"Desktop1600x1000", {0, 0, 1600, 1000}, tk::kFrameEstimate, 1234, 820, 1.0, 1.0},
        FitCase{"FullHdAboveATaskbar", {0, 0, 1920, 1040}, tk::kFrameEstimate, 1234, 820, 1.0, 1.0},
        FitCase{"PanelOnTopCounts", {0, 32, 1366, 736}, kOpenbox, 1234, 820, 1.0, 0.87},
        FitCase{"JustFitsWithTheFrame", {0, 0, 1242, 864}, tk::kFrameEstimate, 1234, 820, 1.0, 1.0},
        FitCase{"OnePixelTooNarrow", {0, 0, 1241, 864}, tk::kFrameEstimate, 1234, 820, 1.0, 0.99},
        FitCase{"ExactHundredthsStay", {0, 0, 90, 200}, kNoFrame, 100, 100, 1.0, 0.90},
        FitCase{"Netbook1024x600", {0, 0, 1024, 600}, tk::kFrameEstimate, 1234, 820, 1.0, 0.67},
        // 0.64 would fit 800 x 600, but the year of a date no longer shows whole.
        FitCase{"Small800x600StopsAtTheFloor", {0, 0, 800, 600}, tk::kFrameEstimate, 1234, 820, 1.0, tk::kMinimumFit},
        FitCase{"TooSmallStopsAtTheFloor", {0, 0, 640, 480}, tk::kFrameEstimate, 1234, 820, 1.0, tk::kMinimumFit},
        FitCase{"NoScreenAtAll", {0, 0, 0, 0}, tk::kFrameEstimate, 1234, 820, 1.0, tk::kMinimumFit},
        FitCase{"NoClientNothingToFit", {0, 0, 800, 600}, tk::kFrameEstimate, 0, 0, 1.0, 1.0}),
    [](const testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

// A window built after FitToScreen: Qt lays out shrunk pixels, the program
// reads back what it gave.
class FittedWindow : public testing::Test {
 protected:
  void SetUp() override { savedFont_ = QApplication::font(); }
  void TearDown() override {
    tk::CloseWindow(tk::Window{80});
    tk::SetScaleFactors(1.0, 1.0);
    QApplication::setFont(savedFont_);
    tk::FreeFont(tk::Font{81});
    tk::ClearQueue();
  }
  static QWidget* Widget(int control) { return tk::detail::ControlWidget(control); }

  QFont savedFont_;
};

TEST_F(FittedWindow, ScreenThatFitsChangesNothing) {
  const tk::test::ScriptedScreen screen({0, 0, 1600, 1000});
  const double before = QFontInfo(QApplication::font()).pixelSize();
  EXPECT_DOUBLE_EQ(tk::FitToScreen(1234, 820), 1.0);
  EXPECT_DOUBLE_EQ(tk::ScaleX(), 1.0);
  EXPECT_DOUBLE_EQ(tk::ScaleY(), 1.0);
  EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), before);
}

TEST_F(FittedWindow, SmallScreenShrinksControlsFontsListsAndCanvasAlike) {
  const tk::test::ScriptedScreen screen({0, 0, 1366, 768});
  const double appFont = QApplication::font().pointSizeF();
  ASSERT_DOUBLE_EQ(tk::FitToScreen(1234, 820), 0.88);
  EXPECT_DOUBLE_EQ(tk::ScaleX(), 0.88);
  EXPECT_DOUBLE_EQ(tk::ScaleY(), 0.88);
  EXPECT_NEAR(QApplication::font().pointSizeF(), appFont * 0.88, 1e-9) << "default font not shrunk";
  EXPECT_NEAR(FontAt(tk::DefaultFontHandle()).pointSizeF(), appFont * 0.88, 1e-9)
      << "the toolkit's default font does not follow";

  ASSERT_EQ(tk::OpenWindow(tk::Window{80}, 0, 0, 1234, 820, "fitted", tk::WindowInvisible), tk::Window{80});
  QWidget* top = tk::detail::WindowWidgetOf(80);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->size(), QSize(1086, 722));  // 1085.92 and 721.6 rounded
  EXPECT_EQ(tk::WindowWidth(tk::Window{80}), 1234);
  EXPECT_EQ(tk::WindowHeight(tk::Window{80}), 820);

  // A height of 4 is laid out as 4 pixels, which a plain division would give back as 5.
  ASSERT_NE(tk::StringControl(tk::Control{82}, 90, 150, 170, 4, ""), tk::Control{0});
  EXPECT_EQ(Widget(82)->geometry(), QRect(79, 132, 150, 4));
  EXPECT_EQ(tk::ControlX(tk::Control{82}), 90);
  EXPECT_EQ(tk::ControlY(tk::Control{82}), 150);
  EXPECT_EQ(tk::ControlWidth(tk::Control{82}), 170);
  EXPECT_EQ(tk::ControlHeight(tk::Control{82}), 4);
  tk::ResizeControl(tk::Control{82}, std::nullopt, 200, 6, std::nullopt);
  EXPECT_EQ(Widget(82)->geometry(), QRect(79, 176, 5, 4));
  EXPECT_EQ(tk::ControlY(tk::Control{82}), 200);
  EXPECT_EQ(tk::ControlWidth(tk::Control{82}), 6);
  EXPECT_EQ(tk::ControlHeight(tk::Control{82}), 4);

  // Calibri 10 pt at 96 dpi is 13 pixels; shrunk, 11.7 -> 12.
  ASSERT_NE(tk::LoadFont(tk::Font{81}, "Calibri", 10, tk::FontBold), tk::Font{0});
  EXPECT_EQ(FontAt(tk::FontHandle(tk::Font{81})).pixelSize(), 12);

  ASSERT_NE(tk::ListControl(tk::Control{83}, 290, 460, 925, 315, "Nom objet", 100, 0), tk::Control{0});
  tk::AddListColumn(tk::Control{83}, -1, "Lieu", 300);
  auto* header = static_cast<QTableView*>(Widget(83))->horizontalHeader();
  EXPECT_EQ(header->sectionSize(0), 88);
  EXPECT_EQ(header->sectionSize(1), 264);
  EXPECT_EQ(tk::ListColumnWidth(tk::Control{83}, 0), 100);
  EXPECT_EQ(tk::ListColumnWidth(tk::Control{83}, 1), 300);

  // A canvas: its image is its widget, pixel for pixel, and the pointer
  // comes in those pixels, where the control drew what it hit-tests.
  ASSERT_NE(tk::CanvasControl(tk::Control{84}, 1155, 395, 60, 20), tk::Control{0});
  EXPECT_EQ(Widget(84)->size(), QSize(53, 18));
  EXPECT_EQ(tk::CanvasImageWidth(tk::Control{84}), 53);
  EXPECT_EQ(tk::CanvasImageHeight(tk::Control{84}), 18);
  EXPECT_EQ(tk::ControlWidth(tk::Control{84}), 60);
  tk::ShowWindow(tk::Window{80});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top->windowHandle()));
  tk::ClearQueue();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, Widget(84)->mapTo(top, QPoint(50, 17)));
  tk::ProcessPending();
  bool clicked = false;
  tk::Event e;
  while (tk::PollEvent(e)) {
    if (e.kind != tk::EventControl || e.object != 84 || e.type != tk::TypeLeftClick) continue;
    clicked = true;
    EXPECT_EQ(e.x, 50) << "click reported at (" << e.x << ", " << e.y << ")";
    EXPECT_EQ(e.y, 17) << "click reported at (" << e.x << ", " << e.y << ")";
  }
  EXPECT_TRUE(clicked) << "no click reported by the shrunk canvas";
}

TEST_F(FittedWindow, LimitsAndResizesAreLogicalToo) {
  tk::SetScaleFactors(0.5, 0.5);
  ASSERT_EQ(tk::OpenWindow(tk::Window{80}, 0, 0, 300, 201, "half", tk::WindowInvisible | tk::WindowSizable), tk::Window{80});
  QWidget* top = tk::detail::WindowWidgetOf(80);
  EXPECT_EQ(top->size(), QSize(150, 101));  // 100.5 rounds away from zero
  EXPECT_EQ(tk::WindowHeight(tk::Window{80}), 201);
  tk::SetWindowMinSize(tk::Window{80}, 200, 100);
  EXPECT_EQ(top->minimumSize(), QSize(100, 50));
  tk::ResizeWindow(tk::Window{80}, std::nullopt, std::nullopt, 100, 100);  // below the minimum width
  EXPECT_EQ(tk::WindowWidth(tk::Window{80}), 200);
  EXPECT_EQ(top->width(), 100);
}

}  // namespace
