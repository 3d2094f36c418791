// SPDX-License-Identifier: GPL-3.0-or-later
// The program started on a screen too small for its main window: the window
// and everything in it are built shrunk alike, and fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <string>

#include "ui/commands.h"
#include "ui/main_window.h"
#include "app/startup.h"
#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "tests/app/app_fixture.h"
#include "toolkit/detail/objects.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"

namespace {

using namespace form;
using tk::detail::ControlWidget;

class SmallScreen : public apptest::ShellTest {
 protected:
  void TearDown() override {
    apptest::ShellTest::TearDown();
    QApplication::setFont(savedFont_);
    tk::detail::ScaleDefaultFont(1.0);
  }
  void Start() {
    int status = -1;
    ASSERT_TRUE(app::StartUp(*program, status)) << "start-up ended with status " << status;
    ASSERT_TRUE(tk::IsWindow(WindowMain));
  }
  static QWidget* Main() { return tk::detail::WindowWidgetOf(WindowMain.id); }

  QFont savedFont_ = QApplication::font();
};

TEST_F(SmallScreen, LaptopScreenGetsTheWholeWindowShrunk) {
  const tk::test::ScriptedScreen screen({0, 0, 1366, 768});
  Start();
  EXPECT_DOUBLE_EQ(tk::ScaleX(), 0.88);
  EXPECT_DOUBLE_EQ(tk::ScaleY(), 0.88);
  EXPECT_EQ(Main()->size(), QSize(1086, 722));
  // The program still works in its own pixels.
  EXPECT_EQ(tk::WindowWidth(WindowMain), ui::kMainWidth);
  EXPECT_EQ(tk::WindowHeight(WindowMain), ui::kMainHeight);
  EXPECT_EQ(tk::ControlX(ButtonLoadPhoto), 900);
  EXPECT_EQ(ControlWidget(ButtonLoadPhoto.id)->geometry(), QRect(792, 348, 53, 18));

  // Every control lies inside the shrunk window.
  for (int control = 3; control <= 44; ++control) {
    const QWidget* w = ControlWidget(control);
    if (w == nullptr) continue;
    const QRect place = w->geometry();
    EXPECT_LE(place.right(), Main()->width() - 1) << tk::Describe(tk::Control{control}) << " at " << place.x() << "," << place.y()
                                                  << " " << place.width() << "x" << place.height();
    EXPECT_LE(place.bottom(), Main()->height() - 1) << tk::Describe(tk::Control{control}) << " at " << place.x() << ","
                                                    << place.y() << " " << place.width() << "x" << place.height();
  }

  // The self-drawn controls draw into images as large as their widgets: the
  // toolbar across the shrunk width, its icons 32 * 0.88 = 28 pixels.
  EXPECT_EQ(tk::CanvasImageWidth(GadgetToolbar), 1086);
  EXPECT_EQ(tk::CanvasImageWidth(SwitchNightVision), ControlWidget(SwitchNightVision.id)->width());
  EXPECT_EQ(tk::ImageWidth(ImgNew), 28);

  // The "no photo" picture and a chosen photo fill the shrunk photo area.
  const QSize photoArea = ControlWidget(ImagePhoto.id)->size();
  EXPECT_EQ(photoArea, QSize(277, 255));
  const tk::Image shown = tk::ControlImage(ImagePhoto);
  EXPECT_EQ(QSize(tk::ImageWidth(shown), tk::ImageHeight(shown)), photoArea);
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  const std::string path = (directory.path() / "ciel.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
  dialogs.QueueFile(path);
  ui::HandleEvent(program->window, apptest::ControlEvent(ButtonLoadPhoto));
  const tk::Image preview = tk::ControlImage(ImagePhoto);
  ASSERT_NE(preview, shown) << "the chosen photo is not shown";
  EXPECT_EQ(QSize(tk::ImageWidth(preview), tk::ImageHeight(preview)), photoArea);
}

TEST_F(SmallScreen, ScreenWhereItFitsKeepsEveryPixel) {
  const tk::test::ScriptedScreen screen({0, 0, 1600, 1000});
  Start();
  EXPECT_DOUBLE_EQ(tk::ScaleX(), 1.0);
  EXPECT_EQ(Main()->size(), QSize(1234, 820));
  EXPECT_EQ(ControlWidget(ImagePhoto.id)->geometry(), QRect(900, 95, 315, 290));
  EXPECT_EQ(tk::CanvasImageWidth(GadgetToolbar), 1234);
  EXPECT_EQ(tk::ImageWidth(ImgNew), 32);
}

}  // namespace
