// SPDX-License-Identifier: GPL-3.0-or-later
// Typing a date into the date picker as a user does: a click on the day, then
// digits with Tab (or slashes, or nothing) between the day, month and year.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <string>

#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace {

constexpr tk::Window kWindow{90};
constexpr tk::Control kDate{91};
constexpr tk::Control kNext{92};  // the field after the picker in the Tab order

struct TypingCase {
  const char* name;
  int startYear, startMonth, startDay;
  int clickedSection;  // 0 day, 1 month, 2 year
  const char* keys;    // '\t' is a press of Tab, '\x01' one of Ctrl+A
  const char* shown;   // what the picker then holds
  int tabsToLeave = 1;  // after a month that moved on by itself, the first Tab goes to the year
};

std::ostream& operator<<(std::ostream& os, const TypingCase& c) { return os << c.name; }

class DateTyping : public testing::TestWithParam<TypingCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 300, 100, "dates", 0), kWindow);
    const TypingCase& c = GetParam();
    ASSERT_EQ(tk::DateControl(kDate, 20, 20, 105, 20, "%dd/%mm/%yyyy",
                              tk::MakeDate(c.startYear, c.startMonth, c.startDay)),
              kDate);
    ASSERT_EQ(tk::StringControl(kNext, 140, 20, 85, 20, ""), kNext);
    picker_ = static_cast<QDateTimeEdit*>(tk::detail::ControlWidget(kDate.id));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker_->window()));
  }
  void TearDown() override {
    tk::CloseWindow(kWindow);
    tk::ClearQueue();
  }

  // A click through the window, as the window system delivers it, in the
  // middle of the section's digits.
  void ClickSection(int section) {
    auto* edit = picker_->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QString shown = edit->text();
    const int middle = section * 3 + (section == 2 ? 2 : 1);  // "dd/MM/yyyy"
    // The text starts a few pixels in, past the frame.
    const int x = edit->fontMetrics().horizontalAdvance(shown.left(middle)) + 3;
    const QPoint at = edit->mapTo(picker_->window(), QPoint(x, edit->height() / 2));
    QTest::mouseClick(picker_->window()->windowHandle(), Qt::LeftButton, {}, at);
  }

  // Keys go where the keyboard focus is, as they would from the keyboard.
  static void Type(const std::string& keys) {
    for (const char k : keys) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      if (k == '\t') {
        QTest::keyClick(focus, Qt::Key_Tab);
      } else if (k == '\x01') {
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
      } else {
        QTest::keyClicks(focus, QString(QChar(k)));
      }
    }
  }

  QDateTimeEdit* picker_ = nullptr;
};

TEST_P(DateTyping, WhatIsTypedIsWhatThePickerHolds) {
  const TypingCase& c = GetParam();
  ClickSection(c.clickedSection);
  Type(c.keys);
  EXPECT_EQ(tk::ControlText(kDate), c.shown) << c.name << ": typed \"" << c.keys << "\" after a click on section "
                                             << c.clickedSection << "; the picker shows \""
                                             << picker_->text().toStdString() << "\"";
  EXPECT_EQ(tk::ControlText(kNext), "") << c.name << ": keys meant for the date went to the next field";
  // Tab leaves the picker for the next field, keeping the date.
  Type(std::string(static_cast<std::size_t>(c.tabsToLeave), '\t'));
  EXPECT_EQ(QApplication::focusWidget(), tk::detail::ControlWidget(kNext.id)) << c.name << ": Tab did not leave the picker";
  EXPECT_EQ(tk::ControlText(kDate), c.shown) << c.name << ": the date changed when the picker lost the focus";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DateTyping,
    testing::Values(
        // Two-digit day: Qt has moved on to the month by itself before the Tab.
        TypingCase{"DayTabMonthTabYear", 2026, 12, 15, 0, "25\t12\t2025", "25/12/2025"},
        TypingCase{"OneDigitDayAndMonth", 2026, 12, 15, 0, "5\t3\t2024", "05/03/2024"},
        // "1" could still become 1x: no move before the Tab.
        TypingCase{"DigitsThatCouldGoOn", 2026, 12, 15, 0, "1\t1\t2024", "01/01/2024"},
        TypingCase{"LeadingZeros", 2026, 12, 15, 0, "05\t03\t2024", "05/03/2024"},
        TypingCase{"WithSlashes", 2026, 12, 15, 0, "25/12/2025", "25/12/2025"},
        TypingCase{"WithoutAnySeparator", 2026, 12, 15, 0, "25122025", "25/12/2025"},
        TypingCase{"DayAndMonthOnly", 2026, 12, 15, 0, "25\t3", "25/03/2026", 2},
        TypingCase{"ClickOnTheMonth", 2026, 12, 15, 1, "7\t2030", "15/07/2030"},
        TypingCase{"ClickOnTheYear", 2026, 12, 15, 2, "1999", "15/12/1999"},
        // Ctrl+A selects the whole date: what is typed next is a whole date,
        // from its day, wherever the click had put the cursor.
        TypingCase{"SelectAllThenSlashes", 2026, 12, 18, 0, "\x01" "03/02/2026", "03/02/2026"},
        TypingCase{"SelectAllFromTheYear", 2026, 12, 18, 2, "\x01" "03/02/2026", "03/02/2026"},
        TypingCase{"SelectAllThenDigitsOnly", 2026, 12, 18, 1, "\x01" "03022026", "03/02/2026"},
        TypingCase{"SelectAllThenTabs", 2026, 12, 18, 1, "\x01" "3\t2\t2026", "03/02/2026"}),
    [](const testing::TestParamInfo<TypingCase>& p) { return std::string(p.param.name); });

// Half a year typed is shown, but the picker holds the date it last accepted,
// and that is what the program reads.
TEST(DatePickerText, HalfTypedSectionIsNotReadBack) {
  ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 300, 100, "dates", 0), kWindow);
  ASSERT_EQ(tk::DateControl(kDate, 20, 20, 105, 20, "%dd/%mm/%yyyy", tk::MakeDate(2026, 12, 15)), kDate);
  auto* picker = static_cast<QDateTimeEdit*>(tk::detail::ControlWidget(kDate.id));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker->window()));
  picker->setFocus();
  picker->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(picker, "20");
  const std::string shown = picker->text().toStdString();
  const std::string read = tk::ControlText(kDate);
  tk::CloseWindow(kWindow);
  EXPECT_EQ(shown, "15/12/20");
  EXPECT_EQ(read, "15/12/2026");
}

// The keys of a date as a keyboard sends them: each digit and separator with
// the modifiers its layout needs. On a French AZERTY keyboard the digits of
// the top row and '/' and '.' take Shift; the keypad sends its keys with the
// keypad modifier.
enum class Layout { French, Us, Keypad };

const char* LayoutName(Layout layout) {
  switch (layout) {
    case Layout::French: return "French";
    case Layout::Us: return "US";
    case Layout::Keypad: return "keypad";
  }
  return "?";
}

Qt::KeyboardModifiers ModifiersOf(Layout layout, char k) {
  switch (layout) {
    case Layout::French:
      return (k >= '0' && k <= '9') || k == '/' || k == '.' ? Qt::ShiftModifier : Qt::NoModifier;
    case Layout::Us: return Qt::NoModifier;
    case Layout::Keypad: return k == ' ' ? Qt::NoModifier : Qt::KeypadModifier;
  }
  return Qt::NoModifier;
}

struct LayoutCase {
  Layout layout;
  const char* keys;
  const char* stored;  // what the picker then holds
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << LayoutName(c.layout) << " " << c.keys; }

class DateSeparators : public testing::TestWithParam<LayoutCase> {
 protected:
  void TearDown() override {
    tk::CloseWindow(kWindow);
    tk::ClearQueue();
  }
};

TEST_P(DateSeparators, EveryLayoutAndSeparatorGivesTheDateTyped) {
  const LayoutCase& c = GetParam();
  ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 300, 100, "dates", 0), kWindow);
  ASSERT_EQ(tk::DateControl(kDate, 20, 20, 105, 20, "%dd/%mm/%yyyy", tk::MakeDate(2025, 12, 3)), kDate);
  auto* picker = static_cast<QDateTimeEdit*>(tk::detail::ControlWidget(kDate.id));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker->window()));
  picker->setFocus();
  picker->setSelectedSection(QDateTimeEdit::DaySection);
  std::string shownWhileTyping;
  for (const char* k = c.keys; *k != '\0'; ++k) {
    // The char form sends the modifier keys' own presses and releases around
    // the key, as a keyboard does.
    QTest::keyClick(QApplication::focusWidget(), *k, ModifiersOf(c.layout, *k));
    shownWhileTyping += picker->text().toStdString() + " ";
  }
  EXPECT_EQ(tk::ControlText(kDate), c.stored)
      << LayoutName(c.layout) << " keyboard typed \"" << c.keys << "\"; the picker showed, key after key: "
      << shownWhileTyping;
}

INSTANTIATE_TEST_SUITE_P(
    Keyboards, DateSeparators,
    testing::Values(LayoutCase{Layout::French, "03/02/2026", "03/02/2026"},
                    LayoutCase{Layout::French, "3/2/2026", "03/02/2026"},
                    LayoutCase{Layout::French, "03.02.2026", "03/02/2026"},
                    LayoutCase{Layout::French, "3.2.2026", "03/02/2026"},
                    LayoutCase{Layout::French, "03-02-2026", "03/02/2026"},
                    LayoutCase{Layout::French, "3-2-2026", "03/02/2026"},
                    LayoutCase{Layout::French, "3 2 2026", "03/02/2026"},
                    LayoutCase{Layout::French, "03022026", "03/02/2026"},
                    LayoutCase{Layout::French, "25/12/2025", "25/12/2025"},
                    LayoutCase{Layout::Us, "03/02/2026", "03/02/2026"},
                    LayoutCase{Layout::Us, "3.2.2026", "03/02/2026"},
                    LayoutCase{Layout::Us, "3-2-2026", "03/02/2026"},
                    LayoutCase{Layout::Us, "14 7 1999", "14/07/1999"},
                    LayoutCase{Layout::Keypad, "03/02/2026", "03/02/2026"},
                    LayoutCase{Layout::Keypad, "3.2.2026", "03/02/2026"},
                    LayoutCase{Layout::Keypad, "3-2-2026", "03/02/2026"}),
    [](const testing::TestParamInfo<LayoutCase>& p) {
      std::string name = std::string(LayoutName(p.param.layout)) + "_";
      for (const char* k = p.param.keys; *k != '\0'; ++k) {
        if (*k >= '0' && *k <= '9') name += *k;
        else name += *k == '/' ? "Slash" : *k == '.' ? "Dot" : *k == '-' ? "Dash" : "Blank";
      }
      return name;
    });

}  // namespace
