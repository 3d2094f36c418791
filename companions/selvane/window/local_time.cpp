// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/selvane/window/local_time.h"

#include <QTimeZone>
#include <cmath>

#include "astro/calendar.h"
#include "toolkit/clock.h"

namespace selvane {

// Converts between UT Julian Days and Qt date-times in the system time zone, and turns those into
// French text. Both directions pass through milliseconds since the Unix epoch, 86400000 to a day,
// shifted by moon::kUnixEpochJd. A printed instant is first rounded to the minute, then split into
// local date, time and zone abbreviation.
double JulianDayFromDateTime(const QDateTime& t) {
  return moon::kUnixEpochJd + static_cast<double>(t.toMSecsSinceEpoch()) / 86400000.0;
}

double JulianDayOfToolkitClock() {
  const std::int64_t now = tk::Now();
  const QDateTime local(QDate(tk::DateYear(now), tk::DateMonth(now), tk::DateDay(now)),
                        QTime(tk::DateHour(now), tk::DateMinute(now), tk::DateSecond(now)), QTimeZone::systemTimeZone());
  return JulianDayFromDateTime(local);
}

QDateTime LocalFromJulianDay(double jdUt) {
  // Rounded, not truncated: a double near 2.4 million days resolves only some 40 microseconds, so
  // truncation could land one millisecond early.
  const auto ms = static_cast<qint64>(std::llround((jdUt - moon::kUnixEpochJd) * 86400000.0));
  return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::systemTimeZone());
}

QDateTime LocalMinute(double jdUt) {
  // A day has 1440 minutes, so this falls on whole UT minutes: 14:03:40 becomes 14:04, and
  // 23:59:40 moves to the next date.
  return LocalFromJulianDay(std::round(jdUt * 1440.0) / 1440.0);
}

double LocalDayStart(const QDate& day) {
  return JulianDayFromDateTime(day.startOfDay(QTimeZone::systemTimeZone()));
}

QString FrenchMonthName(int month) {
  static const char* const kNames[] = {"janvier", "février", "mars",      "avril",
                                       "mai",     "juin",    "juillet",   "août",
                                       "septembre", "octobre", "novembre", "décembre"};
  // A month outside 1 to 12 gives an empty string rather than an index past the table.
  return month >= 1 && month <= 12 ? QString::fromUtf8(kNames[month - 1]) : QString();
}

QString FrenchWeekdayName(int dayOfWeek) {
  static const char* const kNames[] = {"lundi", "mardi",  "mercredi", "jeudi",
                                       "vendredi", "samedi", "dimanche"};
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(kNames[dayOfWeek - 1]) : QString();
}

QString FormatLocalInstant(double jdUt) {
  const QDateTime t = LocalMinute(jdUt);
  const QDate d = t.date();
  return QStringLiteral("%1 %2 %3 %4 à %5 (%6)")
      .arg(FrenchWeekdayName(d.dayOfWeek()))
      .arg(d.day())
      .arg(FrenchMonthName(d.month()))
      .arg(d.year())
      .arg(t.time().toString(QStringLiteral("HH:mm")))
      .arg(t.timeZoneAbbreviation());
}

}  // namespace selvane
