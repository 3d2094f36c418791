// SPDX-License-Identifier: GPL-3.0-or-later
// Toolkit-private helpers shared by the Qt-side modules: fresh numbers, colour
// conversion, safe widget disposal and the dispatch state of the event queue.
#pragma once
#include <QColor>
#include <QString>
#include <string>

#include "toolkit/types.h"

class QWidget;

namespace tk::detail {

// Inside the toolkit a wanted number of -1 asks for a fresh one (tk::kFresh).
constexpr int kAny = -1;

// Numbers handed out for kFresh start here, far above the program's own numbers.
constexpr int kFirstFreshNumber = 100000;

// Returns the first number >= counter for which inUse is false, and moves the
// counter past it.
template <typename InUse>
int FreshNumber(int& counter, InUse inUse) {
  while (inUse(counter)) ++counter;
  return counter++;
}

inline QColor ToQColor(Color c) { return QColor(Red(c), Green(c), Blue(c)); }
inline Color FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }
inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// True while bound callbacks run (a widget's own handler may be on the stack).
bool InDispatch();
// Deletes a widget now, or hides it and deletes it once callbacks are done.
void DisposeWidget(QWidget* widget);
// Deletes the widgets whose deletion was put off; called when no handler runs.
void FlushDisposed();
// Empties the queue and forgets every binding (Release).
void ResetEvents();
// Stops the real clock's timers (Release).
void StopAllTimers();

}  // namespace tk::detail

namespace tk::detail {
// Stops the real clock's timers of one window (the window is closing).
void StopWindowTimers(int window);
}  // namespace tk::detail
