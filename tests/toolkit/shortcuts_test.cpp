// Keyboard shortcuts post menu events of their window, only while it is active.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <vector>

#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/shortcuts.h"
#include "toolkit/windows.h"

namespace {

std::vector<int> MenuItems() {
  std::vector<int> items;
  tk::Event e;
  while (tk::PollEvent(e)) {
    if (e.kind == tk::EventMenu) items.push_back(e.object);
  }
  return items;
}

TEST(Shortcuts, KeysPostTheirItemsAsMenuEvents) {
  ASSERT_EQ(tk::OpenWindow(8, 0, 0, 300, 200, "raccourcis", 0), 8);
  EXPECT_TRUE(tk::AddKeyboardShortcut(8, "F1", 8));
  EXPECT_TRUE(tk::AddKeyboardShortcut(8, "Ctrl+P", 15));
  EXPECT_FALSE(tk::AddKeyboardShortcut(8, "", 1));
  EXPECT_FALSE(tk::AddKeyboardShortcut(999, "F2", 1));
  QWidget* window = tk::detail::WindowWidgetOf(8);
  tk::ActivateWindow(8);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  tk::ClearQueue();

  QTest::keyClick(window, Qt::Key_F1);
  QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(window, Qt::Key_P);  // without Ctrl: nothing
  EXPECT_EQ(MenuItems(), (std::vector<int>{8, 15}));

  tk::AddKeyboardShortcut(8, "F1", 9);  // replaces the item
  tk::RemoveKeyboardShortcut(8, "Ctrl+P");
  QTest::keyClick(window, Qt::Key_F1);
  QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(MenuItems(), std::vector<int>{9});
  tk::CloseWindow(8);
}

}  // namespace
