// SPDX-License-Identifier: GPL-3.0-or-later
// Proposed texts: a watcher on the field that selects its text when the user
// enters it, for as long as the text is the program's.
#include "toolkit/proposed_text.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "toolkit/controls.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"

namespace tk {
namespace detail {
namespace {

constexpr const char* kWatcherName = "tk-proposed-text";

class ProposedText : public QObject {
 public:
  explicit ProposedText(QLineEdit* field) : QObject(field), field_(field) {
    setObjectName(kWatcherName);
    field->installEventFilter(this);
    QObject::connect(field, &QLineEdit::textEdited, this, [this] { proposed_.clear(); });
    QObject::connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (text != proposed_) proposed_.clear();
    });
  }

  void Propose(const QString& text) {
    // Set before the text, so that the change it makes keeps the mark.
    proposed_ = text;
    clickEntered_ = false;
    field_->setText(text);
    field_->setCursorPosition(0);
    if (text.isEmpty()) proposed_.clear();
  }
  bool Holds() const { return !proposed_.isEmpty() && field_->text() == proposed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_ || !Holds()) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
        switch (static_cast<QFocusEvent*>(event)->reason()) {
          // The press that gave the focus places the cursor once the field has
          // it: the text is selected when that click ends.
          case Qt::MouseFocusReason: clickEntered_ = true; break;
          case Qt::TabFocusReason:
          case Qt::BacktabFocusReason:
          case Qt::ShortcutFocusReason: field_->selectAll(); break;
          default: break;
        }
        return false;
      case QEvent::MouseButtonRelease:
        // A drag that picked part of the text keeps that part.
        if (clickEntered_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            !field_->hasSelectedText())
          field_->selectAll();
        clickEntered_ = false;
        return false;
      case QEvent::FocusOut: clickEntered_ = false; return false;
      default: return false;
    }
  }

 private:
  QLineEdit* field_;
  QString proposed_;
  bool clickEntered_ = false;
};

QLineEdit* FieldOf(Control control) { return qobject_cast<QLineEdit*>(WidgetOf(control.id, ControlKind::String)); }

ProposedText* WatcherOf(QLineEdit* field) {
  return dynamic_cast<ProposedText*>(field->findChild<QObject*>(kWatcherName, Qt::FindDirectChildrenOnly));
}

}  // namespace
}  // namespace detail

bool SetProposedText(Control field, const std::string& text) {
  QLineEdit* edit = detail::FieldOf(field);
  if (edit == nullptr) return false;
  detail::ProposedText* watcher = detail::WatcherOf(edit);
  if (watcher == nullptr) watcher = new detail::ProposedText(edit);
  watcher->Propose(detail::Q(text));
  return true;
}

bool HoldsProposedText(Control field) {
  QLineEdit* edit = detail::FieldOf(field);
  const detail::ProposedText* watcher = edit != nullptr ? detail::WatcherOf(edit) : nullptr;
  return watcher != nullptr && watcher->Holds();
}

}  // namespace tk
