// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widgets behind numbered objects, for tests that drive them with QTest
// and for toolkit modules. nullptr when the number names nothing of that sort.
#pragma once

class QStatusBar;
class QWidget;

namespace tk::detail {

QWidget* ControlWidget(int control);
// The top-level widget of a window, and its inner area (the controls' parent).
QWidget* WindowWidgetOf(int window);
QWidget* WindowInnerWidget(int window);
QStatusBar* StatusBarWidget(int statusBar);

}  // namespace tk::detail
