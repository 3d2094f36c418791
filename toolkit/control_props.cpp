// SPDX-License-Identifier: GPL-3.0-or-later
// Properties every control shares: geometry, text, font, tooltip, colours,
// cursor, state and image, dispatched on the control's kind.
#include <QAbstractButton>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

#include "toolkit/controls.h"
#include "toolkit/choice_button.h"
#include "toolkit/detail/canvas_widget.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/night.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/control_widgets.h"
#include "toolkit/detail/date_picker.h"
#include "toolkit/detail/objects.h"
#include "toolkit/detail/screen_scale.h"
#include "toolkit/fonts.h"

namespace tk {
namespace {

using detail::ControlKind;
using detail::ControlRecord;

// toPlainText() turns no-break spaces, common in French typography before
// ":" "?" "!", into plain spaces; the raw text keeps every character and marks
// breaks with separators, which become line feeds.
QString EditorText(const QPlainTextEdit* editor) {
  QString text = editor->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

// Null for an unknown number, which lets the setters below do nothing on a control that is gone.
QWidget* Widget(int control) {
  const ControlRecord* record = detail::FindControl(control);
  return record != nullptr ? record->widget : nullptr;
}

void SetRoleColor(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, Color color) {
  // Works on a copy of the widget's own palette, so roles coloured by an earlier call keep their
  // colours. setColor without a colour group sets the active, inactive and disabled groups alike:
  // a disabled control shows the colour too.
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : roles) palette.setColor(role, detail::ToQColor(color));
  widget->setPalette(palette);
}

}  // namespace

// The handle is the widget's address, so it is good only as long as the control lives.
Handle ControlHandle(Control control) { return reinterpret_cast<Handle>(Widget(control.id)); }

// Starts from where the widget really is, not from the stored rectangle; the stored logical value
// goes to BackX along with it. An unknown control gives 0, which a caller cannot tell from a
// control at the left edge: IsControl tells them apart.
int ControlX(Control control) {
  const ControlRecord* r = detail::FindControl(control.id);
  return r != nullptr ? detail::BackX(r->widget->x(), r->logical.x()) : 0;
}

int ControlY(Control control) {
  const ControlRecord* r = detail::FindControl(control.id);
  return r != nullptr ? detail::BackY(r->widget->y(), r->logical.y()) : 0;
}

int ControlWidth(Control control) {
  const ControlRecord* r = detail::FindControl(control.id);
  return r != nullptr ? detail::BackX(r->widget->width(), r->logical.width()) : 0;
}

int ControlHeight(Control control) {
  const ControlRecord* r = detail::FindControl(control.id);
  return r != nullptr ? detail::BackY(r->widget->height(), r->logical.height()) : 0;
}

void ResizeControl(Control control, std::optional<int> xOpt, std::optional<int> yOpt, std::optional<int> wOpt, std::optional<int> hOpt) {
  // An absent value and an explicit kKeep mean the same: leave that side as it is.
  const int x = xOpt.value_or(kKeep);
  const int y = yOpt.value_or(kKeep);
  const int w = wOpt.value_or(kKeep);
  const int h = hOpt.value_or(kKeep);
  ControlRecord* record = detail::FindControl(control.id);
  if (record == nullptr) return;
  QWidget* widget = record->widget;
  // A shown canvas reports its new size at once, and a callback may free or
  // replace the control meanwhile: its kind is read before.
  const bool canvas = record->kind == detail::ControlKind::Canvas;
  // Read before record->logical is replaced, because the four getters use the old logical values.
  // Example: with x 40, width -5 and the rest absent, the control moves to x 40, keeps its y and
  // height, and gets width 0.
  const QRect now(ControlX(control), ControlY(control), ControlWidth(control), ControlHeight(control));
  record->logical = QRect(x == kKeep ? now.x() : x, y == kKeep ? now.y() : y, w == kKeep ? now.width() : std::max(w, 0),
                          h == kKeep ? now.height() : std::max(h, 0));
  widget->setGeometry(detail::ToScreen(record->logical));
  if (canvas) static_cast<detail::CanvasWidget*>(widget)->FollowSize();
}

void SetControlText(Control control, const std::string& text) {
  const ControlRecord* record = detail::FindControl(control.id);
  if (record == nullptr) return;
  const QString q = detail::Q(text);
  // Kinds without a text of their own, such as lists and progress bars, fall to the default and
  // ignore the call.
  switch (record->kind) {
    case ControlKind::Frame: static_cast<QGroupBox*>(record->widget)->setTitle(q); break;
    case ControlKind::Text:
    case ControlKind::HyperLink: static_cast<QLabel*>(record->widget)->setText(q); break;
    case ControlKind::String: {
      auto* field = static_cast<QLineEdit*>(record->widget);
      field->setText(q);
      // setText leaves the cursor at the end, which would scroll a long text to its tail; position
      // 0 shows its beginning.
      field->setCursorPosition(0);
      break;
    }
    case ControlKind::Editor: {
      // The program's own changes are not the user's edits: no change event.
      auto* editor = static_cast<QPlainTextEdit*>(record->widget);
      const QSignalBlocker quiet(editor);
      editor->setPlainText(q);
      // The text is drawn on the viewport, a child widget, so the repaint is asked of it and not
      // of the editor.
      editor->viewport()->update();
      break;
    }
    case ControlKind::Date: detail::SetPickerText(record->widget, text); break;
    case ControlKind::Button:
    case ControlKind::ImageButton: static_cast<QAbstractButton*>(record->widget)->setText(q); break;
    default: break;
  }
}

// Mirrors SetControlText kind by kind, except for lists, which can be read here but not written
// there. Unknown controls and kinds without text give "", the same as an empty field.
std::string ControlText(Control control) {
  const ControlRecord* record = detail::FindControl(control.id);
  if (record == nullptr) return {};
  switch (record->kind) {
    case ControlKind::Frame: return detail::S(static_cast<QGroupBox*>(record->widget)->title());
    case ControlKind::Text:
    case ControlKind::HyperLink: return detail::S(static_cast<QLabel*>(record->widget)->text());
    case ControlKind::String: return detail::S(static_cast<QLineEdit*>(record->widget)->text());
    case ControlKind::Editor: return detail::S(EditorText(static_cast<QPlainTextEdit*>(record->widget)));
    case ControlKind::Date: return detail::PickerText(record->widget);
    case ControlKind::Button:
    case ControlKind::ImageButton: return detail::S(static_cast<QAbstractButton*>(record->widget)->text());
    case ControlKind::List: {
      // A list's text is the first column of its selected row; with no selection the row is
      // negative and the text is "".
      const int row = ListSelectedRow(control);
      return row >= 0 ? ListCellText(control, row, 0) : std::string();
    }
    default: return {};
  }
}

void SetControlFont(Control control, Handle font) {
  if (QWidget* w = Widget(control.id)) w->setFont(detail::FontOf(font));
}

void SetControlTooltip(Control control, const std::string& text) {
  if (QWidget* w = Widget(control.id)) w->setToolTip(detail::Q(text));
}

std::string ControlTooltip(Control control) {
  const QWidget* w = Widget(control.id);
  return w != nullptr ? detail::S(w->toolTip()) : std::string();
}

void DisableControl(Control control, bool disabled) {
  // Qt disables child widgets with their parent, so disabling a container canvas also disables the
  // controls made inside it.
  if (QWidget* w = Widget(control.id)) w->setEnabled(!disabled);
}

void SetButtonPressed(Control control, bool pressed) {
  // qobject_cast passes null through, so one test covers both an unknown number and a control that
  // is no push button. Image buttons are QPushButtons too and are accepted.
  auto* button = qobject_cast<QPushButton*>(Widget(control.id));
  if (button == nullptr) return;
  // Must come before setChecked, which has no effect on a button that is not checkable. The button
  // stays checkable afterwards, so a click by the user also toggles it.
  button->setCheckable(true);
  button->setChecked(pressed);
  // A pressed-in face alone is lost under palettes whose faces are all near
  // black (the night's): the bold text shows the choice in any colours.
  QFont font = button->font();
  font.setBold(pressed);
  button->setFont(font);
}

bool ButtonPressed(Control control) {
  const auto* button = qobject_cast<QPushButton*>(Widget(control.id));
  // A button that SetButtonPressed never touched is not checkable and so reads as not pressed.
  return button != nullptr && button->isChecked();
}

void HideControl(Control control, bool hidden) {
  if (QWidget* w = Widget(control.id)) w->setHidden(hidden);
}

void SetActiveControl(Control control) {
  // In a window that is not active, Qt remembers the request and gives the focus once the window
  // becomes active.
  if (QWidget* w = Widget(control.id)) w->setFocus(Qt::OtherFocusReason);
}

bool HasKeyboardFocus(Control control) {
  QWidget* w = Widget(control.id);
  if (w == nullptr) return false;
  // The window's focus widget is kept while the window is inactive.
  const QWidget* focus = w->window()->focusWidget();
  // The focus may sit on a child of the control's widget, so a descendant counts as well. For a
  // container canvas this means that focus on a control inside it also gives true.
  return focus != nullptr && (focus == w || w->isAncestorOf(focus));
}

void SetControlColor(Control control, int slot, Color color) {
  ControlRecord* record = detail::FindControl(control.id);
  if (record == nullptr) return;
  // Stored whatever the kind and slot, even when no branch below paints it: ControlColor answers
  // from this map and not from the palette.
  record->colors[slot] = color;
  QWidget* w = record->widget;
  switch (record->kind) {
    case ControlKind::Date: detail::ApplyPickerColor(w, slot, color); return;
    case ControlKind::HyperLink:
      if (slot == ColorFront) {
        // The link repaints its text from its own two colours whenever the pointer enters or
        // leaves, so a colour put straight into the palette would be lost at the next hover. The
        // stored hover colour is passed again because SetColors replaces both; a negative one
        // becomes an invalid QColor, meaning no hover colour.
        static_cast<detail::HyperLinkLabel*>(w)->SetColors(
            detail::ToQColor(color), record->hover >= 0 ? detail::ToQColor(record->hover) : QColor());
        return;
      }
      break;
    case ControlKind::Progress:
      if (slot == ColorFront) {
        // The filled part of the bar is painted with the Highlight role, so the front colour goes
        // there. A back colour leaves the switch and takes the general path below.
        SetRoleColor(w, {QPalette::Highlight}, color);
        return;
      }
      break;
    default: break;
  }
  const bool entry = record->kind == ControlKind::String || record->kind == ControlKind::Editor ||
                     record->kind == ControlKind::List;
  const bool button = record->kind == ControlKind::Button || record->kind == ControlKind::ImageButton;
  if (slot == ColorFront) {
    // Qt widgets read their text colour from different roles: Text in entries and lists,
    // ButtonText on buttons, WindowText on labels and frames. The wrong role would leave the text
    // unchanged.
    SetRoleColor(w, {entry ? QPalette::Text : (button ? QPalette::ButtonText : QPalette::WindowText)}, color);
  } else if (slot == ColorBack) {
    // Entries and lists colour their text area only, not their frame or header.
    if (entry) {
      // AlternateBase goes with Base so that a list with alternating rows gets one colour
      // throughout.
      SetRoleColor(w, {QPalette::Base, QPalette::AlternateBase}, color);
    } else if (button) {
      SetRoleColor(w, {QPalette::Button}, color);
    } else {
      SetRoleColor(w, {QPalette::Window, QPalette::Base}, color);
      // A label or similar widget lets its parent show through unless it is told to fill its
      // background; without this the new Window colour would not be seen.
      w->setAutoFillBackground(true);
    }
  }
}

Color ControlColor(Control control, int slot) {
  const ControlRecord* record = detail::FindControl(control.id);
  if (record == nullptr) return -1;
  auto it = record->colors.find(slot);
  // -1 means that no colour was set through SetControlColor, whatever the widget shows by default.
  return it == record->colors.end() ? -1 : it->second;
}

void SetControlCursor(Control control, int cursor) {
  ControlRecord* record = detail::FindControl(control.id);
  if (record == nullptr) return;
  // Kept as given, so ControlCursor returns even a value that the switch treats as the default.
  record->cursor = cursor;
  switch (cursor) {
    case CursorArrow: record->widget->setCursor(Qt::ArrowCursor); break;
    case CursorHand: record->widget->setCursor(Qt::PointingHandCursor); break;
    case CursorCross: record->widget->setCursor(Qt::CrossCursor); break;
    // Without a cursor of its own the widget shows its parent's. This also takes the hand away
    // from a hyperlink.
    default: record->widget->unsetCursor(); break;
  }
}

int ControlCursor(Control control) {
  const ControlRecord* record = detail::FindControl(control.id);
  return record != nullptr ? record->cursor : CursorDefault;
}

void SetProgress(Control progressBar, int value) {
  const ControlRecord* record = detail::FindControl(progressBar.id);
  if (record == nullptr || record->kind != ControlKind::Progress) return;
  // QProgressBar ignores a value outside its range: on a bar from 0 to 100 holding 30, setting 120
  // leaves 30.
  static_cast<QProgressBar*>(record->widget)->setValue(value);
}

int Progress(Control progressBar) {
  const ControlRecord* record = detail::FindControl(progressBar.id);
  // The kind is checked before the cast, which itself checks nothing. The 0 for a wrong control
  // looks the same as a bar standing at 0.
  if (record == nullptr || record->kind != ControlKind::Progress) return 0;
  return static_cast<QProgressBar*>(record->widget)->value();
}

void SetDate(Control datePicker, std::int64_t date) {
  const ControlRecord* record = detail::FindControl(datePicker.id);
  if (record == nullptr || record->kind != ControlKind::Date) return;
  detail::SetPickerDate(record->widget, date);
}

std::int64_t DateOf(Control datePicker) {
  const ControlRecord* record = detail::FindControl(datePicker.id);
  // Also 0 for a control that is not a date picker, so the caller has to know the kind to read 0
  // as a date.
  if (record == nullptr || record->kind != ControlKind::Date) return 0;
  return detail::PickerDate(record->widget);
}

void SetControlImage(Control control, Image image) {
  ControlRecord* record = detail::FindControl(control.id);
  if (record == nullptr) return;
  const QImage* picture = detail::ImageObject(image.id);
  // A number with no picture behind it is stored as -1. The number is recorded for other kinds
  // too, although only image and image button controls change their look.
  record->image = picture != nullptr ? image.id : -1;
  if (record->kind == ControlKind::Image) {
    auto* label = static_cast<QLabel*>(record->widget);
    // Written on each call, also as false: a label that showed a drawing must lose the mark when
    // it gets an ordinary picture or none.
    label->setProperty(detail::kDrawingPicture, picture != nullptr && detail::IsDrawing(image.id));
    if (picture != nullptr) {
      // The pixmap is a converted copy, so later changes to the QImage show only after
      // SetControlImage is called again.
      detail::SetLabelPicture(label, QPixmap::fromImage(*picture));
    } else {
      label->clear();
    }
  } else if (record->kind == ControlKind::ImageButton) {
    auto* button = static_cast<QPushButton*>(record->widget);
    if (picture != nullptr) {
      detail::SetButtonIcon(button, QIcon(QPixmap::fromImage(*picture)));
      // A button scales a larger icon down to its icon size, which the style sets by default;
      // taking the picture's own size shows it whole.
      button->setIconSize(picture->size());
    } else {
      button->setIcon(QIcon());
    }
  }
}

Image ControlImage(Control control) {
  const ControlRecord* record = detail::FindControl(control.id);
  return Image{record != nullptr ? record->image : -1};
}

}  // namespace tk
