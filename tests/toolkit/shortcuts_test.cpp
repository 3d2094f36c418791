// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard shortcuts post the menu event a toolbar click posts: window-wide
// ones from any control of the active window, control ones only from there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/shortcuts.h"
#include "toolkit/windows.h"

namespace {

constexpr tk::Window kWindow{80};
constexpr tk::Control kField{81};
constexpr tk::Control kList{82};

class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 300, 200, "raccourcis", 0), kWindow);
    ASSERT_EQ(tk::StringControl(kField, 10, 10, 120, 20, "abc"), kField);
    ASSERT_EQ(tk::ListControl(kList, 10, 40, 200, 100, "Nom", 100, 0), kList);
    window_ = tk::detail::WindowWidgetOf(kWindow.id);
    ASSERT_NE(window_, nullptr);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_)) << "the test window never became active";
    tk::ProcessPending();
    tk::ClearQueue();
  }
  void TearDown() override {
    tk::CloseWindow(kWindow);
    tk::ClearQueue();
  }

  // Presses keys in the control, as the window system would deliver them,
  // and returns the items of the menu events that followed.
  std::vector<int> Press(tk::Control control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    tk::SetActiveControl(control);
    QWidget* target = QApplication::focusWidget();
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return {};
    QTest::keyClick(target, key, modifiers);
    tk::ProcessPending();
    std::vector<int> items;
    tk::Event e;
    while (tk::PollEvent(e)) {
      if (e.kind == tk::EventMenu) {
        EXPECT_EQ(e.window, kWindow) << "menu event of item " << e.object;
        items.push_back(e.object);
      }
    }
    return items;
  }

  QWidget* window_ = nullptr;
};

TEST_F(Shortcuts, WindowKeysPostTheirItemFromAnyControl) {
  ASSERT_TRUE(tk::AddKeyboardShortcut(kWindow, "Ctrl+N", tk::MenuItem{5}));
  ASSERT_TRUE(tk::AddKeyboardShortcut(kWindow, "Ctrl+Q", tk::MenuItem{12}));
  EXPECT_EQ(Press(kField, Qt::Key_N, Qt::ControlModifier), std::vector<int>{5});
  EXPECT_EQ(Press(kList, Qt::Key_Q, Qt::ControlModifier), std::vector<int>{12});
  EXPECT_EQ(Press(kField, Qt::Key_S, Qt::ControlModifier), std::vector<int>{}) << "Ctrl+S was never added";
  // Adding the same keys again replaces the item rather than posting twice.
  ASSERT_TRUE(tk::AddKeyboardShortcut(kWindow, "ctrl+n", tk::MenuItem{6}));
  EXPECT_EQ(Press(kField, Qt::Key_N, Qt::ControlModifier), std::vector<int>{6});
  tk::RemoveKeyboardShortcut(kWindow, "Ctrl+N");
  EXPECT_EQ(Press(kField, Qt::Key_N, Qt::ControlModifier), std::vector<int>{});
}

TEST_F(Shortcuts, ControlKeysCountOnlyWhileTheControlHasTheFocus) {
  ASSERT_TRUE(tk::AddControlShortcut(kList, "Delete", tk::MenuItem{14}));
  EXPECT_EQ(Press(kList, Qt::Key_Delete), std::vector<int>{14});
  tk::SetControlText(kField, "abc");
  tk::SetActiveControl(kField);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_Home);
  EXPECT_EQ(Press(kField, Qt::Key_Delete), std::vector<int>{}) << "Suppr in a field reached the list's command";
  EXPECT_EQ(tk::ControlText(kField), "bc") << "Suppr no longer deletes in a field";
}

TEST(ShortcutsRefused, UnknownWindowsControlsAndKeys) {
  EXPECT_FALSE(tk::AddKeyboardShortcut(tk::Window{9999}, "Ctrl+N", tk::MenuItem{5}));
  EXPECT_FALSE(tk::AddControlShortcut(tk::Control{9999}, "Delete", tk::MenuItem{14}));
  ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 100, 100, "x", 0), kWindow);
  EXPECT_FALSE(tk::AddKeyboardShortcut(kWindow, "", tk::MenuItem{5}));
  tk::CloseWindow(kWindow);
}

// Alt+F4 reaching the window (a window manager busy taking a new window in
// lets it through) asks that window to close, as on Windows; it closes nothing
// by itself.
TEST_F(Shortcuts, AltF4AsksTheActiveWindowToClose) {
  tk::SetActiveControl(kField);
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, Qt::Key_F4, Qt::AltModifier);
  tk::ProcessPending();
  std::vector<int> closing;
  tk::Event e;
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventCloseWindow) closing.push_back(e.window.id);
  }
  EXPECT_EQ(closing, std::vector<int>{kWindow.id});
  EXPECT_TRUE(tk::IsWindow(kWindow)) << "the program decides whether the window closes";
  EXPECT_TRUE(window_->isVisible());
}

}  // namespace
