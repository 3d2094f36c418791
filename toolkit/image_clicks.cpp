// SPDX-License-Identifier: GPL-3.0-or-later
// A filter on the control's own widget, so it goes when the control does.
#include "toolkit/image_clicks.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include "toolkit/detail/control_registry.h"
#include "toolkit/events.h"

namespace tk {
namespace {

// Filters the events of one image control's widget and raises the control events for them: a
// context menu request becomes TypeRightClick, a double click of the left button
// TypeLeftDoubleClick. Both carry the position within the widget, and true then ends the event, so
// the widget's own handler does not run. Other events, a double click of another button included,
// go on to the widget.
class ClickReporter : public QObject {
 public:
  ClickReporter(int number, QObject* parent) : QObject(parent), number_(number) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) {
      const QPoint at = static_cast<QContextMenuEvent*>(event)->pos();
      detail::RaiseControlEvent(number_, TypeRightClick, 0, at.x(), at.y());
      return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        const QPoint at = mouse->position().toPoint();
        detail::RaiseControlEvent(number_, TypeLeftDoubleClick, 0, at.x(), at.y());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int number_;
};

}  // namespace

bool ReportImageClicks(Control image) {
  static constexpr const char* kName = "tk-image-clicks";
  QWidget* widget = detail::WidgetOf(image.id, detail::ControlKind::Image);
  if (widget == nullptr) return false;
  // Asked twice, a control still reports each click once.
  if (widget->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly) != nullptr) return true;
  auto* reporter = new ClickReporter(image.id, widget);
  // The search above finds the reporter by this name. Without it a second call would install
  // another filter.
  reporter->setObjectName(kName);
  widget->installEventFilter(reporter);
  return true;
}

}  // namespace tk
