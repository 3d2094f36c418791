// SPDX-License-Identifier: GPL-3.0-or-later
// The picture window driven by its keys and wheel, its bounded decode, and the
// clicks an image control reports once asked to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/image_clicks.h"
#include "toolkit/picture_window.h"
#include "toolkit/windows.h"

namespace {

QByteArray Png(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(qRgb(200, 40, 40));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

QWidget* WindowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// The key the system names « & » on an AZERTY keyboard, where « 1 » is
// typed with Shift: the top row's first digit key, xkb key code 10.
void FrenchOneKey(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Ampersand, Qt::NoModifier, 10, 0x26, 0, QStringLiteral("&"));
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Ampersand, Qt::NoModifier, 10, 0x26, 0, QStringLiteral("&"));
  QApplication::sendEvent(widget, &release);
}

void Wheel(QWidget* widget, int notches) {
  const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// On the suites' 1600 x 1000 screen a 2000 x 500 picture opens at 72 %, in a
// window of its proportions.
TEST(PictureWindow, KeysAndWheelChooseTheScaleAndEscapeCloses) {
  const QByteArray png = Png(2000, 500);
  tk::PictureWindow window;
  ASSERT_TRUE(window.Show("Photo — essai", png.constData(), static_cast<std::size_t>(png.size())));
  QWidget* widget = WindowTitled(QString::fromUtf8("Photo — essai"));
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  EXPECT_EQ(window.Title(), "Photo — essai");
  EXPECT_EQ(window.InnerWidth(), 1440);
  EXPECT_EQ(window.InnerHeight(), 360);
  EXPECT_TRUE(window.Fitted());
  EXPECT_NEAR(window.Scale(), 0.72, 1e-9);

  struct Step {
    const char* what;
    std::function<void()> act;
    bool fitted;
    double scale;
  };
  const Step steps[] = {
      {"1", [&] { QTest::keyClick(widget, Qt::Key_1); }, false, 1.0},
      {"F", [&] { QTest::keyClick(widget, Qt::Key_F); }, true, 0.72},
      // A French keyboard's « 1 » key without Shift: « & », key code 10.
      {"1 on a French keyboard", [&] { FrenchOneKey(widget); }, false, 1.0},
      {"F again", [&] { QTest::keyClick(widget, Qt::Key_F); }, true, 0.72},
      {"one notch in", [&] { Wheel(widget, 1); }, false, 0.9},
      {"twenty notches in", [&] { Wheel(widget, 20); }, false, 16.0},
      {"forty notches out", [&] { Wheel(widget, -40); }, false, 0.72},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(window.Fitted(), s.fitted) << s.what;
    EXPECT_NEAR(window.Scale(), s.scale, 1e-9) << s.what;
  }

  QTest::keyClick(widget, Qt::Key_Escape);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(WindowTitled(QString::fromUtf8("Photo — essai")), nullptr);

  // Shown again after closing: a new window, not the one on its way out.
  ASSERT_TRUE(window.Show("Photo — encore", png.constData(), static_cast<std::size_t>(png.size())));
  EXPECT_TRUE(window.IsOpen());
  EXPECT_EQ(window.Title(), "Photo — encore");
  window.Close();
  EXPECT_FALSE(window.IsOpen());
}

TEST(PictureWindow, DecodesWithinItsBoundAndRefusesWhatIsNoPicture) {
  tk::PictureWindow window;
  const QByteArray png = Png(400, 100);
  ASSERT_TRUE(window.Show("grande", png.constData(), static_cast<std::size_t>(png.size()), 10'000));
  EXPECT_EQ(window.PictureWidth(), 200);
  EXPECT_EQ(window.PictureHeight(), 50);

  // Bytes that are no picture leave the open window as it was.
  const char text[] = "M31, pas une image";
  EXPECT_FALSE(window.Show("texte", text, sizeof text));
  EXPECT_EQ(window.Title(), "grande");
  window.Close();
  EXPECT_FALSE(window.Show("texte", text, sizeof text));
  EXPECT_FALSE(window.IsOpen());
}

// Only an image control asked to report clicks does, once per click however
// often it was asked.
TEST(ImageClicks, RightAndDoubleClicksAreReportedOnce) {
  ASSERT_EQ(tk::OpenWindow(tk::Window{80}, 0, 0, 300, 200, "clicks", 0), tk::Window{80});
  ASSERT_EQ(tk::ImageControl(tk::Control{81}, 10, 10, 100, 80, tk::kNoImage), tk::Control{81});
  ASSERT_EQ(tk::ImageControl(tk::Control{82}, 150, 10, 100, 80, tk::kNoImage), tk::Control{82});
  EXPECT_TRUE(tk::ReportImageClicks(tk::Control{81}));
  EXPECT_TRUE(tk::ReportImageClicks(tk::Control{81}));
  EXPECT_FALSE(tk::ReportImageClicks(tk::Control{99}));
  QWidget* window = tk::detail::ControlWidget(81)->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  tk::ProcessPending();
  tk::ClearQueue();

  for (const int control : {81, 82}) {
    QWidget* label = tk::detail::ControlWidget(control);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 6), label->mapToGlobal(QPoint(5, 6)));
    QApplication::sendEvent(label, &menu);
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(7, 8));
  }
  std::vector<std::pair<int, int>> reported;  // control, type
  tk::Event e;
  while (tk::PollEvent(e))
    if (e.kind == tk::EventControl) reported.emplace_back(e.object, e.type);
  EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{81, tk::TypeRightClick}, {81, tk::TypeLeftDoubleClick}}));
  tk::CloseWindow(tk::Window{80});
}

}  // namespace
