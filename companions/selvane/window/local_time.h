// SPDX-License-Identifier: GPL-3.0-or-later
// UT Julian Days in the observer's civil time (system time zone data, so
// daylight saving follows the rules of the date), and French date texts.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace selvane {

double JulianDayFromDateTime(const QDateTime& t);
// Now, from the toolkit's clock, which tells the system zone's wall clock to
// the second; tests script it there.
double JulianDayOfToolkitClock();
QDateTime LocalFromJulianDay(double jdUt);
// The instant rounded to the minute, as almanacs print it.
QDateTime LocalMinute(double jdUt);
// Start of the local day (first instant that exists on it, across DST gaps).
double LocalDayStart(const QDate& day);

QString FrenchMonthName(int month);  // « janvier » …
QString FrenchWeekdayName(int dayOfWeek);  // 1 = « lundi »
// « jeudi 17 décembre 2026 à 14:03 (CET) »
QString FormatLocalInstant(double jdUt);

}  // namespace selvane
