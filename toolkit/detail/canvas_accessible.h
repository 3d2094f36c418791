// SPDX-License-Identifier: GPL-3.0-or-later
// The accessibility interfaces of a canvas that was given an AccessibleView:
// the canvas answers with the view's own part, its parts become its children.
#pragma once
#include <QObject>

#include "toolkit/accessibility.h"

class QAccessibleInterface;
class QWidget;

namespace tk::detail {

// Kept as a child object of the canvas, so that the view goes with it.
class AccessibleViewHolder : public QObject {
 public:
  AccessibleViewHolder(QWidget* canvas, AccessibleView view);
  // The holder of a canvas, nullptr when it has no view.
  static AccessibleViewHolder* Of(const QObject* canvas);

  AccessiblePart Self() const;
  std::vector<AccessiblePart> Parts() const;

 private:
  AccessibleView view_;
};

// The interface Qt asks the factory for; nullptr for an object without a view.
QAccessibleInterface* MakeCanvasAccessible(QObject* object);

}  // namespace tk::detail
