// SPDX-License-Identifier: GPL-3.0-or-later
// Shortcuts are QShortcut objects owned by the window or control they belong
// to, so they go with it.
#include "toolkit/shortcuts.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <map>
#include <set>
#include <utility>

#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"

namespace tk {
namespace {

// (window, keys) -> the shortcut; a pointer reads null once its window went.
std::map<std::pair<int, QString>, QPointer<QShortcut>> g_windowShortcuts;

bool ReadKeys(const std::string& keys, QKeySequence& sequence) {
  sequence = QKeySequence(detail::Q(keys), QKeySequence::PortableText);
  return !sequence.isEmpty() && sequence[0] != QKeyCombination();
}

QString Normalised(const QKeySequence& sequence) { return sequence.toString(QKeySequence::PortableText); }

QShortcut* MakeShortcut(QWidget* owner, const QKeySequence& sequence, Qt::ShortcutContext context, int window,
                        int item) {
  auto* shortcut = new QShortcut(sequence, owner);
  shortcut->setContext(context);
  shortcut->setAutoRepeat(false);
  QObject::connect(shortcut, &QShortcut::activated, shortcut, [window, item] {
    // The toolbar posts its clicks the same way, so a command cannot tell
    // which of the two asked for it.
    PostEvent(EventMenu, Window{window}, item, 0, 0);
  });
  return shortcut;
}

}  // namespace

bool AddKeyboardShortcut(Window window, const std::string& keys, MenuItem item) {
  QWidget* widget = detail::WindowWidgetOf(window.id);
  QKeySequence sequence;
  if (widget == nullptr || !ReadKeys(keys, sequence)) return false;
  RemoveKeyboardShortcut(window, keys);
  g_windowShortcuts[{window.id, Normalised(sequence)}] =
      MakeShortcut(widget, sequence, Qt::WindowShortcut, window.id, item.id);
  return true;
}

void RemoveKeyboardShortcut(Window window, const std::string& keys) {
  QKeySequence sequence;
  if (!ReadKeys(keys, sequence)) return;
  const auto it = g_windowShortcuts.find({window.id, Normalised(sequence)});
  if (it == g_windowShortcuts.end()) return;
  delete it->second.data();
  g_windowShortcuts.erase(it);
}

bool AddControlShortcut(Control control, const std::string& keys, MenuItem item) {
  detail::ControlRecord* record = detail::FindControl(control.id);
  QKeySequence sequence;
  if (record == nullptr || record->widget == nullptr || !ReadKeys(keys, sequence)) return false;
  MakeShortcut(record->widget, sequence, Qt::WidgetWithChildrenShortcut, record->window, item.id);
  return true;
}

// Read from the widgets themselves, so that no shortcut made by any means
// can be left out.
std::vector<std::string> WindowShortcutKeys(Window window) {
  const QWidget* widget = detail::WindowWidgetOf(window.id);
  if (widget == nullptr) return {};
  std::set<std::string> keys;
  auto add = [&keys](const QList<QKeySequence>& sequences) {
    for (const QKeySequence& sequence : sequences) {
      if (!sequence.isEmpty()) keys.insert(detail::S(Normalised(sequence)));
    }
  };
  for (const QShortcut* shortcut : widget->findChildren<QShortcut*>()) {
    if (shortcut->isEnabled()) add(shortcut->keys());
  }
  for (const QAction* action : widget->findChildren<QAction*>()) {
    if (action->isEnabled()) add(action->shortcuts());
  }
  return {keys.begin(), keys.end()};
}

}  // namespace tk
