// SPDX-License-Identifier: GPL-3.0-or-later
// Tab order over the widgets behind control numbers; see tab_order.h.
#include "toolkit/tab_order.h"

#include <QWidget>

#include "toolkit/detail/qt_access.h"

namespace tk {

void SetTabOrder(std::initializer_list<Control> order) {
  QWidget* previous = nullptr;
  for (const Control control : order) {
    QWidget* widget = detail::ControlWidget(control.id);
    if (widget == nullptr) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

}  // namespace tk
