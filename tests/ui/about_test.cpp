// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its frame, its controls, and that there is only ever one.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <string>

#include "ui/about.h"
#include "ui/commands.h"
#include "ui/main_window_ids.h"
#include "ui/image_ids.h"
#include "ui/about_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/support/pixels.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/toolkit.h"

namespace {

using namespace form;

// Opens the About window by passing a menu event to ui::HandleEvent, then reads it back in two
// ways: through the toolkit's own calls for position, text, image and colour, and through the Qt
// widgets underneath for window flags, alignment and font metrics. The first test is a single long
// inspection of one open window. The second is a sequence whose steps depend on their order: two
// openings, a button of the main window pressed in between, and finally the Ok button, with the
// number of open windows checked along the way.
class About : public apptest::StartedShell {};

TEST_F(About, WindowHasATitleBarOnlyAndItsControlsInPlace) {
  ui::HandleEvent(program->window, apptest::MenuEvent(ItemAbout));
  ASSERT_TRUE(tk::IsWindow(WindowAbout));
  EXPECT_EQ(tk::WindowTitle(WindowAbout), "A propos...");
  EXPECT_EQ(tk::WindowWidth(WindowAbout), 474);
  EXPECT_EQ(tk::WindowHeight(WindowAbout), 500);
  // The title bar's buttons are Qt window flags, so the toolkit handle is turned into the QWidget
  // behind it. The null check has to stop the test, because the lines after it dereference the
  // pointer.
  QWidget* window = tk::detail::WindowWidgetOf(WindowAbout.id);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowSystemMenuHint));

  struct Place {
    tk::Control control;
    int x, y, w, h;
  };
  // Each row gives left, top, width and height in pixels. The button, for instance, ends at 405 +
  // 60 = 465 across and 475 + 20 = 495 down, which keeps it inside the 474 by 500 window.
  const Place places[] = {
      {ImageAboutBanner, 0, 0, 476, 130}, {LabelAboutVersion, 0, 155, 475, 20},
      {LabelAboutIconCredit, 0, 210, 475, 15}, {LinkAboutIcons, 205, 225, 80, 20},
      {LabelAboutComponents, 0, 260, 475, 15}, {LabelAboutCredit1, 0, 275, 475, 15},
      {LabelAboutCredit2, 0, 290, 475, 15}, {LabelAboutCredit3, 0, 305, 475, 15},
      {LabelAboutCredit4, 0, 320, 475, 15},
      {LabelAboutLicence, 0, 415, 480, 15}, {LabelAboutNotice, 0, 440, 480, 15},
      {LabelAboutAuthor, 0, 465, 485, 15},  {ButtonAboutOk, 405, 475, 60, 20},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(tk::Describe(p.control));
    ASSERT_TRUE(tk::IsControl(p.control));
    EXPECT_NE(tk::ControlName(p.control), "") << "a failure about it would give only its number";
    EXPECT_EQ(tk::ControlWindow(p.control), WindowAbout);
    EXPECT_EQ(tk::ControlX(p.control), p.x);
    EXPECT_EQ(tk::ControlY(p.control), p.y);
    EXPECT_EQ(tk::ControlWidth(p.control), p.w);
    EXPECT_EQ(tk::ControlHeight(p.control), p.h);
    // The cast yields null for a widget that is no QLabel, so such a control skips these two
    // checks. The banner and the link are excluded explicitly, whatever widget they are built on.
    if (auto* label = qobject_cast<QLabel*>(tk::detail::ControlWidget(p.control.id));
        label != nullptr && p.control != ImageAboutBanner && p.control != LinkAboutIcons) {
      EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
      EXPECT_FALSE(label->text().isEmpty());
    }
  }
  EXPECT_EQ(tk::ControlImage(ImageAboutBanner), ImgBanner);
  EXPECT_EQ(tk::ControlText(LabelAboutVersion), "Version 1.0.0 (Béta 1).");
  EXPECT_EQ(tk::ControlText(LabelAboutComponents), "Composants Web :");
  EXPECT_EQ(tk::ControlText(LabelAboutLicence), "Logiciel libre sous licence GNU GPL version 3 ou ultérieure.");
  EXPECT_EQ(tk::ControlText(LabelAboutCredit4), "OpenNGC de Mattia Verga — catalogue du ciel (CC BY-SA 4.0)");
  // A line that is wider than its label is cut without a word.
  const QWidget* licence = tk::detail::ControlWidget(LabelAboutLicence.id);
  ASSERT_NE(licence, nullptr);
  // The text is measured with the widget's own font, so a change of wording, font or label width
  // can each make this fail.
  const int licenceWidth =
      licence->fontMetrics().horizontalAdvance(QString::fromStdString(tk::ControlText(LabelAboutLicence)));
  EXPECT_LE(licenceWidth, licence->width()) << "the licence line needs " << licenceWidth << " px";
  const QWidget* data = tk::detail::ControlWidget(LabelAboutCredit4.id);
  ASSERT_NE(data, nullptr);
  const int dataWidth =
      data->fontMetrics().horizontalAdvance(QString::fromStdString(tk::ControlText(LabelAboutCredit4)));
  EXPECT_LE(dataWidth, data->width()) << "the OpenNGC line needs " << dataWidth << " px";
  EXPECT_EQ(tk::ControlText(ButtonAboutOk), "Ok");
  EXPECT_COLOUR(tk::HyperLinkHoverColor(LinkAboutIcons), 0xFF1700);
  EXPECT_EQ(tk::ControlCursor(LinkAboutIcons), tk::CursorHand);

  const QFont version = tk::detail::ControlWidget(LabelAboutVersion.id)->font();
  // QFont::family() returns the family that was asked for, so this holds even on a machine where
  // Qt draws with a substitute.
  EXPECT_EQ(version.family().toStdString(), "Arial");
  EXPECT_TRUE(version.bold());
  const QFont link = tk::detail::ControlWidget(LinkAboutIcons.id)->font();
  EXPECT_EQ(link.family().toStdString(), "Calibri");
  EXPECT_TRUE(link.underline());
  EXPECT_FALSE(link.bold());
  EXPECT_TRUE(tk::IsFont(ControlFont(LabelAboutVersion)));
  EXPECT_TRUE(tk::IsFont(ControlFont(LinkAboutIcons)));
}

TEST_F(About, AskingTwiceLeavesOneFreshWindowAndTheMainWindowWorks) {
  ui::HandleEvent(program->window, apptest::MenuEvent(ItemAbout));
  ui::HandleEvent(program->window, apptest::MenuEvent(ItemAbout));
  // The second request came while the first window was still open, so a leftover window would make
  // this 3.
  EXPECT_EQ(tk::OpenWindowCount(), 2);  // the main window and one About window
  ASSERT_TRUE(tk::IsWindow(WindowAbout));
  EXPECT_TRUE(tk::IsControl(ButtonAboutOk));
  EXPECT_EQ(tk::ControlWindow(ButtonAboutOk), WindowAbout);

  // The form stays usable while it is open.
  ui::HandleEvent(program->window, apptest::ControlEvent(ButtonNow));
  EXPECT_EQ(tk::ControlText(FieldTime), "21:30:15");

  ui::HandleEvent(program->window, apptest::ControlEvent(ButtonAboutOk));
  EXPECT_FALSE(tk::IsWindow(WindowAbout));
  EXPECT_EQ(tk::OpenWindowCount(), 1);
}

}  // namespace
