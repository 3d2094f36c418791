// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar as a screen reader finds it: its shown buttons, named and
// described as drawn, pressed through their action exactly as by a click.
#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include "tests/controls/toolbar/toolbar_fixture.h"
#include "toolkit/detail/qt_access.h"

namespace toolbar::test {
namespace {

class ToolbarAccess : public ToolbarTest {
 protected:
  // Four buttons, the third hidden and the fourth disabled, separators between.
  void Build(int eventKind) {
    MakeToolbar(ToolbarCaptions | ToolbarCaptionTooltips);
    const int icon = MakeIcon(kRed);
    toolbars.ToolbarAddButton(kToolbar, icon, 5, "Nouveau", "", 0);
    toolbars.ToolbarAddSeparator(kToolbar, -1);
    toolbars.ToolbarAddButton(kToolbar, icon, 6, "Enregistrer", "", 0);
    toolbars.ToolbarAddButton(kToolbar, icon, 7, "Caché", "", ToolbarItemHidden);
    toolbars.ToolbarAddButton(kToolbar, icon, 8, "Grisé", "", ToolbarItemDisabled);
    toolbars.ToolbarSetEventKind(kToolbar, eventKind);
    tk::ClearQueue();
  }
  static QAccessibleInterface* Bar() {
    return QAccessible::queryAccessibleInterface(tk::detail::ControlWidget(kToolbar));
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < Bar()->childCount(); ++i) names.push_back(Bar()->child(i)->text(QAccessible::Name).toStdString());
    return names;
  }
};

TEST_F(ToolbarAccess, ShownButtonsOnlyNamedByCaptionAndDescribedByTheTooltipOfNow) {
  Build(tk::EventMenu);
  ASSERT_EQ(Bar()->role(), QAccessible::ToolBar);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Nouveau", "Enregistrer", "Grisé"}));
  EXPECT_EQ(Bar()->child(0)->role(), QAccessible::PushButton);
  EXPECT_EQ(Bar()->child(0)->text(QAccessible::Description).toStdString(), "Nouveau");
  toolbars.ToolbarSetButtonTooltip(kToolbar, 5, "Nouveau (Ctrl+N)");
  EXPECT_EQ(Bar()->child(0)->text(QAccessible::Description).toStdString(), "Nouveau (Ctrl+N)");
  EXPECT_TRUE(Bar()->child(2)->state().disabled);
  EXPECT_TRUE(Bar()->child(2)->actionInterface()->actionNames().isEmpty());
  // Its place is where it is drawn: the cell of the second button.
  const QPoint origin = tk::detail::ControlWidget(kToolbar)->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(Bar()->child(1)->rect().topLeft(), origin + QPoint(static_cast<int>(Item(2).x), static_cast<int>(Item(2).y)));
}

// Both event kinds: a menu event of the item, or the canvas's events of the index.
TEST_F(ToolbarAccess, ThePressActionPostsWhatAClickPosts) {
  struct Case {
    int eventKind;
    std::vector<int> kinds;
    std::vector<int> objects;
  };
  const Case cases[] = {
      {tk::EventMenu, {tk::EventMenu}, {6}},
      {tk::EventControl, {tk::EventControl, tk::EventFirstCustom}, {kToolbar, kToolbar}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eventKind);
    Build(c.eventKind);
    Bar()->child(1)->actionInterface()->doAction("Appuyer");
    Bar()->child(2)->actionInterface()->doAction("Appuyer");  // disabled: nothing
    std::vector<int> kinds;
    std::vector<int> objects;
    std::vector<std::int64_t> data;
    for (const tk::Event& e : Posted()) {
      kinds.push_back(e.kind);
      objects.push_back(e.object);
      data.push_back(e.data);
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(objects, c.objects);
    EXPECT_EQ(data, std::vector<std::int64_t>(c.kinds.size(), 2)) << "the index of « Enregistrer »";
  }
}

}  // namespace
}  // namespace toolbar::test
