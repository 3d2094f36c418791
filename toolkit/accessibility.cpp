// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names of controls and the factory through which Qt finds the
// interfaces of canvases that describe themselves.
#include "toolkit/accessibility.h"

#include <QAccessible>
#include <QWidget>
#include <utility>

#include "toolkit/detail/canvas_accessible.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/qt_access.h"

namespace tk {
namespace {

QAccessibleInterface* CanvasFactory(const QString&, QObject* object) { return detail::MakeCanvasAccessible(object); }

// Once per process: Qt keeps factories for good and asks each of them in turn.
void InstallCanvasFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&CanvasFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

bool SetAccessibleView(Control canvas, AccessibleView view) {
  QWidget* widget = detail::WidgetOf(canvas.id, detail::ControlKind::Canvas);
  if (widget == nullptr) return false;
  InstallCanvasFactory();
  delete detail::AccessibleViewHolder::Of(widget);
  new detail::AccessibleViewHolder(widget, std::move(view));
  // Qt may already hold the plain widget's interface for the canvas (made
  // while the canvas was set up); dropped, the next look goes to the factory.
  if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(widget))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
  return true;
}

void AccessibleStateChanged(Control canvas, int part) {
  QWidget* widget = detail::WidgetOf(canvas.id, detail::ControlKind::Canvas);
  if (widget == nullptr || !QAccessible::isActive()) return;
  // The two states of a view that change while it is shown.
  QAccessible::State changed;
  changed.checked = true;
  changed.disabled = true;
  QAccessibleStateChangeEvent event(widget, changed);
  if (part >= 0) event.setChild(part);
  QAccessible::updateAccessibility(&event);
}

void SetAccessibleName(Control control, const std::string& name) {
  if (QWidget* widget = detail::ControlWidget(control.id)) widget->setAccessibleName(detail::Q(name));
}

std::string AccessibleName(Control control) {
  const QWidget* widget = detail::ControlWidget(control.id);
  return widget != nullptr ? detail::S(widget->accessibleName()) : std::string();
}

}  // namespace tk
