#include "toolkit/shortcuts.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <map>
#include <utility>

#include "toolkit/detail/common.h"
#include "toolkit/detail/qt_access.h"
#include "toolkit/events.h"

namespace tk {
namespace {

// The window owns its shortcuts: they go with it, and the pointers here
// then read null.
std::map<std::pair<int, QString>, QPointer<QShortcut>> g_shortcuts;

QString Normalised(const QKeySequence& sequence) { return sequence.toString(QKeySequence::PortableText); }

}  // namespace

bool AddKeyboardShortcut(int window, const std::string& keys, int item) {
  QWidget* widget = detail::WindowWidgetOf(window);
  const QKeySequence sequence(detail::Q(keys), QKeySequence::PortableText);
  if (widget == nullptr || sequence.isEmpty() || sequence[0] == QKeyCombination()) return false;
  RemoveKeyboardShortcut(window, keys);
  auto* shortcut = new QShortcut(sequence, widget);
  shortcut->setContext(Qt::WindowShortcut);
  shortcut->setAutoRepeat(false);
  QObject::connect(shortcut, &QShortcut::activated, shortcut, [window, item] {
    Event event;
    event.kind = EventMenu;
    event.window = window;
    event.object = item;
    RaiseEvent(event);
  });
  g_shortcuts[{window, Normalised(sequence)}] = shortcut;
  return true;
}

void RemoveKeyboardShortcut(int window, const std::string& keys) {
  const QKeySequence sequence(detail::Q(keys), QKeySequence::PortableText);
  const auto it = g_shortcuts.find({window, Normalised(sequence)});
  if (it == g_shortcuts.end()) return;
  delete it->second.data();
  g_shortcuts.erase(it);
}

}  // namespace tk
