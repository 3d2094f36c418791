// SPDX-License-Identifier: GPL-3.0-or-later
// Creation of the plain controls: frame, text, field, editor, image, image
// button, button, hyperlink and progress bar.
#include "toolkit/controls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/control_widgets.h"
#include "toolkit/detail/objects.h"
#include "toolkit/events.h"

namespace tk {

namespace detail {

// Creates the plain controls and turns what the user does with them into control events. The
// creation functions share one path: BeginControl claims the wanted or a fresh number and gives
// the parent, the Qt widget is built and set up, and RegisterControl stores and shows it; without
// a parent they return control 0. Signal handlers carry only the control's number, which
// RaiseControlEvent looks up when the signal comes. Hyperlinks are labels that work out hover and
// clicks themselves, and SystemColorValue reads colours from the application's palette.
HyperLinkLabel::HyperLinkLabel(int number, const QString& text, QWidget* parent)
    : QLabel(text, parent), number_(number) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setCursor(Qt::PointingHandCursor);
}

// Takes effect at once, also while the pointer is over the link. An invalid hover colour means
// that the link does not change under the pointer.
void HyperLinkLabel::SetColors(const QColor& normal, const QColor& hover) {
  normal_ = normal;
  hover_ = hover;
  ApplyColor();
}

void HyperLinkLabel::ApplyColor() {
  QPalette p = palette();
  // The one place that chooses the colour, from hovered_ and both stored colours, so that the
  // order of hover changes and SetColors calls does not matter.
  p.setColor(QPalette::WindowText, hovered_ && hover_.isValid() ? hover_ : normal_);
  setPalette(p);
}

void HyperLinkLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  hovered_ = true;
  ApplyColor();
}

void HyperLinkLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  hovered_ = false;
  ApplyColor();
}

void HyperLinkLabel::mousePressEvent(QMouseEvent* event) {
  // QLabel's handler is not called, so the event stays accepted and does not travel on to the
  // parent, which could take the same press as its own.
  if (event->button() == Qt::LeftButton) pressed_ = true;
}

void HyperLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Qt sends the release to the widget that got the press, even when the pointer has left it. The
  // test on rect() lets the user cancel by dragging off the link before letting go.
  const bool click = pressed_ && rect().contains(event->position().toPoint());
  // Cleared before the event is raised, since a handler may free this control; no member is
  // touched after that.
  pressed_ = false;
  if (click) RaiseControlEvent(number_, TypeLeftClick);
}

}  // namespace detail

namespace {

using detail::ControlKind;

Qt::Alignment TextAlignment(int flags) {
  // Centre wins when both flags are set. The text stays at the top in each case.
  if ((flags & TextCenter) != 0) return Qt::AlignHCenter | Qt::AlignTop;
  if ((flags & TextRight) != 0) return Qt::AlignRight | Qt::AlignTop;
  return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

Control FrameControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::string& text) {
  // kAny asks for a fresh number. BeginControl writes the number really claimed back into control
  // and fills in window, so both are used only after it.
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* frame = new QGroupBox(detail::Q(text), parent);
  // Frames only surround: the controls drawn over them must get the pointer.
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  detail::RegisterControl(control, ControlKind::Frame, frame, window, x, y, w, h);
  return Control{control};
}

Control TextControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::string& text, int flags) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* label = new QLabel(detail::Q(text), parent);
  label->setAlignment(TextAlignment(flags));
  label->setWordWrap(true);
  detail::RegisterControl(control, ControlKind::Text, label, window, x, y, w, h);
  // Possible only now: the record does not exist before RegisterControl.
  detail::FindControl(control)->flags = flags;
  return Control{control};
}

Control StringControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::string& text) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* field = new QLineEdit(parent);
  // The stored text is the truth: a longer one written by another tool must
  // not come back cut from the next update. Set before the text, which the
  // default limit would cut.
  field->setMaxLength(std::numeric_limits<int>::max());
  field->setText(detail::Q(text));
  field->setCursorPosition(0);
  // Only the user's edits are reported; SetControlText stays quiet.
  const int number = control;
  // The field is the connection's context object, so the connection ends with it. The number is
  // captured by value because control is gone when the function returns.
  QObject::connect(field, &QLineEdit::textEdited, field, [number] { detail::RaiseControlEvent(number, TypeChange); });
  detail::RegisterControl(control, ControlKind::String, field, window, x, y, w, h);
  return Control{control};
}

Control EditorControl(std::optional<Control> wantedControl, int x, int y, int w, int h, bool wrap) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* editor = new QPlainTextEdit(parent);
  editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // Tab moves on to the next control, as in the other fields, and does not insert a tab character.
  editor->setTabChangesFocus(true);
  const int number = control;
  // QPlainTextEdit has no signal for user edits alone: textChanged also fires for setPlainText,
  // which is why SetControlText blocks the editor's signals.
  QObject::connect(editor, &QPlainTextEdit::textChanged, editor,
                   [number] { detail::RaiseControlEvent(number, TypeChange); });
  detail::RegisterControl(control, ControlKind::Editor, editor, window, x, y, w, h);
  return Control{control};
}

Control ImageControl(std::optional<Control> wantedControl, int x, int y, int w, int h, Image image) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const int number = control;
  detail::RegisterControl(control, ControlKind::Image, label, window, x, y, w, h);
  // Has to follow RegisterControl, because SetControlImage finds the label through its record.
  SetControlImage(Control{number}, image);
  return Control{number};
}

Control ImageButtonControl(std::optional<Control> wantedControl, int x, int y, int w, int h, Image image) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* button = new QPushButton(parent);
  const int number = control;
  // clicked also comes from the keyboard, so Space on the focused button raises TypeLeftClick like
  // the mouse.
  QObject::connect(button, &QPushButton::clicked, button, [number] { detail::RaiseControlEvent(number, TypeLeftClick); });
  detail::RegisterControl(control, ControlKind::ImageButton, button, window, x, y, w, h);
  SetControlImage(Control{number}, image);
  return Control{number};
}

Control ButtonControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::string& text) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* button = new QPushButton(detail::Q(text), parent);
  const int number = control;
  QObject::connect(button, &QPushButton::clicked, button, [number] { detail::RaiseControlEvent(number, TypeLeftClick); });
  detail::RegisterControl(control, ControlKind::Button, button, window, x, y, w, h);
  return Control{control};
}

Control HyperLinkControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::string& text, Color hoverColor) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* link = new detail::HyperLinkLabel(control, detail::Q(text), parent);
  // The normal colour is read once, at creation. A negative hoverColor becomes an invalid QColor,
  // which ApplyColor takes as no hover colour.
  link->SetColors(detail::ToQColor(SystemColorValue(SysWindowText)),
                  hoverColor >= 0 ? detail::ToQColor(hoverColor) : QColor());
  detail::RegisterControl(control, ControlKind::HyperLink, link, window, x, y, w, h);
  detail::ControlRecord* record = detail::FindControl(control);
  // Kept so that SetControlColor can hand it back to the label when only the normal colour
  // changes.
  record->hover = hoverColor;
  // Matches the hand that the label's constructor set, so that ControlCursor reports what is
  // shown.
  record->cursor = CursorHand;
  return Control{control};
}

Control ProgressBarControl(std::optional<Control> wantedControl, int x, int y, int w, int h, int minimum, int maximum) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* bar = new QProgressBar(parent);
  // A maximum below the minimum is raised to it: 10 and 5 give the range 10 to 10. A range of 0 to
  // 0 makes Qt show its busy indicator.
  bar->setRange(minimum, maximum > minimum ? maximum : minimum);
  bar->setValue(minimum);
  bar->setTextVisible(false);
  detail::RegisterControl(control, ControlKind::Progress, bar, window, x, y, w, h);
  return Control{control};
}

// -1 for an unknown control; a link made without a hover colour returns the negative value it was
// given.
Color HyperLinkHoverColor(Control control) {
  const detail::ControlRecord* record = detail::FindControl(control.id);
  return record != nullptr ? record->hover : -1;
}

Color SystemColorValue(int which) {
  // Colours may be asked for before the application object exists; a default QPalette answers
  // then.
  const QPalette palette = QCoreApplication::instance() != nullptr ? QApplication::palette() : QPalette();
  QPalette::ColorRole role = QPalette::Window;
  switch (which) {
    case SysMenu: role = QPalette::Window; break;
    case SysMenuHighlight: role = QPalette::Highlight; break;
    case SysButtonShadow: role = QPalette::Dark; break;
    case SysButtonText: role = QPalette::ButtonText; break;
    case Sys3DLight: role = QPalette::Midlight; break;
    case SysWindowFrame: role = QPalette::Shadow; break;
    case SysWindowText: role = QPalette::WindowText; break;
    case SysWindow: role = QPalette::Base; break;
    // An unlisted number gives -1, which ControlColor also uses for no colour.
    default: return -1;
  }
  // The Active group is named so that the answer does not depend on whether a window is active or
  // disabled.
  return detail::FromQColor(palette.color(QPalette::Active, role));
}

}  // namespace tk
