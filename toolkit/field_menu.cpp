// SPDX-License-Identifier: GPL-3.0-or-later
// The added entries live in a filter owned by the field's widget, so they go
// with the control; the right click and the test hook build the menu alike.
#include "toolkit/field_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <memory>

#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/events.h"

namespace tk {
namespace {

constexpr const char* kMenuFilterName = "tk-field-menu";

class FieldMenu : public QObject {
 public:
  FieldMenu(int window, QLineEdit* field) : QObject(field), window_(window), field_(field) {
    setObjectName(kMenuFilterName);
  }

  void Add(const std::string& label, int item) { entries_.push_back({detail::Q(label), item}); }

  // The caller owns the menu.
  QMenu* Build() const {
    QMenu* menu = field_->createStandardContextMenu();
    menu->addSeparator();
    for (const Entry& entry : entries_) {
      QAction* action = menu->addAction(entry.label);
      const int window = window_;
      const int item = entry.item;
      // Posted, not run here: the menu is still on screen while its action
      // fires, and the command comes the way a shortcut's does.
      QObject::connect(action, &QAction::triggered, action,
                       [window, item] { PostEvent(EventMenu, Window{window}, item, 0, 0); });
    }
    return menu;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == field_ && event->type() == QEvent::ContextMenu) {
      // As QLineEdit shows its own menu: without waiting, gone once closed.
      QMenu* menu = Build();
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  struct Entry {
    QString label;
    int item;
  };
  int window_;
  QLineEdit* field_;
  std::vector<Entry> entries_;
};

FieldMenu* MenuOf(Control field) {
  QWidget* widget = detail::WidgetOf(field.id, detail::ControlKind::String);
  if (widget == nullptr) return nullptr;
  return widget->findChild<FieldMenu*>(kMenuFilterName, Qt::FindDirectChildrenOnly);
}

}  // namespace

bool AddFieldMenuItem(Control field, const std::string& label, MenuItem item) {
  auto* edit = qobject_cast<QLineEdit*>(detail::WidgetOf(field.id, detail::ControlKind::String));
  if (edit == nullptr) return false;
  FieldMenu* menu = MenuOf(field);
  if (menu == nullptr) {
    menu = new FieldMenu(detail::FindControl(field.id)->window, edit);
    edit->installEventFilter(menu);
  }
  menu->Add(label, item.id);
  return true;
}

namespace test {
namespace {

// The menu a right click would show: the field's own when nothing was added.
std::unique_ptr<QMenu> BuildMenu(Control field) {
  if (const FieldMenu* added = MenuOf(field)) return std::unique_ptr<QMenu>(added->Build());
  auto* edit = qobject_cast<QLineEdit*>(detail::WidgetOf(field.id, detail::ControlKind::String));
  if (edit == nullptr) return nullptr;
  return std::unique_ptr<QMenu>(edit->createStandardContextMenu());
}

}  // namespace

std::vector<std::string> FieldMenuTexts(Control field) {
  const std::unique_ptr<QMenu> menu = BuildMenu(field);
  std::vector<std::string> texts;
  if (menu == nullptr) return texts;
  for (const QAction* action : menu->actions()) texts.push_back(action->isSeparator() ? "" : detail::S(action->text()));
  return texts;
}

bool ChooseFieldMenuEntry(Control field, int index) {
  const std::unique_ptr<QMenu> menu = BuildMenu(field);
  if (menu == nullptr || index < 0 || index >= menu->actions().size()) return false;
  QAction* action = menu->actions().at(index);
  if (action->isSeparator() || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

}  // namespace test
}  // namespace tk
