// SPDX-License-Identifier: GPL-3.0-or-later
// The date picker: a QDateTimeEdit with a drop-down calendar, showing its date
// through a mask such as "%dd/%mm/%yyyy".
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cctype>

#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/detail/date_picker.h"
#include "toolkit/events.h"

namespace tk {
namespace detail {
namespace {

class DatePicker : public QDateTimeEdit {
 public:
  DatePicker(const std::string& mask, QWidget* parent) : QDateTimeEdit(parent), mask_(mask) {
    setCalendarPopup(true);
    // Dates are wall-clock values: in UTC no daylight-saving change skips any.
    setTimeSpec(Qt::UTC);
    setDateTimeRange(QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC),
                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    setDisplayFormat(Q(QtDateFormat(mask)));
    lineEdit()->installEventFilter(this);
  }
  const std::string& Mask() const { return mask_; }
  // The date the picker holds, in its mask: a half-typed section still on
  // the screen is not part of it.
  QString AcceptedText() const { return textFromDateTime(dateTime()); }

 protected:
  // Qt moves on to the next section by itself once a typed section can take
  // no further digit ("25", "5"); the Tab a user presses after the day, as on
  // any date field, then means that same move and must not skip the month.
  bool focusNextPrevChild(bool next) override {
    if (next && movedOn_) {
      movedOn_ = false;
      setSelectedSection(currentSection());
      return true;
    }
    movedOn_ = false;
    return QDateTimeEdit::focusNextPrevChild(next);
  }

  void keyPressEvent(QKeyEvent* event) override {
    // Shift, AltGr and the like arrive as presses of their own before the
    // key they change: on a French keyboard '/', '.' and the top-row digits
    // all come after one. They type nothing, so they must not make the
    // picker forget that the last digit already moved on.
    if (IsModifierKey(event->key())) {
      QDateTimeEdit::keyPressEvent(event);
      return;
    }
    if (IsSeparator(*event)) {
      // Qt moves on only for the mask's own separator; any other is taken
      // as a character, refused, and the digits after it land in the wrong
      // section, making another date. Every separator moves on to the next
      // section, and does nothing after the last one.
      event->accept();
      if (currentSectionIndex() + 1 < sectionCount()) {
        focusNextPrevChild(true);
      }
      movedOn_ = false;
      return;
    }
    const bool digit = !event->text().isEmpty() && event->text().at(0).isDigit();
    // Ctrl+A selected the whole date: what is typed now is a whole date, from
    // its first section, not a digit for the section the cursor was left in
    // while the other sections keep their old values.
    if (digit && WholeTextSelected()) setSelectedSection(sectionAt(0));
    const int before = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    movedOn_ = digit && currentSectionIndex() != before;
  }

  // A click in the text picks the day, month or year under the pointer as a
  // whole, so that what is typed next replaces it instead of being refused
  // as a third digit. (The click lands on the inner line edit.)
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) movedOn_ = false;
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
      setSelectedSection(sectionAt(SectionIndexAt(lineEdit()->cursorPosition())));
    }
    return QDateTimeEdit::eventFilter(watched, event);
  }

  void focusInEvent(QFocusEvent* event) override {
    movedOn_ = false;
    QDateTimeEdit::focusInEvent(event);
  }

 private:
  static bool IsModifierKey(int key) {
    switch (key) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Meta:
      case Qt::Key_Alt:
      case Qt::Key_AltGr:
      case Qt::Key_CapsLock:
      case Qt::Key_NumLock:
      case Qt::Key_ScrollLock:
      case Qt::Key_Super_L:
      case Qt::Key_Super_R:
      case Qt::Key_Hyper_L:
      case Qt::Key_Hyper_R:
      case Qt::Key_Mode_switch: return true;
      default: return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
    }
  }

  // One character that people put between the parts of a date or a time, or
  // one of the mask's own, typed without Ctrl, Alt or Meta (those make
  // shortcuts); Shift and the keypad change nothing.
  bool IsSeparator(const QKeyEvent& event) const {
    if (event.text().size() != 1 || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      return false;
    }
    const QChar c = event.text().at(0);
    if (c.isLetterOrNumber() || !c.isPrint()) return false;
    return QStringLiteral("/.-,: ").contains(c) || displayFormat().contains(c);
  }

  bool WholeTextSelected() const {
    const QLineEdit* edit = lineEdit();
    return !edit->text().isEmpty() && edit->selectionStart() == 0 && edit->selectedText().size() == edit->text().size();
  }

  // The index of the section that holds text position at.
  int SectionIndexAt(int at) const {
    const QString shown = text();
    int index = 0;
    for (int i = 0; i < at && i < shown.size(); ++i) {
      if (!shown.at(i).isDigit() && i + 1 < shown.size() && shown.at(i + 1).isDigit()) ++index;
    }
    return std::min(index, sectionCount() - 1);
  }

  std::string mask_;
  bool movedOn_ = false;  // the last digit typed moved on to the next section
};

struct Token {
  const char* mask;
  const char* qt;
};
constexpr Token kTokens[] = {{"%yyyy", "yyyy"}, {"%yy", "yy"}, {"%mm", "MM"}, {"%dd", "dd"},
                             {"%hh", "HH"},     {"%ii", "mm"}, {"%ss", "ss"}};

bool NeedsQuoting(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '\''; }

void SetColor(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, Color color) {
  if (widget == nullptr) return;
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : roles) palette.setColor(role, ToQColor(color));
  widget->setPalette(palette);
}

}  // namespace

std::string QtDateFormat(const std::string& mask) {
  std::string out;
  std::string literal;  // pending run of plain characters
  auto flush = [&] {
    if (literal.empty()) return;
    bool quote = false;
    for (char c : literal) quote = quote || NeedsQuoting(c);
    if (quote) {
      out += '\'';
      for (char c : literal) out += c == '\'' ? std::string("''") : std::string(1, c);
      out += '\'';
    } else {
      out += literal;
    }
    literal.clear();
  };
  for (std::size_t i = 0; i < mask.size();) {
    bool matched = false;
    for (const Token& token : kTokens) {
      const std::size_t length = std::char_traits<char>::length(token.mask);
      if (mask.compare(i, length, token.mask) == 0) {
        flush();
        out += token.qt;
        i += length;
        matched = true;
        break;
      }
    }
    if (!matched) literal += mask[i++];
  }
  flush();
  return out;
}

void SetPickerDate(QWidget* picker, std::int64_t date) {
  auto* edit = static_cast<DatePicker*>(picker);
  const QDateTime value(QDate(DateYear(date), DateMonth(date), DateDay(date)),
                        QTime(DateHour(date), DateMinute(date), DateSecond(date)), Qt::UTC);
  if (!value.isValid()) return;
  const QSignalBlocker quiet(edit);
  edit->setDateTime(value);
}

std::int64_t PickerDate(QWidget* picker) {
  const QDateTime value = static_cast<DatePicker*>(picker)->dateTime();
  return MakeDate(value.date().year(), value.date().month(), value.date().day(), value.time().hour(),
                  value.time().minute(), value.time().second());
}

void SetPickerText(QWidget* picker, const std::string& text) {
  std::int64_t date = 0;
  if (ParseDate(static_cast<DatePicker*>(picker)->Mask(), text, date)) SetPickerDate(picker, date);
}

std::string PickerText(QWidget* picker) { return S(static_cast<DatePicker*>(picker)->AcceptedText()); }

void ApplyPickerColor(QWidget* picker, int slot, Color color) {
  auto* edit = static_cast<DatePicker*>(picker);
  QCalendarWidget* calendar = edit->calendarWidget();
  QWidget* title = calendar != nullptr ? calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar")) : nullptr;
  QWidget* month = calendar != nullptr ? calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview")) : nullptr;
  switch (slot) {
    case ColorFront: SetColor(edit, {QPalette::Text}, color); break;
    case ColorBack: SetColor(edit, {QPalette::Base}, color); break;
    // The navigation bar paints itself with the highlight role.
    case ColorTitleBack: SetColor(title, {QPalette::Highlight, QPalette::Window, QPalette::Button}, color); break;
    case ColorTitleFront: SetColor(title, {QPalette::HighlightedText, QPalette::ButtonText, QPalette::WindowText}, color); break;
    case ColorCalendarBack: SetColor(calendar, {QPalette::Window}, color); break;
    case ColorMonthBack: SetColor(month, {QPalette::Base, QPalette::AlternateBase}, color); break;
    default: break;
  }
}

}  // namespace detail

Control DateControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::string& mask, std::int64_t date) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* picker = new detail::DatePicker(mask, parent);
  detail::SetPickerDate(picker, date);
  const int number = control;
  QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, picker,
                   [number] { detail::RaiseControlEvent(number, TypeChange); });
  detail::RegisterControl(control, detail::ControlKind::Date, picker, window, x, y, w, h);
  return Control{control};
}

}  // namespace tk
