// SPDX-License-Identifier: GPL-3.0-or-later
// A month of local days, each with its Moon (lit fraction at local noon) and
// its phase name; a day holding a principal phase shows the instant.
#pragma once
#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "astro/phases.h"

namespace selvane {

struct CalendarDay {
  QDate date;
  double fraction = 0.0;
  bool waxing = true;
  QString phaseName;
  std::optional<moon::PhaseEvent> principal;  // a phase instant on that day
};

// Days of one month in the system time zone.
std::vector<CalendarDay> MonthDays(int year, int month);

class MonthCalendar : public QWidget {
 public:
  explicit MonthCalendar(QWidget* parent = nullptr);

  void ShowMonth(int year, int month);
  void SetToday(const QDate& today);
  void SetSouthern(bool southern);
  int Year() const { return year_; }
  int Month() const { return month_; }
  const std::vector<CalendarDay>& Days() const { return days_; }
  // The cell of a day of the shown month, in widget coordinates.
  QRect CellOf(int day) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int FirstColumn() const;

  int year_ = 2000;
  int month_ = 1;
  QDate today_;
  bool southern_ = false;
  std::vector<CalendarDay> days_;
};

}  // namespace selvane
