// SPDX-License-Identifier: GPL-3.0-or-later
// A text the program proposes is selected when the user enters its field by a
// click or Tab, so that typing replaces it; the user's own text, and a text
// written plainly, are not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/proposed_text.h"
#include "toolkit/windows.h"

namespace {

// Drives a text field with focus changes, clicks and key presses to see when its content counts as
// a proposal. The fixture opens a window with two fields and waits until it is active. For each
// case the test empties the field, parks the focus in the other one, builds up a history of
// proposing, editing or writing, then enters the field and types a fixed text. What the field then
// holds tells whether the typing replaced the old text or was added to it.
constexpr tk::Window kWindow{3};
constexpr tk::Control kFirst{31};
constexpr tk::Control kProposed{32};

enum class Entry { Click, Tab };
enum class Before { Proposed, ProposedThenEdited, ProposedThenWritten, TypedByUser };

struct ProposalCase {
  const char* name;
  Before before;
  Entry entry;
  const char* shown;  // « Autre nom » once « NGC 2099 » is typed in it
};

class ProposedText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 400, 200, "proposals", 0), kWindow);
    ASSERT_EQ(tk::StringControl(kFirst, 20, 20, 170, 20, ""), kFirst);
    // Made right after kFirst, so that Tab from there leads here.
    ASSERT_EQ(tk::StringControl(kProposed, 20, 50, 170, 20, ""), kProposed);
    window = tk::detail::WindowWidgetOf(kWindow.id);
    window->activateWindow();
    // Without an active window no widget has the focus, and the key presses would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override {
    tk::CloseWindow(kWindow);
    tk::ClearQueue();
  }
  // At the end of the field's text, as the window system delivers a click.
  void Click(tk::Control control) const {
    QWidget* target = tk::detail::ControlWidget(control.id);
    // Four pixels inside the right edge lies past the short texts used here, so a plain click
    // leaves the cursor at their end.
    const QPoint at(target->width() - 4, target->height() / 2);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, at));
  }
  // The keys go to whatever has the focus, so the caller has to set it first.
  static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); }

  QWidget* window = nullptr;
};

TEST_F(ProposedText, TypingOverAProposalReplacesIt) {
  const ProposalCase cases[] = {
      {"proposed, entered by a click", Before::Proposed, Entry::Click, "NGC 2099"},
      {"proposed, entered by Tab", Before::Proposed, Entry::Tab, "NGC 2099"},
      {"proposed then edited by the user", Before::ProposedThenEdited, Entry::Click, "NGC 209NGC 2099"},
      {"proposed then written plainly", Before::ProposedThenWritten, Entry::Click, "M 37NGC 2099"},
      {"typed by the user", Before::TypedByUser, Entry::Click, "NGC 2099NGC 2099"},
  };
  for (const ProposalCase& c : cases) {
    tk::SetControlText(kProposed, "");
    // The focus starts elsewhere, so that entering the field is a real change of focus.
    tk::SetActiveControl(kFirst);
    switch (c.before) {
      case Before::Proposed: ASSERT_TRUE(tk::SetProposedText(kProposed, "NGC 2099")); break;
      case Before::ProposedThenEdited:
        ASSERT_TRUE(tk::SetProposedText(kProposed, "NGC 2099"));
        tk::SetActiveControl(kProposed);
        // End drops any selection made on entry, so Backspace removes one character only: "NGC
        // 2099" becomes "NGC 209", and the later typing gives "NGC 209NGC 2099".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        tk::SetActiveControl(kFirst);
        break;
      case Before::ProposedThenWritten:
        ASSERT_TRUE(tk::SetProposedText(kProposed, "NGC 2099"));
        tk::SetControlText(kProposed, "M 37");
        break;
      case Before::TypedByUser:
        tk::SetActiveControl(kProposed);
        Type("NGC 2099");
        tk::SetActiveControl(kFirst);
        break;
    }
    // An edit or a plain write has already ended the proposal here, before the field is entered
    // again.
    EXPECT_EQ(tk::HoldsProposedText(kProposed), c.before == Before::Proposed) << c.name;
    if (c.entry == Entry::Click) Click(kProposed);
    else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Stops here on failure, since the typing below would land in the wrong field.
    ASSERT_TRUE(tk::HasKeyboardFocus(kProposed)) << c.name << ": the field was not entered";
    Type("NGC 2099");
    EXPECT_EQ(tk::ControlText(kProposed), c.shown) << c.name;
    EXPECT_FALSE(tk::HoldsProposedText(kProposed)) << c.name << ": the user's typing is still taken for a proposal";
  }
  EXPECT_FALSE(tk::SetProposedText(tk::Control{999}, "x")) << "a proposal in no field";
}

}  // namespace
