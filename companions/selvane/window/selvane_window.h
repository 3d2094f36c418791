// SPDX-License-Identifier: GPL-3.0-or-later
// The moon window: tonight's Moon drawn with its lit fraction, age and
// French phase name, the next four phase instants in local time, a month
// calendar to browse, and the Moon of the day over one of the notebook's
// observing sites. The clock is injected so that tests can fix "now".
#pragma once
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "companions/selvane/window/moon_drawing.h"
#include "store/sites.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTimer;

namespace selvane {

class MonthCalendar;

class MoonView : public QWidget {
 public:
  explicit MoonView(QWidget* parent = nullptr, int minimumSide = 160);
  void SetLook(const MoonLook& look);
  const MoonLook& Look() const { return look_; }
  QSize sizeHint() const override { return {260, 260}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  MoonLook look_;
};

class SelvaneWindow : public QWidget {
 public:
  using Clock = std::function<double()>;  // now, as a UT Julian Day

  // settingsFile empty: the user's own settings (QSettings "Orvenne"/"Selvane").
  // scale shrinks every fixed size and the texts' sizes (below 1 on a screen
  // too small for the window); the application font is the caller's.
  // sitesFile: the notebook's sheet file, whose observing sites are only read.
  explicit SelvaneWindow(Clock clock, const QString& settingsFile = QString(),
                         QWidget* parent = nullptr, double scale = 1.0,
                         const QString& sitesFile = QStringLiteral("Orvenne.sqlite"));
  ~SelvaneWindow() override;

  // What the timer does: follows the sheet file's sites, then recomputes
  // everything that depends on "now".
  void Refresh();
  void ShowMonth(int year, int month);
  void ShowToday();
  void StepMonths(int months);

  bool Southern() const;
  void SetSouthern(bool southern);

  MoonView* Moon() const { return moon_; }
  MonthCalendar* Calendar() const { return calendar_; }
  QString PhaseNameText() const { return phaseName_->text(); }
  QString FractionText() const { return fraction_->text(); }
  QString AgeText() const { return age_->text(); }
  QStringList NextPhaseTexts() const;
  QString MonthTitle() const { return monthTitle_->text(); }
  QString SiteMoonText() const { return siteMoon_->text(); }
  // Lists the sites' names; hidden when there is none.
  QComboBox* SiteChoice() const { return siteChoice_; }

 private:
  int Scaled(int size) const;
  QWidget* BuildNowPanel();
  QWidget* BuildCalendarPanel();
  void SaveHemisphere() const;
  void ShowNow();
  void LoadSites();
  void FollowSites();
  void FillSiteChoice(std::int64_t chosenId);
  void ShowSiteMoon(double now);

  Clock clock_;
  QString settingsFile_;
  double scale_ = 1.0;
  MoonView* moon_ = nullptr;
  QLabel* nowText_ = nullptr;
  QLabel* phaseName_ = nullptr;
  QLabel* fraction_ = nullptr;
  QLabel* age_ = nullptr;
  QLabel* nextPhases_[4] = {};
  QCheckBox* southern_ = nullptr;
  MonthCalendar* calendar_ = nullptr;
  QLabel* monthTitle_ = nullptr;
  QString sitesFile_;
  std::vector<store::Site> sites_;
  QComboBox* siteChoice_ = nullptr;
  QLabel* siteMoon_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace selvane
