// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/selvane/window/month_calendar.h"

#include <QPainter>
#include <QTimeZone>
#include <algorithm>

#include "astro/illumination.h"
#include "companions/selvane/window/local_time.h"
#include "companions/selvane/window/moon_drawing.h"
#include "companions/selvane/window/palette.h"

namespace selvane {
namespace {

// Works out the Moon data of one month's local days and paints them as a grid with Monday first,
// under a row of weekday names. ShowMonth computes the days once and painting only reads them; the
// setters store their value and ask for a repaint. Each day's cell follows from the weekday of the
// 1st.
constexpr int kHeader = 24;
constexpr int kColumns = 7;
// Six rows hold the longest case: a 31-day month starting on a Sunday leaves 6 cells blank and
// ends in cell 37 of 42.
constexpr int kRows = 6;

}  // namespace

std::vector<CalendarDay> MonthDays(int year, int month) {
  std::vector<CalendarDay> days;
  const QDate first(year, month, 1);
  // A month such as 13 gives an empty list.
  if (!first.isValid()) return days;
  for (QDate d = first; d.month() == month; d = d.addDays(1)) {
    // Shifted by half a minute so that a phase goes to the day of its
    // printed (rounded) time.
    const double half = 30.0 / 86400.0;
    // A phase at 23:59:40 prints as 00:00, and the next day's span, starting at 23:59:30, is the
    // one that holds it. Both ends shift alike, so the days still meet without gap or overlap.
    const double start = LocalDayStart(d) - half;
    const double end = LocalDayStart(d.addDays(1)) - half;
    const double noon = JulianDayFromDateTime(QDateTime(d, QTime(12, 0), QTimeZone::systemTimeZone()));
    const moon::MoonState s = moon::MoonAt(noon);
    CalendarDay day;
    day.date = d;
    day.fraction = s.fraction;
    day.waxing = s.waxing;
    day.phaseName = QString::fromUtf8(moon::PhaseNameOfDay(start, end));
    const auto events = moon::PhasesBetween(start, end);
    // Principal phases lie about a week apart, so one day has room for one at most.
    if (!events.empty()) day.principal = events.front();
    days.push_back(day);
  }
  return days;
}

MonthCalendar::MonthCalendar(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background before painting, so paintEvent must fill the whole widget
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ShowMonth(2000, 1);
}

void MonthCalendar::ShowMonth(int year, int month) {
  year_ = year;
  month_ = month;
  days_ = MonthDays(year, month);
  update();
}

void MonthCalendar::SetToday(const QDate& today) {
  today_ = today;
  update();
}

void MonthCalendar::SetSouthern(bool southern) {
  southern_ = southern;
  update();
}

QSize MonthCalendar::sizeHint() const { return {7 * 104, kHeader + 6 * 96}; }
QSize MonthCalendar::minimumSizeHint() const { return {7 * 72, kHeader + 6 * 72}; }

// Qt counts Monday as 1 and Sunday as 7; the columns run from 0 to 6.
int MonthCalendar::FirstColumn() const { return QDate(year_, month_, 1).dayOfWeek() - 1; }

QRect MonthCalendar::CellOf(int day) const {
  const int index = FirstColumn() + day - 1;
  const double w = width() / static_cast<double>(kColumns);
  const double h = (height() - kHeader) / static_cast<double>(kRows);
  const int col = index % kColumns, row = index / kColumns;
  // Sizes are differences of truncated edges, so neighbours touch exactly. At a width of 1000,
  // column 0 spans 0 to 142 and column 1 spans 142 to 285, one pixel wider.
  return QRect(static_cast<int>(col * w), kHeader + static_cast<int>(row * h),
               static_cast<int>((col + 1) * w) - static_cast<int>(col * w),
               static_cast<int>((row + 1) * h) - static_cast<int>(row * h));
}

void MonthCalendar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kNightBackground);
  const double w = width() / static_cast<double>(kColumns);

  QFont small = font();
  small.setPointSizeF(std::max(7.0, font().pointSizeF() - 1.5));
  p.setPen(kDimText);
  for (int c = 0; c < kColumns; ++c) {
    const QRectF head(c * w, 0, w, kHeader);
    p.drawText(head, Qt::AlignCenter, FrenchWeekdayName(c + 1).left(3) + QStringLiteral("."));
  }

  for (const CalendarDay& day : days_) {
    const QRect cell = CellOf(day.date.day()).adjusted(2, 2, -2, -2);
    const bool principal = day.principal.has_value();
    p.setPen(Qt::NoPen);
    p.setBrush(principal ? kPrincipalCell : kCell);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawRoundedRect(cell, 5, 5);
    // Until SetToday is called today_ is a null date, which equals no day of the month.
    if (day.date == today_) {
      p.setPen(QPen(kAccent, 2));
      p.setBrush(Qt::NoBrush);
      // The inset of one pixel keeps the two-pixel pen, centred on its outline, inside the cell.
      p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 5, 5);
    }

    p.setFont(font());
    p.setPen(principal ? kBrightText : kText);
    p.drawText(cell.adjusted(6, 3, -4, 0), Qt::AlignLeft | Qt::AlignTop,
               QString::number(day.date.day()));

    // The lower two fifths are for text and the disc takes what is left, with a floor of 10
    // pixels. A cell of 100 by 92 gives 36 for text and a disc of 48.
    const int textHeight = cell.height() * 2 / 5;
    const int size = std::max(10, std::min(cell.width() - 24, cell.height() - textHeight - 8));
    const QRectF disc(cell.center().x() - size / 2.0, cell.top() + 6, size, size);
    PaintMoon(p, disc, MoonLook{day.fraction, day.waxing, southern_}, false);

    p.setFont(small);
    p.setPen(principal ? kBrightText : kDimText);
    QString text = day.phaseName;
    if (principal)
      text += QStringLiteral("\n") + LocalMinute(day.principal->jdUt).time().toString("HH:mm");
    p.drawText(QRect(cell.left() + 2, cell.bottom() - textHeight, cell.width() - 4, textHeight),
               Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text);
  }
}

}  // namespace selvane
