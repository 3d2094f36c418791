// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a canvas are virtual children: they have no widget, so each is
// an interface registered with Qt's cache under an id that the canvas's own
// interface keeps, and forgets with it. Every answer reads the view again.
#include "toolkit/detail/canvas_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/detail/common.h"

namespace tk::detail {
namespace {

// Answers accessibility queries about a canvas and its parts from a view kept by a holder object,
// a direct child of the canvas found under this name. The factory at the end makes an interface
// only for a widget that already has such a holder, so the holder must be attached first. The
// canvas interface makes a part's interface when that child is first asked for. A part interface
// stores just the canvas and an index, and looks the part up through the holder for its answers.
// Requests to act pass a name check before they reach the press callback.
constexpr const char* kHolderName = "tk-accessible-view";

QAccessible::Role RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Client: return QAccessible::Client;
    case AccessibleRole::ToolBar: return QAccessible::ToolBar;
    case AccessibleRole::PushButton: return QAccessible::PushButton;
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
  }
  return QAccessible::Client;
}

// Adds to the state it is given, so the canvas can start from its widget's state and a part from
// an empty one.
QAccessible::State StateOf(const AccessiblePart& part, QAccessible::State state) {
  if (part.role == AccessibleRole::CheckBox) {
    state.checkable = true;
    state.checked = part.checked;
  }
  if (part.disabled) {
    state.disabled = true;
    // The widget's own state may already say focusable, so it has to be cleared here and not
    // merely left unset.
    state.focusable = false;
  }
  return state;
}

// The action's name is the French word itself: Qt's AT-SPI bridge hands the
// names of actionNames() to the tools as they are, never the localized ones.
QString ActionOf(const AccessiblePart& part) {
  // An empty name means no action. Asks() refuses on it, so its callers can call press without
  // testing it again.
  if (!part.press || part.disabled) return {};
  return Q(part.role == AccessibleRole::CheckBox ? kToggleActionName : kPressActionName);
}

// Whether asked names the part's action: by its name, or by Qt's own name for
// it, with which Qt-side tools ask.
bool Asks(const QString& asked, const AccessiblePart& part) {
  const QString action = ActionOf(part);
  // Tested before Qt's own names are compared: otherwise a disabled button would still answer to
  // Qt's press action.
  if (action.isEmpty() || asked.isEmpty()) return false;
  if (asked == action) return true;
  return asked == (part.role == AccessibleRole::CheckBox ? QAccessibleActionInterface::toggleAction()
                                                         : QAccessibleActionInterface::pressAction());
}

QRect PartRect(const QWidget* canvas, const AccessiblePart& part) {
  // A part without a width or a height stands for the whole canvas: one of 0 by 20 on a canvas of
  // 300 by 100 reports 300 by 100.
  if (part.width <= 0 || part.height <= 0) return QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
  return QRect(canvas->mapToGlobal(QPoint(part.x, part.y)), QSize(part.width, part.height));
}

// A part is identified by its index alone. If the view reorders its parts, the same interface
// describes whichever part now stands at that index; if the list becomes too short, the interface
// turns invalid until it is long enough again.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PartAccessible(QWidget* canvas, int index) : canvas_(canvas), index_(index) {}

  bool isValid() const override { return Part().has_value(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return canvas_ ? QAccessible::queryAccessibleInterface(canvas_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    const std::optional<AccessiblePart> part = Part();
    if (!part) return {};
    if (t == QAccessible::Name) return Q(part->name);
    if (t == QAccessible::Description) return Q(part->description);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const std::optional<AccessiblePart> part = Part();
    return part ? PartRect(canvas_, *part) : QRect();
  }
  QAccessible::Role role() const override {
    const std::optional<AccessiblePart> part = Part();
    return part ? RoleOf(part->role) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    const std::optional<AccessiblePart> part = Part();
    if (!part) {
      state.invalid = true;
      return state;
    }
    // The canvas is not null here, since Part() gives a value only while it exists.
    if (!canvas_->isVisible()) state.invisible = true;
    return StateOf(*part, state);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: the class has two interface bases at different addresses, and the void
    // pointer must hold that of the action base.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    const std::optional<AccessiblePart> part = Part();
    const QString action = part ? ActionOf(*part) : QString();
    return action.isEmpty() ? QStringList() : QStringList{action};
  }
  QString localizedActionName(const QString& action) const override { return action; }
  void doAction(const QString& action) override {
    const std::optional<AccessiblePart> part = Part();
    // The part is a local copy, so the callback does not depend on the view's list staying as it
    // was.
    if (part && Asks(action, *part)) part->press();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  std::optional<AccessiblePart> Part() const {
    const AccessibleViewHolder* holder = canvas_ ? AccessibleViewHolder::Of(canvas_.data()) : nullptr;
    if (holder == nullptr) return std::nullopt;
    std::vector<AccessiblePart> parts = holder->Parts();
    // An index past the end is an ordinary case, met when the view has lost parts: index 3 with
    // three parts left gives no part.
    if (index_ < 0 || static_cast<std::size_t>(index_) >= parts.size()) return std::nullopt;
    return std::move(parts[static_cast<std::size_t>(index_)]);
  }

  // Becomes null when the canvas is destroyed, after which the part reports itself invalid.
  QPointer<QWidget> canvas_;
  int index_;
};

class CanvasAccessible : public QAccessibleWidget {
 public:
  explicit CanvasAccessible(QWidget* canvas) : QAccessibleWidget(canvas, QAccessible::Client) {}
  ~CanvasAccessible() override {
    // Qt's cache owns the registered interfaces, so they are deleted through their ids and not by
    // pointer.
    for (const QAccessible::Id id : partIds_) QAccessible::deleteAccessibleInterface(id);
  }

  QString text(QAccessible::Text t) const override {
    const AccessiblePart self = Self();
    if (t == QAccessible::Name && !self.name.empty()) return Q(self.name);
    if (t == QAccessible::Description && !self.description.empty()) return Q(self.description);
    return QAccessibleWidget::text(t);
  }
  QAccessible::Role role() const override { return RoleOf(Self().role); }
  QAccessible::State state() const override { return StateOf(Self(), QAccessibleWidget::state()); }

  int childCount() const override { return static_cast<int>(Parts().size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Fills every gap up to the index, so that a position in partIds_ equals the part's index:
    // asking for child 2 first registers 0, 1 and 2. The ids stay when the view shrinks and serve
    // again if it grows.
    while (partIds_.size() <= static_cast<std::size_t>(index)) {
      const int next = static_cast<int>(partIds_.size());
      partIds_.push_back(QAccessible::registerAccessibleInterface(new PartAccessible(widget(), next)));
    }
    return QAccessible::accessibleInterface(partIds_[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < partIds_.size(); ++i) {
      // Compares only with interfaces already made, and makes none for the search.
      if (QAccessible::accessibleInterface(partIds_[i]) == child) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const std::vector<AccessiblePart> parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // The point is in screen coordinates, as is PartRect. A part without width is skipped,
      // because its rectangle would be the whole canvas and hide the parts after it. Where parts
      // overlap, the first in the list wins.
      if (parts[i].width > 0 && PartRect(widget(), parts[i]).contains(x, y)) return child(static_cast<int>(i));
    }
    return nullptr;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    const QString action = ActionOf(Self());
    // The canvas's own action comes before those Qt gives the widget.
    if (!action.isEmpty()) names.prepend(action);
    return names;
  }
  QString localizedActionName(const QString& action) const override {
    return action == ActionOf(Self()) ? action : QAccessibleWidget::localizedActionName(action);
  }
  void doAction(const QString& action) override {
    const AccessiblePart self = Self();
    if (Asks(action, self)) {
      self.press();
      return;
    }
    // Names that are not the canvas's own action go to the widget.
    QAccessibleWidget::doAction(action);
  }

 private:
  AccessiblePart Self() const {
    const AccessibleViewHolder* holder = AccessibleViewHolder::Of(widget());
    return holder != nullptr ? holder->Self() : AccessiblePart{};
  }
  std::vector<AccessiblePart> Parts() const {
    const AccessibleViewHolder* holder = AccessibleViewHolder::Of(widget());
    return holder != nullptr ? holder->Parts() : std::vector<AccessiblePart>{};
  }

  // Index -> id of the part's interface, made on first demand.
  mutable std::vector<QAccessible::Id> partIds_;
};

}  // namespace

// Being a child of the canvas lets Of() find the holder and ends its life with the canvas.
AccessibleViewHolder::AccessibleViewHolder(QWidget* canvas, AccessibleView view)
    : QObject(canvas), view_(std::move(view)) {
  setObjectName(QString::fromLatin1(kHolderName));
}

AccessibleViewHolder* AccessibleViewHolder::Of(const QObject* canvas) {
  if (canvas == nullptr) return nullptr;
  // Direct children only, so that a canvas nested inside this one does not lend it its holder. The
  // cast gives null for an object of another type with the same name.
  return dynamic_cast<AccessibleViewHolder*>(
      canvas->findChild<QObject*>(QString::fromLatin1(kHolderName), Qt::FindDirectChildrenOnly));
}

AccessiblePart AccessibleViewHolder::Self() const { return view_.self ? view_.self() : AccessiblePart{}; }

std::vector<AccessiblePart> AccessibleViewHolder::Parts() const {
  return view_.parts ? view_.parts() : std::vector<AccessiblePart>{};
}

QAccessibleInterface* MakeCanvasAccessible(QObject* object) {
  // The widget test comes first because the static_cast below relies on it.
  if (object == nullptr || !object->isWidgetType() || AccessibleViewHolder::Of(object) == nullptr) return nullptr;
  return new CanvasAccessible(static_cast<QWidget*>(object));
}

}  // namespace tk::detail
