// SPDX-License-Identifier: GPL-3.0-or-later
// Plain controls: texts, editors, the date picker, hyperlink, images, colours
// and fonts, read back through the toolkit and through their widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/pixels.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"
#include "toolkit/search_field.h"
#include "toolkit/windows.h"

namespace {

// Counting empties the whole queue, including events of other controls and types. A second call
// therefore counts only what happened since the first, and two different counts cannot be taken
// from the same events.
int CountControlEvents(int control, int type) {
  int count = 0;
  tk::Event e;
  while (tk::PollEvent(e)) count += e.kind == tk::EventControl && e.object == control && e.type == type;
  return count;
}

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(tk::Window{2}, 0, 0, 600, 400, "controls", 0), tk::Window{2});
    // Some tests read isVisible(), which is true for a control only when its window is shown as
    // well.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tk::detail::WindowWidgetOf(2)));
    tk::ClearQueue();
  }
  void TearDown() override {
    tk::CloseWindow(tk::Window{2});
    // The fonts go after the window, so no control is left that was given one of them.
    tk::FreeAllFonts();
    tk::ClearQueue();
  }
};

TEST_F(Controls, GeometryAndKeepValues) {
  ASSERT_EQ(tk::FrameControl(tk::Control{17}, 10, 70, 260, 110, "Objet :"), tk::Control{17});
  EXPECT_EQ(tk::ControlX(tk::Control{17}), 10);
  EXPECT_EQ(tk::ControlY(tk::Control{17}), 70);
  EXPECT_EQ(tk::ControlWidth(tk::Control{17}), 260);
  EXPECT_EQ(tk::ControlHeight(tk::Control{17}), 110);
  EXPECT_EQ(tk::ControlText(tk::Control{17}), "Objet :");
  // An empty optional keeps the present value: x stays 10 and the width 260, while y goes from 70
  // to 80 and the height from 110 to 120.
  tk::ResizeControl(tk::Control{17}, std::nullopt, 80, std::nullopt, 120);
  EXPECT_EQ(tk::ControlX(tk::Control{17}), 10);
  EXPECT_EQ(tk::ControlY(tk::Control{17}), 80);
  EXPECT_EQ(tk::ControlWidth(tk::Control{17}), 260);
  EXPECT_EQ(tk::ControlHeight(tk::Control{17}), 120);
  EXPECT_NE(tk::ControlHandle(tk::Control{17}), 0);
  tk::FreeControl(tk::Control{17});
  EXPECT_FALSE(tk::IsControl(tk::Control{17}));
  // A freed control has no window, and -1 says so, as it does for other missing windows and
  // images.
  EXPECT_EQ(tk::ControlWindow(tk::Control{17}), tk::Window{-1});
}

TEST_F(Controls, FieldReportsUserEditsButNotProgramTexts) {
  ASSERT_EQ(tk::StringControl(tk::Control{19}, 90, 90, 170, 20, ""), tk::Control{19});
  // Only edits by the user make a change event. A program that fills its own fields would
  // otherwise have to tell its texts from typed ones.
  tk::SetControlText(tk::Control{19}, "M31 l'galaxie");
  EXPECT_EQ(tk::ControlText(tk::Control{19}), "M31 l'galaxie");
  EXPECT_EQ(CountControlEvents(19, tk::TypeChange), 0);
  auto* field = static_cast<QLineEdit*>(tk::detail::ControlWidget(19));
  field->setFocus();
  // The cursor is put at the end first, so that the key is added after the text wherever the
  // cursor stood before.
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, "x");
  EXPECT_EQ(tk::ControlText(tk::Control{19}), "M31 l'galaxiex");
  // One key makes one event. The count taken above emptied the queue, so nothing older is
  // included.
  EXPECT_EQ(CountControlEvents(19, tk::TypeChange), 1);
}

TEST_F(Controls, SearchFieldFindKeyFocusesItAndEscapeEmptiesIt) {
  ASSERT_EQ(tk::StringControl(tk::Control{19}, 90, 90, 170, 20, "M42"), tk::Control{19});
  ASSERT_EQ(tk::SearchControl(tk::Control{56}, 300, 10, 250, 20, "Rechercher…"), tk::Control{56});
  EXPECT_EQ(tk::ControlPlaceholder(tk::Control{56}), "Rechercher…");
  auto* name = static_cast<QLineEdit*>(tk::detail::ControlWidget(19));
  auto* search = static_cast<QLineEdit*>(tk::detail::ControlWidget(56));
  tk::detail::WindowWidgetOf(2)->activateWindow();
  name->setFocus();
  // The focus and the key shortcut both depend on the window being active, so the test waits for
  // that before it sends Ctrl+F.
  ASSERT_TRUE(QTest::qWaitForWindowActive(tk::detail::WindowWidgetOf(2)));
  tk::SetControlText(tk::Control{56}, "orion");
  // The key is sent to the name field, not to the search field: the shortcut has to work from
  // elsewhere in the window.
  QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(search->hasFocus()) << "Ctrl+F typed in another field";
  // The old text is selected whole, so the next key replaces it. That is why typing "m4" below
  // gives "m4" and not "orionm4".
  EXPECT_EQ(search->selectedText().toStdString(), "orion");
  EXPECT_EQ(tk::ControlText(tk::Control{19}), "M42") << "the key reached the field it was typed in";

  QTest::keyClicks(search, "m4");
  EXPECT_EQ(tk::ControlText(tk::Control{56}), "m4");
  // Two keys make two events. The first one replaces the selected text and still counts as a
  // single edit.
  EXPECT_EQ(CountControlEvents(56, tk::TypeChange), 2);
  QTest::keyClick(search, Qt::Key_Escape);
  EXPECT_EQ(tk::ControlText(tk::Control{56}), "");
  EXPECT_EQ(CountControlEvents(56, tk::TypeChange), 1) << "Escape empties the field as an edit";
  QTest::keyClick(search, Qt::Key_Escape);
  EXPECT_EQ(CountControlEvents(56, tk::TypeChange), 0) << "an empty field has nothing to empty";
}

// Line edits cut at 32 767 characters by default; a field holds what it is given.
TEST_F(Controls, FieldHoldsTextsBeyondTheLineEditDefaultLength) {
  // Sizes are compared in UTF-8 bytes, where "é" takes two: 99,999 + 2 = 100,001 bytes for 100,000
  // characters. The accented letter comes last, so a text cut short by even one character would
  // lose it.
  const std::string given = std::string(99'999, 'n') + "é";
  ASSERT_EQ(tk::StringControl(tk::Control{19}, 90, 90, 170, 20, given), tk::Control{19});
  EXPECT_EQ(tk::ControlText(tk::Control{19}).size(), given.size()) << "at creation";
  const std::string longer = given + "ü";
  tk::SetControlText(tk::Control{19}, longer);
  EXPECT_EQ(tk::ControlText(tk::Control{19}).size(), longer.size()) << "set by the program";
  auto* field = static_cast<QLineEdit*>(tk::detail::ControlWidget(19));
  field->setFocus();
  // With the cursor at the end, the typed key has to fit after 100,001 characters: a length limit
  // may hold back typing as well as texts set by the program.
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, "x");
  const std::string typed = tk::ControlText(tk::Control{19});
  // The strings are compared inside EXPECT_TRUE, so a failure prints the size and the last eight
  // bytes instead of two texts of 100,000 characters. The test on the size keeps the subtraction
  // from going below zero.
  EXPECT_TRUE(typed == longer + "x") << "typed at the end: " << typed.size() << " bytes, ending in «"
                                     << typed.substr(typed.size() < 8 ? 0 : typed.size() - 8) << "»";
}

TEST_F(Controls, EditorGivesPlainLineFeedsAndWrapsWhenAsked) {
  ASSERT_EQ(tk::EditorControl(tk::Control{31}, 20, 335, 240, 90, true), tk::Control{31});
  ASSERT_EQ(tk::EditorControl(tk::Control{32}, 20, 100, 240, 90, false), tk::Control{32});
  // The text mixes both kinds of line end, and it is read back with a line feed alone for each.
  tk::SetControlText(tk::Control{31}, "first line\nsecond line\r\nthird");
  EXPECT_EQ(tk::ControlText(tk::Control{31}), "first line\nsecond line\nthird");
  // No-break spaces, as French typography puts them before ":" and "?", stay.
  const std::string french = "Seeing\u00A0: 3/5\nNébuleuse visible\u00A0?\n\u00A0";
  // QPlainTextEdit's own plain text turns no-break spaces into ordinary ones, so a read that
  // relied on it alone would change the text. The last line is a lone no-break space, which must
  // not be trimmed either.
  tk::SetControlText(tk::Control{31}, french);
  EXPECT_EQ(tk::ControlText(tk::Control{31}), french);
  EXPECT_EQ(static_cast<QPlainTextEdit*>(tk::detail::ControlWidget(31))->lineWrapMode(),
            QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(static_cast<QPlainTextEdit*>(tk::detail::ControlWidget(32))->lineWrapMode(), QPlainTextEdit::NoWrap);
  // Three texts were set by the program, and none of them counts as an edit by the user.
  EXPECT_EQ(CountControlEvents(31, tk::TypeChange), 0);
}

TEST_F(Controls, DatePickerShowsItsMaskAndKeepsDateSeconds) {
  // Dates travel as whole seconds, and the same number must come back after the picker has shown
  // it.
  const std::int64_t date = tk::MakeDate(2024, 3, 14);
  ASSERT_EQ(tk::DateControl(tk::Control{25}, 20, 215, 105, 20, "%dd/%mm/%yyyy", date), tk::Control{25});
  EXPECT_EQ(tk::ControlText(tk::Control{25}), "14/03/2024");
  EXPECT_EQ(tk::DateOf(tk::Control{25}), date);
  tk::SetDate(tk::Control{25}, tk::MakeDate(1999, 12, 31));
  EXPECT_EQ(tk::ControlText(tk::Control{25}), "31/12/1999");
  // A text is read through the same mask that shows it, day first, so "01/02/2003" is the first of
  // February and not the second of January.
  tk::SetControlText(tk::Control{25}, "01/02/2003");
  EXPECT_EQ(tk::DateOf(tk::Control{25}), tk::MakeDate(2003, 2, 1));
  tk::SetControlText(tk::Control{25}, "31/02/2003");  // no such date: unchanged
  EXPECT_EQ(tk::ControlText(tk::Control{25}), "01/02/2003");
  // Neither SetDate nor SetControlText makes a change event, whether the text was taken or
  // refused.
  EXPECT_EQ(CountControlEvents(25, tk::TypeChange), 0);
  auto* picker = static_cast<QDateTimeEdit*>(tk::detail::ControlWidget(25));
  EXPECT_TRUE(picker->calendarPopup());
}

TEST_F(Controls, DatePickerKeepsWallClockDatesThatLocalTimeSkips) {
  // Santiago de Chile moved its clocks from 00:00 to 01:00 on 11 September
  // 2022: that midnight never happened there, yet it is a date like any other.
  const char* oldZone = std::getenv("TZ");
  // The value is copied because the pointer from getenv may no longer hold it once setenv has
  // changed the variable.
  const std::string saved = oldZone != nullptr ? oldZone : "";
  setenv("TZ", "America/Santiago", 1);
  // The C library reads TZ again here. Setting the variable alone need not change the zone that
  // its time functions use.
  tzset();
  const std::int64_t date = tk::MakeDate(2022, 9, 11);
  // The results are only stored while the zone is changed and are checked after it is restored. A
  // failed ASSERT returns from the test at once and would leave the tests that follow in the
  // Santiago zone.
  const tk::Control made = tk::DateControl(tk::Control{25}, 20, 215, 105, 20, "%dd/%mm/%yyyy", date);
  const std::int64_t shown = tk::DateOf(tk::Control{25});
  const std::string text = tk::ControlText(tk::Control{25});
  // Half past midnight also lies in the hour that was skipped, so this tries SetDate with a time
  // that the zone does not have, as creation did above.
  tk::SetDate(tk::Control{25}, tk::MakeDate(2022, 9, 11, 0, 30));
  const std::int64_t set = tk::DateOf(tk::Control{25});
  // An unset TZ and an empty one do not mean the same: unset takes the system's zone and empty
  // takes UTC. So the variable is removed if it was not there before.
  if (oldZone != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  ASSERT_EQ(made, tk::Control{25});
  EXPECT_EQ(shown, date);
  EXPECT_EQ(text, "11/09/2022");
  EXPECT_EQ(set, tk::MakeDate(2022, 9, 11, 0, 30));
}

TEST_F(Controls, DatePickerColoursReachTheCalendar) {
  ASSERT_EQ(tk::DateControl(tk::Control{25}, 20, 215, 105, 20, "%dd/%mm/%yyyy", 0), tk::Control{25});
  // The toolkit's colours hold blue in the high byte and red in the low one: 0xFFFF00 is red 0,
  // green 255, blue 255, and 0x981300 is red 0, green 19, blue 152. QColor takes them in the order
  // red, green, blue.
  tk::SetControlColor(tk::Control{25}, tk::ColorTitleBack, 0xFFFF00);
  tk::SetControlColor(tk::Control{25}, tk::ColorMonthBack, 0x981300);
  EXPECT_COLOUR(tk::ControlColor(tk::Control{25}, tk::ColorTitleBack), 0xFFFF00);
  // -1 stands for a colour that was never set, so setting two parts of the calendar must not fill
  // in a third.
  EXPECT_COLOUR(tk::ControlColor(tk::Control{25}, tk::ColorCalendarBack), -1);
  // Qt gives a calendar widget only when the picker uses a calendar popup; otherwise this is null.
  QCalendarWidget* calendar = static_cast<QDateTimeEdit*>(tk::detail::ControlWidget(25))->calendarWidget();
  ASSERT_NE(calendar, nullptr);
  // These are the object names that Qt itself gives to the parts of its calendar. The toolkit does
  // not choose them, so another Qt release could change them, and the null checks below would then
  // fail first.
  QWidget* title = calendar->findChild<QWidget*>("qt_calendar_navigationbar");
  QWidget* month = calendar->findChild<QWidget*>("qt_calendar_calendarview");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(month, nullptr);
  // Each part has its own palette role: the title bar takes its background from Highlight and the
  // grid of days from Base.
  EXPECT_EQ(title->palette().color(QPalette::Highlight), QColor(0, 255, 255));
  EXPECT_EQ(month->palette().color(QPalette::Base), QColor(0, 19, 152));
}

TEST_F(Controls, EntryColoursGoToThePalette) {
  ASSERT_EQ(tk::StringControl(tk::Control{19}, 0, 0, 100, 20, ""), tk::Control{19});
  tk::SetControlColor(tk::Control{19}, tk::ColorFront, 0xFFFF00);
  tk::SetControlColor(tk::Control{19}, tk::ColorBack, 0x981300);
  const QPalette p = tk::detail::ControlWidget(19)->palette();
  // An entry draws its letters with Text and its background with Base, so the front and back
  // colours have to go to those two roles and not to WindowText and Window.
  EXPECT_EQ(p.color(QPalette::Text), QColor(0, 255, 255));
  EXPECT_EQ(p.color(QPalette::Base), QColor(0, 19, 152));
  EXPECT_COLOUR(tk::ControlColor(tk::Control{19}, tk::ColorBack), 0x981300);
  EXPECT_COLOUR(tk::ControlColor(tk::Control{19}, tk::ColorLine), -1);
}

TEST_F(Controls, ButtonsReportAClick) {
  // The button lies at x 900 in a window 600 wide. The click below is sent straight to the widget,
  // so it arrives although the button is out of sight.
  ASSERT_EQ(tk::ButtonControl(tk::Control{41}, 900, 395, 60, 20, "Charger"), tk::Control{41});
  const tk::Image image = tk::CreateImage(tk::kFresh, 16, 16, 0x00FF00);
  ASSERT_EQ(tk::ImageButtonControl(tk::Control{26}, 230, 215, 30, 20, image), tk::Control{26});
  EXPECT_EQ(tk::ControlImage(tk::Control{26}), image);
  QTest::mouseClick(tk::detail::ControlWidget(41), Qt::LeftButton);
  QTest::mouseClick(tk::detail::ControlWidget(26), Qt::LeftButton);
  tk::Event e;
  std::vector<int> clicked;
  // The whole queue is read and only left clicks are kept, in the order they arrived, so the
  // comparison also checks that the clicks were not swapped.
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventControl && e.type == tk::TypeLeftClick) clicked.push_back(e.object);
  }
  EXPECT_EQ(clicked, (std::vector<int>{41, 26}));
  // The test made the image and frees it itself, once the button has no more use for it.
  tk::FreeImage(image);
}

TEST_F(Controls, HyperlinkChangesColourUnderThePointerAndReportsClicks) {
  ASSERT_EQ(tk::HyperLinkControl(tk::Control{48}, 205, 225, 80, 20, "Icônes", 0xFF1700), tk::Control{48});
  EXPECT_COLOUR(tk::HyperLinkHoverColor(tk::Control{48}), 0xFF1700);
  QWidget* link = tk::detail::ControlWidget(48);
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  // The alignment also carries a vertical flag, so the mask keeps only the horizontal part for the
  // comparison.
  EXPECT_EQ(static_cast<QLabel*>(link)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  // The colour given at creation is the one under the pointer. At rest the link has the system's
  // text colour, taken apart here into red, green and blue for QColor.
  const QColor normal = QColor::fromRgb(tk::Red(tk::SystemColorValue(tk::SysWindowText)),
                                        tk::Green(tk::SystemColorValue(tk::SysWindowText)),
                                        tk::Blue(tk::SystemColorValue(tk::SysWindowText)));
  EXPECT_EQ(link->palette().color(QPalette::WindowText), normal);
  // The enter and leave events are sent by hand, so the result does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(link, &enter);
  // 0xFF1700 is blue 255, green 23 and red 0, which QColor writes as (0, 23, 255).
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 23, 255));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(link, &leave);
  // Leaving must bring back the resting colour exactly, or the link would stay lit after the
  // pointer has gone.
  EXPECT_EQ(link->palette().color(QPalette::WindowText), normal);
  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(CountControlEvents(48, tk::TypeLeftClick), 1);
}

TEST_F(Controls, ImageControlShowsAndEmpties) {
  const tk::Image image = tk::CreateImage(tk::kFresh, 30, 20, 0x0000FF);
  ASSERT_EQ(tk::ImageControl(tk::Control{40}, 900, 95, 315, 290, image), tk::Control{40});
  auto* label = static_cast<QLabel*>(tk::detail::ControlWidget(40));
  // The picture keeps its own 30 by 20 pixels and is not stretched to the control's 315 by 290.
  EXPECT_EQ(label->pixmap().size(), QSize(30, 20));
  // 0x0000FF has its full byte in the red place, so the pixel is red. A swap of red and blue in
  // the conversion would show here.
  EXPECT_EQ(label->pixmap().toImage().pixelColor(0, 0), QColor(255, 0, 0));
  // The image -1 takes the picture away and leaves the control, so the same label is looked at
  // again below.
  tk::SetControlImage(tk::Control{40}, tk::Image{-1});
  EXPECT_EQ(tk::ControlImage(tk::Control{40}), tk::Image{-1});
  EXPECT_TRUE(label->pixmap().isNull());
  tk::FreeImage(image);
}

TEST_F(Controls, ProgressBarState) {
  ASSERT_EQ(tk::ProgressBarControl(tk::Control{2}, 170, 345, 310, 10, 0, 100), tk::Control{2});
  // A new bar starts at the low end of its range, here 0.
  EXPECT_EQ(tk::Progress(tk::Control{2}), 0);
  tk::SetProgress(tk::Control{2}, 42);
  EXPECT_EQ(tk::Progress(tk::Control{2}), 42);
  // The widget is read too, since the toolkit could give back a number it had stored without
  // moving the bar.
  EXPECT_EQ(static_cast<QProgressBar*>(tk::detail::ControlWidget(2))->value(), 42);
}

TEST_F(Controls, TooltipCursorDisableHide) {
  ASSERT_EQ(tk::CanvasControl(tk::Control{16}, 0, 0, 60, 20), tk::Control{16});
  tk::SetControlTooltip(tk::Control{16}, "Ajouter l'heure automatiquement.");
  EXPECT_EQ(tk::ControlTooltip(tk::Control{16}), "Ajouter l'heure automatiquement.");
  tk::SetControlCursor(tk::Control{16}, tk::CursorArrow);
  EXPECT_EQ(tk::ControlCursor(tk::Control{16}), tk::CursorArrow);
  // The toolkit's cursor number has to be turned into Qt's shape, so both are checked.
  EXPECT_EQ(tk::detail::ControlWidget(16)->cursor().shape(), Qt::ArrowCursor);
  tk::DisableControl(tk::Control{16}, true);
  EXPECT_FALSE(tk::detail::ControlWidget(16)->isEnabled());
  tk::HideControl(tk::Control{16}, true);
  EXPECT_FALSE(tk::detail::ControlWidget(16)->isVisible());
  tk::HideControl(tk::Control{16}, false);
  // Showing the control again works here because its window is on screen; isVisible() would be
  // false in a hidden window.
  EXPECT_TRUE(tk::detail::ControlWidget(16)->isVisible());
}

TEST_F(Controls, FontsUsePointsThroughTheScreenDpiAndResolveCalibri) {
  const tk::Font font = tk::LoadFont(tk::Font{19}, "Calibri", 10, tk::FontBold);
  ASSERT_EQ(font, tk::Font{19});
  ASSERT_TRUE(tk::IsFont(tk::Font{19}));
  ASSERT_EQ(tk::StringControl(tk::Control{19}, 0, 0, 100, 20, ""), tk::Control{19});
  // A control takes the font's handle and not its number, so the two kinds of id must not be
  // mixed.
  tk::SetControlFont(tk::Control{19}, tk::FontHandle(tk::Font{19}));
  const QFont applied = tk::detail::ControlWidget(19)->font();
  EXPECT_TRUE(applied.bold());
  const double dpi = tk::detail::ControlWidget(19)->logicalDpiY();
  // A point is 1/72 inch, so the pixels are points times dpi over 72, rounded. At 96 dpi, 10
  // points give 13.33 and so 13 pixels. The dpi is read from the widget, which keeps the check
  // valid on other screens.
  EXPECT_EQ(applied.pixelSize(), static_cast<int>(std::lround(10 * dpi / 72.0)));
  // fontconfig maps the Windows face to its metric twin when installed.
  const std::string family = tk::FontFamilyOf(tk::FontHandle(tk::Font{19}));
  EXPECT_TRUE(family == "Carlito" || family == "Calibri") << family;
  EXPECT_NE(tk::DefaultFontHandle(), 0);
  // Freeing the number makes its handle 0, so a font that no longer exists can be told from a
  // loaded one.
  tk::FreeFont(tk::Font{19});
  EXPECT_FALSE(tk::IsFont(tk::Font{19}));
  EXPECT_EQ(tk::FontHandle(tk::Font{19}), 0);
}

TEST_F(Controls, SystemColoursComeFromTheApplicationPalette) {
  const QPalette p = QApplication::palette();
  // The palette's colour is packed with the toolkit's own Rgb, so both sides of the comparisons
  // have the same byte order.
  auto rgb = [](const QColor& c) { return tk::Rgb(c.red(), c.green(), c.blue()); };
  // The expected values are read from the running application's palette and not written as
  // numbers, so the test holds under any theme. Menus take the Window role, while a window's own
  // background takes Base.
  EXPECT_COLOUR(tk::SystemColorValue(tk::SysMenu), rgb(p.color(QPalette::Window)));
  EXPECT_COLOUR(tk::SystemColorValue(tk::SysMenuHighlight), rgb(p.color(QPalette::Highlight)));
  EXPECT_COLOUR(tk::SystemColorValue(tk::SysButtonShadow), rgb(p.color(QPalette::Dark)));
  EXPECT_COLOUR(tk::SystemColorValue(tk::SysWindowText), rgb(p.color(QPalette::WindowText)));
  EXPECT_COLOUR(tk::SystemColorValue(tk::SysWindow), rgb(p.color(QPalette::Base)));
}

}  // namespace
