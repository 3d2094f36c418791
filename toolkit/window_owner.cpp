// SPDX-License-Identifier: GPL-3.0-or-later
// Windows that belong to another; see window_owner.h.
#include "toolkit/window_owner.h"

#include <QWindow>
#include <algorithm>

#include "toolkit/detail/window_widget.h"

namespace tk {

// Looks up the widgets behind two window numbers and has the first record the second as its owner,
// which also places it. Nothing happens if either is not open or both are the same.
void SetWindowOwner(Window window, Window owner, int clearTop, int clearFrom) {
  detail::WindowWidget* widget = detail::FindWindow(window.id);
  detail::WindowWidget* ownerWidget = detail::FindWindow(owner.id);
  if (widget == nullptr || ownerWidget == nullptr || widget == ownerWidget) return;
  widget->SetOwner(ownerWidget, clearTop, clearFrom);
}

// Gives number 0 for a window that is not open, the same as for one without an owner.
Window WindowOwner(Window window) {
  const detail::WindowWidget* widget = detail::FindWindow(window.id);
  return Window{widget != nullptr ? widget->Owner() : 0};
}

}  // namespace tk
