// SPDX-License-Identifier: GPL-3.0-or-later
// The search field: a line edit that the Find key reaches from anywhere in
// its window and that Escape empties.
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <limits>

#include "toolkit/controls.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/events.h"
#include "toolkit/search_field.h"

namespace tk {
namespace detail {
namespace {

class SearchField : public QLineEdit {
 public:
  SearchField(int number, QWidget* parent) : QLineEdit(parent), number_(number) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // An empty field lets Escape go on to the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !text().isEmpty()) {
      clear();
      RaiseControlEvent(number_, TypeChange);
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  int number_;
};

}  // namespace
}  // namespace detail

Control SearchControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::string& placeholder) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* field = new detail::SearchField(control, parent);
  field->setMaxLength(std::numeric_limits<int>::max());
  field->setPlaceholderText(detail::Q(placeholder));
  const int number = control;
  QObject::connect(field, &QLineEdit::textEdited, field, [number] { detail::RaiseControlEvent(number, TypeChange); });
  // The shortcut belongs to the field, so it goes when the field is freed.
  auto* find = new QShortcut(QKeySequence::Find, field);
  find->setContext(Qt::WindowShortcut);
  QObject::connect(find, &QShortcut::activated, field, [field] {
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
  });
  detail::RegisterControl(control, detail::ControlKind::String, field, window, x, y, w, h);
  return Control{control};
}

std::string ControlPlaceholder(Control control) {
  auto* field = qobject_cast<QLineEdit*>(detail::WidgetOf(control.id, detail::ControlKind::String));
  return field != nullptr ? detail::S(field->placeholderText()) : std::string();
}

void SetControlPlaceholder(Control control, const std::string& placeholder) {
  auto* field = qobject_cast<QLineEdit*>(detail::WidgetOf(control.id, detail::ControlKind::String));
  if (field != nullptr) field->setPlaceholderText(detail::Q(placeholder));
}

}  // namespace tk
