// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas's accessible view as Qt's accessibility tree shows it: the canvas
// with its own role and state, its parts as children read afresh at every
// look, their places on screen and their actions.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace {

constexpr tk::Window kWindow{80};
constexpr tk::Control kCanvas{81};
constexpr tk::Control kField{82};

// A canvas drawing two buttons side by side, the second one disabled unless
// told otherwise; presses are counted by button.
class AccessibleCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tk::OpenWindow(kWindow, 0, 0, 300, 200, "lecteur", 0), kWindow);
    ASSERT_EQ(tk::CanvasControl(kCanvas, 20, 30, 200, 50), kCanvas);
    ASSERT_EQ(tk::StringControl(kField, 20, 100, 100, 20, ""), kField);
    canvas_ = tk::detail::ControlWidget(kCanvas.id);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas_->window()));
    // Read before the view is given, as a tool may read a fresh canvas.
    ASSERT_EQ(QAccessible::queryAccessibleInterface(canvas_)->role(), QAccessible::Client);
    tk::AccessibleView view;
    view.self = [] {
      tk::AccessiblePart self;
      self.role = tk::AccessibleRole::ToolBar;
      return self;
    };
    view.parts = [this] {
      std::vector<tk::AccessiblePart> parts;
      for (int i = 0; i < count_; ++i) {
        tk::AccessiblePart part;
        part.name = names_[static_cast<std::size_t>(i)];
        part.role = tk::AccessibleRole::PushButton;
        part.disabled = i == 1 && secondDisabled_;
        part.x = 10 + 50 * i;
        part.y = 5;
        part.width = 40;
        part.height = 30;
        part.press = [this, i] { ++presses_[static_cast<std::size_t>(i)]; };
        parts.push_back(part);
      }
      return parts;
    };
    ASSERT_TRUE(tk::SetAccessibleView(kCanvas, view));
  }
  void TearDown() override {
    tk::CloseWindow(kWindow);
    tk::ClearQueue();
  }

  QAccessibleInterface* Canvas() const { return QAccessible::queryAccessibleInterface(canvas_); }

  QWidget* canvas_ = nullptr;
  int count_ = 2;
  bool secondDisabled_ = true;
  std::vector<std::string> names_ = {"Ouvrir", "Fermer"};
  std::vector<int> presses_ = {0, 0};
};

TEST_F(AccessibleCanvas, PartsAreChildrenReadAfreshWithTheirPlacesAndStates) {
  QAccessibleInterface* canvas = Canvas();
  EXPECT_EQ(canvas->role(), QAccessible::ToolBar);
  ASSERT_EQ(canvas->childCount(), 2);
  QAccessibleInterface* first = canvas->child(0);
  QAccessibleInterface* second = canvas->child(1);
  EXPECT_EQ(first->text(QAccessible::Name).toStdString(), "Ouvrir");
  EXPECT_EQ(first->parent(), canvas);
  EXPECT_EQ(canvas->indexOfChild(second), 1);
  const QPoint origin = canvas_->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(second->rect(), QRect(origin + QPoint(60, 5), QSize(40, 30)));
  EXPECT_EQ(canvas->childAt(origin.x() + 80, origin.y() + 20), second);
  EXPECT_EQ(canvas->childAt(origin.x() + 55, origin.y() + 20), nullptr) << "the gap between the buttons";
  EXPECT_TRUE(second->state().disabled);

  // The same interfaces tell what the canvas draws now.
  names_[0] = "Rouvrir";
  secondDisabled_ = false;
  EXPECT_EQ(canvas->child(0), first);
  EXPECT_EQ(first->text(QAccessible::Name).toStdString(), "Rouvrir");
  EXPECT_FALSE(second->state().disabled);
  count_ = 1;
  EXPECT_EQ(canvas->childCount(), 1);
  EXPECT_FALSE(second->isValid()) << "a button no longer drawn is still read";
}

TEST_F(AccessibleCanvas, OnlyAnEnabledPartIsPressedAndOnlyByItsAction) {
  QAccessibleActionInterface* first = Canvas()->child(0)->actionInterface();
  QAccessibleActionInterface* second = Canvas()->child(1)->actionInterface();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->actionNames(), QStringList{"Appuyer"});
  EXPECT_TRUE(second->actionNames().isEmpty()) << "a disabled button offers an action";
  second->doAction("Appuyer");
  first->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(presses_, (std::vector<int>{0, 0}));
  first->doAction("Appuyer");
  first->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(presses_, (std::vector<int>{2, 0}));
}

TEST_F(AccessibleCanvas, NamesReachTheWidgetsAndOnlyCanvasesTakeAView) {
  tk::SetAccessibleName(kField, "Lieu");
  EXPECT_EQ(tk::AccessibleName(kField), "Lieu");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(tk::detail::ControlWidget(kField.id))->text(QAccessible::Name)
                .toStdString(),
            "Lieu");
  // The canvas's own name comes from the same call when its view gives none.
  tk::SetAccessibleName(kCanvas, "Barre d'outils");
  EXPECT_EQ(Canvas()->text(QAccessible::Name).toStdString(), "Barre d'outils");
  EXPECT_FALSE(tk::SetAccessibleView(kField, {}));
  EXPECT_FALSE(tk::SetAccessibleView(tk::Control{999}, {}));
}

}  // namespace
